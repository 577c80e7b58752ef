# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The membrane analysis: a whole run, and its cost per point while a run records.
kestrom_bench(membrane_bench ${CMAKE_CURRENT_LIST_DIR}/membrane_bench.cpp)
target_link_libraries(membrane_bench PRIVATE kestrom_membrane)
