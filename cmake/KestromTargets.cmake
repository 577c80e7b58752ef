# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Per-target build settings: warnings, hardening, sanitizers and fuzzer coverage; and the
# include interface of every library. Nothing here edits the global flag strings.

# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all: fortified libc calls, the stack protector,
# format string checks, relocations read-only and bound at start-up). Its optimisation,
# debug and file prefix options are left out: those are the build type's. The sanitizer
# and fuzzer builds go without them, and a build without optimisation (Debug) without
# _FORTIFY_SOURCE, which needs the optimiser.
set(KESTROM_HARDENING_COMPILE_OPTIONS)
set(KESTROM_HARDENING_LINK_OPTIONS)
if(KESTROM_HARDENING AND NOT KESTROM_SANITIZE AND NOT KESTROM_FUZZ)
  find_program(KESTROM_DPKG_BUILDFLAGS dpkg-buildflags)
  if(KESTROM_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KESTROM_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${result})")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      foreach(flag IN LISTS flags)
        if(flag MATCHES "^-(g.*|O.*|f(file|debug|macro)-prefix-map=.*)$")
          continue()
        elseif(kind STREQUAL "LDFLAGS")
          list(APPEND KESTROM_HARDENING_LINK_OPTIONS ${flag})
        elseif(flag MATCHES "^-D_FORTIFY_SOURCE")
          list(APPEND KESTROM_HARDENING_COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
        else()
          list(APPEND KESTROM_HARDENING_COMPILE_OPTIONS ${flag})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES KESTROM_HARDENING_COMPILE_OPTIONS)
    message(STATUS "Hardening (dpkg-buildflags): ${KESTROM_HARDENING_COMPILE_OPTIONS} "
                   "${KESTROM_HARDENING_LINK_OPTIONS}")
  else()
    message(STATUS "dpkg-buildflags not found (Debian dpkg-dev): built without hardening flags")
  endif()
endif()

function(kestrom_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KESTROM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_options(${target} PRIVATE ${KESTROM_HARDENING_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE ${KESTROM_HARDENING_LINK_OPTIONS})
  if(KESTROM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(KESTROM_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Headers are included by their path from the project root ("drivers/modules.h"), but the
# project root is on no include path. Each library publishes its own headers through a
# directory of links in the build tree,
#   <build>/include/<target>/drivers/modules.h -> <source>/drivers/modules.h
# so that a header resolves only for a target that links the library publishing it: using a
# header of another folder without linking its library fails to build.
#
# kestrom_headers(<target> <PUBLIC|INTERFACE|PRIVATE> <header>...)
#   Publishes the headers (relative to the current source folder, or absolute). PRIVATE
#   headers are seen by the target's own sources only.
function(kestrom_headers target scope)
  if(scope STREQUAL "PRIVATE")
    set(stage ${PROJECT_BINARY_DIR}/include/${target}-private)
  else()
    set(stage ${PROJECT_BINARY_DIR}/include/${target})
  endif()
  # Start each configure run from an empty directory, so that a header moved or deleted
  # leaves no link behind.
  get_property(done GLOBAL PROPERTY kestrom_staged_${target}_${scope})
  if(NOT done)
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    set_property(GLOBAL PROPERTY kestrom_staged_${target}_${scope} TRUE)
    target_include_directories(${target} ${scope} ${stage})
  endif()
  foreach(header ${ARGN})
    get_filename_component(source ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${target}: header ${header} does not exist")
    endif()
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(folder ${stage}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${source} ${stage}/${path} SYMBOLIC)
    if(NOT scope STREQUAL "PRIVATE")
      set_property(TARGET ${target} APPEND PROPERTY KESTROM_PUBLISHED_HEADERS ${path})
    endif()
  endforeach()
endfunction()

# Every published header of a library is compiled on its own, with the library's interface
# only (as a target that links nothing else sees it), so that a header cannot lean on a
# folder its library does not link. Part of the normal build (KESTROM_CHECK_HEADERS).
function(kestrom_check_headers target)
  if(NOT KESTROM_CHECK_HEADERS)
    return()
  endif()
  get_property(headers TARGET ${target} PROPERTY KESTROM_PUBLISHED_HEADERS)
  if(NOT headers)
    return()
  endif()
  set(dir ${PROJECT_BINARY_DIR}/header_checks/${target})
  set(sources)
  foreach(path ${headers})
    string(MAKE_C_IDENTIFIER ${path} name)
    set(file ${dir}/${name}.cpp)
    set(text "#include \"${path}\"\n")
    if(EXISTS ${file})
      file(READ ${file} old)
    endif()
    if(NOT EXISTS ${file} OR NOT old STREQUAL text)
      file(WRITE ${file} ${text})
    endif()
    list(APPEND sources ${file})
  endforeach()
  add_library(${target}_header_check OBJECT ${sources})
  kestrom_setup_target(${target}_header_check)
  target_link_libraries(${target}_header_check PRIVATE ${target})
endfunction()

# kestrom_library(<target> [[SOURCES] <cpp>...] [HEADERS <h>...] [PRIVATE_HEADERS <h>...])
#   A core library of one subsystem folder: static, or header-only (INTERFACE) when it has
#   no sources. Without HEADERS it publishes every *.h of its folder except the
#   PRIVATE_HEADERS (name HEADERS when a folder holds several libraries).
function(kestrom_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;HEADERS;PRIVATE_HEADERS")
  # Sources may also be listed first without the keyword: kestrom_library(name a.cpp b.cpp).
  list(APPEND arg_SOURCES ${arg_UNPARSED_ARGUMENTS})
  if(NOT arg_HEADERS)
    file(GLOB arg_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(arg_PRIVATE_HEADERS)
      list(REMOVE_ITEM arg_HEADERS ${arg_PRIVATE_HEADERS})
    endif()
  endif()
  if(arg_SOURCES)
    add_library(${target} STATIC ${arg_SOURCES})
    kestrom_setup_target(${target})
    kestrom_headers(${target} PUBLIC ${arg_HEADERS})
    if(arg_PRIVATE_HEADERS)
      kestrom_headers(${target} PRIVATE ${arg_PRIVATE_HEADERS})
    endif()
  else()
    add_library(${target} INTERFACE)
    kestrom_headers(${target} INTERFACE ${arg_HEADERS})
  endif()
  kestrom_check_headers(${target})
endfunction()

# kestrom_ui_folder(<cpp>...)
#   Adds the sources of the current folder (app/ or a subsystem's ui/ folder) to the UI
#   library and publishes every *.h of the folder through it.
function(kestrom_ui_folder)
  target_sources(kestrom_ui PRIVATE ${ARGN})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  kestrom_headers(kestrom_ui PUBLIC ${headers})
endfunction()

# The tests include their shared helpers as "tests/...": one link to the tests folder, so
# that no source folder is reachable through it.
# kestrom_test_includes(<target> [PUBLIC])
function(kestrom_test_includes target)
  set(scope PRIVATE)
  if(ARGC GREATER 1)
    set(scope ${ARGV1})
  endif()
  set(stage ${PROJECT_BINARY_DIR}/include/tests-root)
  if(NOT EXISTS ${stage}/tests)
    file(MAKE_DIRECTORY ${stage})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${stage}/tests SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${stage})
endfunction()

# kestrom_test_unity(<target>)
#   Builds the sources of a test program in batches of eight, each batch as one source
#   (CMake's unity build): GoogleTest, Qt and the standard headers are then parsed and
#   their templates instantiated once per batch instead of once per file, which more than
#   halves the build of the tests. The file-local names of the sources of one program must
#   therefore differ from each other.
function(kestrom_test_unity target)
  if(KESTROM_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# A GoogleTest executable registered with CTest.
function(kestrom_gtest target)
  add_executable(${target} ${ARGN})
  kestrom_setup_target(${target})
  kestrom_test_includes(${target})
  kestrom_test_unity(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core)
endfunction()

# kestrom_qt_gtest(<target> [WIDGETS] [OWN_MAIN] SOURCES <source>... [LINK <library>...]
#                  [ENVIRONMENT <VAR=value>...])
#   A GoogleTest program of windows, dialogs or pixels, registered with CTest under the label
#   ui and run on the offscreen platform, on a screen of 1920 x 1200 pixels (the platform's
#   own 800 x 600 has no room for the main window's 880 x 640), then the ENVIRONMENT.
#   Built as every test program (warnings, the "tests/..." includes, unity batches) and
#   linked with the LINK libraries and GoogleTest. WIDGETS: a test of the windows and dialogs,
#   with the QApplication of a GoogleTest program, the scripted prompts and the answerer of
#   the real dialogs (tests/ui), the UI library and QtTest. OWN_MAIN: the sources have their
#   own main (a QGuiApplication of their own) instead of GoogleTest's.
set(KESTROM_TEST_OFFSCREEN
    "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/ui/offscreen_screen.json")
function(kestrom_qt_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS;OWN_MAIN" "" "SOURCES;LINK;ENVIRONMENT")
  add_executable(${target} ${arg_SOURCES})
  kestrom_setup_target(${target})
  kestrom_test_includes(${target})
  kestrom_test_unity(${target})
  if(arg_WIDGETS)
    target_link_libraries(${target} PRIVATE kestrom_qt_test_environment kestrom_ui_testing
                          kestrom_ui Qt6::Test)
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LINK} GTest::gtest)
  if(NOT arg_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ui)
  # The environment is not given in PROPERTIES: gtest_discover_tests takes a list there
  # apart, and ENVIRONMENT "A=1;B=2" would set A alone. A file that CTest reads after the
  # tests discovered (listed in <target>_TESTS) sets it on them whole.
  set(environment QT_QPA_PLATFORM=${KESTROM_TEST_OFFSCREEN} ${arg_ENVIRONMENT})
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${environment_file}
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# kestrom_tests_environment(<list variable> <VAR=value>...)
#   Sets the whole environment on the tests that gtest_discover_tests(... TEST_LIST <list
#   variable>) found, as kestrom_qt_gtest does: given in its PROPERTIES, only the first
#   variable would be set.
function(kestrom_tests_environment list_variable)
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${list_variable}_environment.cmake)
  file(WRITE ${environment_file}
       "if(${list_variable})\n"
       "  set_tests_properties(\${${list_variable}} PROPERTIES ENVIRONMENT [==[${ARGN}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# A libFuzzer target.
function(kestrom_fuzzer target)
  add_executable(${target} ${ARGN})
  kestrom_setup_target(${target})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
