# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The printed page of a 16,000-point experiment as a PDF (in memory and as a file) and on a
# 300 dpi image. Needs Qt Gui (run on the offscreen platform).
if(KESTROM_WITH_UI)
  kestrom_bench(printing_bench printing_bench.cpp)
  target_link_libraries(printing_bench PRIVATE kestrom_printing_qt)
endif()
