# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The readers of the file formats, on arbitrary bytes (no disk).
kestrom_fuzzer(fuzz_experiment_file files_experiment_fuzz.cpp)
target_link_libraries(fuzz_experiment_file PRIVATE kestrom_files)
kestrom_fuzzer(fuzz_settings_file files_settings_fuzz.cpp)
target_link_libraries(fuzz_settings_file PRIVATE kestrom_files)
kestrom_fuzzer(fuzz_calibration_file files_calibration_fuzz.cpp)
target_link_libraries(fuzz_calibration_file PRIVATE kestrom_calibration)
kestrom_fuzzer(fuzz_marks files_marks_fuzz.cpp)
target_link_libraries(fuzz_marks PRIVATE kestrom_files)
