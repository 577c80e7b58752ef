# Per-target build settings: warnings, sanitizers and fuzzer coverage.
# Nothing here edits the global flag strings.

function(kestrom_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KESTROM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KESTROM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(KESTROM_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A library of one subsystem folder. Its headers are included as "folder/name.h".
function(kestrom_library target)
  add_library(${target} STATIC ${ARGN})
  kestrom_setup_target(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest executable registered with CTest.
function(kestrom_gtest target)
  add_executable(${target} ${ARGN})
  kestrom_setup_target(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core)
endfunction()

# A libFuzzer target.
function(kestrom_fuzzer target)
  add_executable(${target} ${ARGN})
  kestrom_setup_target(${target})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
