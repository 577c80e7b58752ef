# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Examining a recorded curve through the main window (its event filter, mouse handlers and
# status fields around the graph's own work): a pick, a Ctrl-click over 16100 points and a
# move of the zoom band, on the offscreen platform.
if(KESTROM_WITH_UI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kestrom_bench(examine_window_bench ${CMAKE_CURRENT_LIST_DIR}/examine_window_bench.cpp)
  target_link_libraries(examine_window_bench PRIVATE kestrom_ui Qt6::Test)
endif()
