# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The membrane file reader on arbitrary bytes (no disk).
kestrom_fuzzer(fuzz_membrane membrane_file_fuzz.cpp)
target_link_libraries(fuzz_membrane PRIVATE kestrom_membrane)
