# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The graph's drawing speed: a full repaint against a bare QPainter polyline of the same
# points, and one live segment. Needs Qt Gui (run on the offscreen platform).
if(KESTROM_WITH_UI)
  kestrom_bench(graph_bench graph_bench.cpp)
  # The UI library for the window's layout of the graph alone (a header).
  target_link_libraries(graph_bench PRIVATE kestrom_graph_qt kestrom_ui)
endif()
