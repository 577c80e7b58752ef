# Runs the layer rule's checker on broken_tree/ and fails unless it refuses the tree and
# names exactly the two offending lines: a dialog in a ui/ sub-folder and includes that
# only look alike must pass.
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
foreach(expected "files/window_note.h: #include \"app/prompts.h\""
                 "graph/zoom.cpp:   #  include \"files/ui/note_dialog.h\"")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND problems "not named: ${expected}")
  endif()
endforeach()
foreach(allowed "note_dialog.h:" "plain.h:")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "wrongly named: ${allowed}")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${text}\nThe checker said:\n${out}")
endif()
