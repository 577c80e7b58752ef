# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The graph of the real main window: repaint, size change and live point, with the window's
# memory. Built a second time with an unrelated function linked in front, to compare two
# code layouts of the same program.
if(KESTROM_WITH_UI)
  kestrom_bench(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
  target_link_libraries(window_bench PRIVATE kestrom_ui kestrom_simulation kestrom_files)
  kestrom_bench(window_bench_shifted ${CMAKE_CURRENT_LIST_DIR}/layout_padding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
  target_link_libraries(window_bench_shifted PRIVATE kestrom_ui kestrom_simulation kestrom_files)
endif()

# An empty Qt main window: what start-up time and memory of the program are compared with.
if(KESTROM_WITH_UI)
  add_executable(empty_window ${CMAKE_CURRENT_LIST_DIR}/empty_window.cpp)
  kestrom_setup_target(empty_window)
  target_link_libraries(empty_window PRIVATE Qt6::Widgets)
endif()
