# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Event marks: drawing them at a repaint and one alone during a run, and the marks file.
# Needs Qt Gui (run on the offscreen platform).
if(KESTROM_WITH_UI)
  kestrom_bench(event_marks_bench event_marks_bench.cpp)
  # The UI library for the window's layout of the graph alone (a header).
  target_link_libraries(event_marks_bench PRIVATE kestrom_graph_qt kestrom_ui kestrom_files)
endif()
