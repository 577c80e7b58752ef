# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
kestrom_bench(units_bench ${CMAKE_CURRENT_LIST_DIR}/units_bench.cpp)
target_link_libraries(units_bench PRIVATE kestrom_units)
