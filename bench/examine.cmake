# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Examining a recorded curve: picks, the slope analysis and the zoom band on a 1280 x 800
# back buffer. Needs Qt Gui (run on the offscreen platform).
if(KESTROM_WITH_UI)
  kestrom_bench(examine_bench examine_bench.cpp)
  # The UI library for the window's layout of the graph alone (a header).
  target_link_libraries(examine_bench PRIVATE kestrom_graph_qt kestrom_ui)
endif()
