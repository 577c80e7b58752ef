# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The journal reader on arbitrary bytes (no disk).
kestrom_fuzzer(fuzz_journal journal_reader_fuzz.cpp)
target_link_libraries(fuzz_journal PRIVATE kestrom_journal)
