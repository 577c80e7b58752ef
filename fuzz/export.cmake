# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# kestrom-export's command line is outside input too: any words must give an export, an
# answer or an error.
kestrom_fuzzer(fuzz_export_options ${CMAKE_CURRENT_LIST_DIR}/export_options_fuzz.cpp)
target_link_libraries(fuzz_export_options PRIVATE kestrom_export)
