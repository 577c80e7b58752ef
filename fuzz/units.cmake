# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The axis parser and the number readers and writers take text typed by the user and read
# from files.
kestrom_fuzzer(fuzz_axis_parser units_axis_parser.cpp)
target_link_libraries(fuzz_axis_parser PRIVATE kestrom_units)
kestrom_fuzzer(fuzz_number_text units_number_text.cpp)
target_link_libraries(fuzz_number_text PRIVATE kestrom_units)
