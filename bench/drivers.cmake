# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The simulated converter's cost per reading (built in and through the loadable library),
# its reading rate on real time, and the cost of looking up a claim in the lock file.
kestrom_bench(drivers_bench ${CMAKE_CURRENT_LIST_DIR}/drivers_bench.cpp)
target_link_libraries(drivers_bench PRIVATE kestrom_driver_loader kestrom_simulation)
target_compile_definitions(drivers_bench PRIVATE
  KESTROM_SIM_LIBS="$<TARGET_FILE_DIR:kestrom_sim_driver>")
add_dependencies(drivers_bench kestrom_sim_driver)
