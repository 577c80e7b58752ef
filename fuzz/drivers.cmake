# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Texts from a driver library are outside bytes: any buffer must give a bounded text.
kestrom_fuzzer(fuzz_driver_text ${CMAKE_CURRENT_LIST_DIR}/drivers_driver_text_fuzz.cpp)
target_link_libraries(fuzz_driver_text PRIVATE kestrom_driver_loader)
