# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Measuring in the running program: the real window on the offscreen platform and the
# simulated modules on real time, recording for a minute at the default period. Built with
# the other benchmarks, never run by the tests (it takes about two minutes).
if(KESTROM_WITH_UI)
  kestrom_bench(run_timing_bench ${CMAKE_CURRENT_LIST_DIR}/run_timing_bench.cpp)
  target_link_libraries(run_timing_bench PRIVATE kestrom_ui kestrom_simulation)
endif()
