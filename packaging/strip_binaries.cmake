# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
#
# Run by CPack on its staging directory, before the packages are made: strips the programs
# and libraries as Debian's dh_strip does (the symbols and debug information, and the
# compiler's .comment and .note sections; a shared library down to what linking needs).
# CPACK_KESTROM_STRIP is the strip program of the build.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")  # "\x7fELF"
    continue()
  endif()
  set(options --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND options --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_KESTROM_STRIP}" ${options} "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CPACK_KESTROM_STRIP} ${file} failed (${result})")
  endif()
endforeach()
