# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# What the recording journal adds to a tick, through run control and the window's journal
# part, and the points a SIGKILL loses. Built with the other benchmarks, run by hand.
if(KESTROM_WITH_UI)
  kestrom_bench(journal_tick_bench ${CMAKE_CURRENT_LIST_DIR}/journal_tick_bench.cpp)
  target_link_libraries(journal_tick_bench PRIVATE kestrom_ui kestrom_simulation)
endif()
# Its own main: the benchmark starts itself again as the recording child that it kills.
add_executable(journal_kill_bench ${CMAKE_CURRENT_LIST_DIR}/journal_kill_bench.cpp)
kestrom_setup_target(journal_kill_bench)
target_link_libraries(journal_kill_bench PRIVATE benchmark::benchmark kestrom_acquisition
                      kestrom_journal kestrom_simulation)
