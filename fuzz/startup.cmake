# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The command line is outside input: any words must give a start, an answer or an error.
kestrom_fuzzer(fuzz_start_options ${CMAKE_CURRENT_LIST_DIR}/startup_start_options_fuzz.cpp)
target_link_libraries(fuzz_start_options PRIVATE kestrom_startup)
