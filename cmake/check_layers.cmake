# The layer rule of the sources: no file of a core folder includes the window (app/) or a
# UI folder (any ui/ folder). The UI files of a subsystem live in its ui/ sub-folder, which
# is part of the UI library and exempt.
#
#   cmake -DROOT=<tree> -DFOLDERS=records,units,... [-DSTAMP=<file>] -P check_layers.cmake
#
# Fails, naming every offending line, when the rule is broken; else touches STAMP.

if(NOT ROOT OR NOT FOLDERS)
  message(FATAL_ERROR "check_layers.cmake needs ROOT and FOLDERS")
endif()
string(REPLACE "," ";" FOLDERS "${FOLDERS}")

set(violations)
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    if(file MATCHES "(^|/)ui/")
      continue()
    endif()
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      if(line MATCHES "include[ \t]*[\"<](app/|([^\">]*/)?ui/)")
        list(APPEND violations "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A core file includes the UI (app/ or a ui/ folder):\n  ${text}\n"
                      "Move the UI part into the folder's ui/ sub-folder (compiled into "
                      "kestrom_ui), or let the UI call the core instead.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
