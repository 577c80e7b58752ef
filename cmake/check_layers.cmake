# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The layer rule of the sources, from the top down: the window (app/), which may include
# anything; the ui/ sub-folders of the core folders (the subsystems' dialogs); the base UI
# library ui/ (the dialog frames, the prompt seam, the ANSI text crossing); the core.
#   - no file of a core folder includes app/, ui/ or any ui/ sub-folder;
#   - no file of a ui/ sub-folder includes app/ (ui/, other ui/ folders and the core it may);
#   - no file of ui/ includes app/ or a ui/ sub-folder (its own headers and the core it may).
#
#   cmake -DROOT=<tree> -DFOLDERS=records,units,... [-DSTAMP=<file>] -P check_layers.cmake
#
# ROOT must be an absolute path. Fails, naming every offending line, when the rule is broken;
# else touches STAMP.

if(NOT ROOT OR NOT FOLDERS)
  message(FATAL_ERROR "check_layers.cmake needs ROOT and FOLDERS")
endif()
if(NOT IS_ABSOLUTE "${ROOT}" OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "check_layers.cmake: ROOT is no absolute directory: ${ROOT}")
endif()
string(REPLACE "," ";" FOLDERS "${FOLDERS}")

# Appends "file: line" to the list `out` for every include line of `file` whose path starts
# with `pattern`.
function(check_includes file pattern out)
  set(found ${${out}})
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    if(line MATCHES "include[ \t]*[\"<](${pattern})")
      list(APPEND found "${file}: ${line}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(core_violations)
set(folder_ui_violations)
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    if(file MATCHES "(^|/)ui/")
      check_includes(${file} "app/" folder_ui_violations)
    else()
      check_includes(${file} "app/|([^\">]*/)?ui/" core_violations)
    endif()
  endforeach()
endforeach()

set(base_violations)
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp)
foreach(file ${files})
  check_includes(${file} "app/|[^\">]+/ui/" base_violations)
endforeach()

set(text)
if(core_violations)
  list(JOIN core_violations "\n  " lines)
  string(APPEND text "A core file includes the UI (app/, ui/ or a ui/ folder):\n  ${lines}\n"
                     "Move the UI part into the folder's ui/ sub-folder (compiled into "
                     "kestrom_ui), or let the UI call the core instead.\n")
endif()
if(folder_ui_violations)
  list(JOIN folder_ui_violations "\n  " lines)
  string(APPEND text "A ui/ folder includes the window (app/):\n  ${lines}\n"
                     "What a dialog needs of the window belongs in the base UI library "
                     "(ui/), below every ui/ folder; or let the window call the dialog.\n")
endif()
if(base_violations)
  list(JOIN base_violations "\n  " lines)
  string(APPEND text "The base UI library (ui/) includes the window or a ui/ folder:\n  "
                     "${lines}\nIt stands below both: let them call it instead.\n")
endif()
if(text)
  message(FATAL_ERROR "${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
