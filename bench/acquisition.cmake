# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
kestrom_bench(acquisition_bench ${CMAKE_CURRENT_LIST_DIR}/acquisition_bench.cpp)
target_link_libraries(acquisition_bench PRIVATE kestrom_acquisition)
