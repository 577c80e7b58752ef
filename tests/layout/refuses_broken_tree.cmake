# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Runs the layer rule's checker on broken_tree/ and fails unless it refuses the tree and
# names exactly the offending lines, each under the rule it breaks: a core file using the
# window, a subsystem's dialog or the base UI library; a subsystem's dialog using the window;
# the base UI library using the window or a subsystem's dialog. A dialog on the base UI
# library and its own core, the base UI library on its own headers and the core, and
# includes that only look alike must pass.
#   cmake -DCHECK=<check_layers.cmake> -DTREE=<broken_tree> -P refuses_broken_tree.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -DFOLDERS=files,graph,units -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
set(problems)
if(result EQUAL 0)
  list(APPEND problems "the checker accepted the tree")
endif()

# The text of the rule that starts with `heading`, up to the next rule's heading.
set(headings "A core file includes the UI" "A ui/ folder includes the window"
             "The base UI library (ui/) includes")
function(rule_text heading text_var)
  string(FIND "${out}" "${heading}" begin)
  if(begin EQUAL -1)
    set(${text_var} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${out}" ${begin} -1 rest)
  string(LENGTH "${heading}" skip)
  string(SUBSTRING "${rest}" ${skip} -1 after)
  set(end -1)
  foreach(other ${headings})
    string(FIND "${after}" "${other}" at)
    if(NOT at EQUAL -1 AND (end EQUAL -1 OR at LESS end))
      set(end ${at})
    endif()
  endforeach()
  if(NOT end EQUAL -1)
    math(EXPR end "${end} + ${skip}")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} text)
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# heading | offending line, one case a line.
set(cases
    "A core file includes the UI|files/window_note.h: #include \"app/prompts.h\""
    "A core file includes the UI|graph/zoom.cpp:   #  include \"files/ui/note_dialog.h\""
    "A core file includes the UI|units/ask.h: #include \"ui/prompts.h\""
    "A ui/ folder includes the window|graph/ui/zoom_dialog.h: #include \"app/template_dialog.h\""
    "The base UI library (ui/) includes|ui/frame.cpp: #include \"app/main_window.h\""
    "The base UI library (ui/) includes|ui/frame.h: #include \"files/ui/note_dialog.h\"")
foreach(case ${cases})
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} heading)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 expected)
  rule_text("${heading}" text)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND problems "not named under \"${heading}\": ${expected}")
  endif()
endforeach()

foreach(allowed "files/ui/note_dialog.h:" "units/plain.h:" "ui/seam.h:")
  string(FIND "${out}" " ${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "wrongly named: ${allowed}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${text}\nThe checker said:\n${out}")
endif()
