# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The calibration procedures on the simulated modules on real time: how long each blocks
# the program (1000 readings with a 0.5 ms wait before each, and the settling delays).
kestrom_bench(calibration_bench ${CMAKE_CURRENT_LIST_DIR}/calibration_bench.cpp)
target_link_libraries(calibration_bench PRIVATE kestrom_calibration kestrom_simulation)
