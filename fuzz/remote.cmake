# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The remote view's requests and control bodies on arbitrary bytes (no sockets).
kestrom_fuzzer(fuzz_remote_control remote_control_fuzz.cpp)
target_link_libraries(fuzz_remote_control PRIVATE kestrom_remote_rules)
