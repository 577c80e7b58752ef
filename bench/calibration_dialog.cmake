# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The calibration dialog's Execute on the simulated modules on real time: how long the
# program is blocked, and when the progress line reaches the screen. Needs Qt Widgets (run
# on the offscreen platform).
if(KESTROM_WITH_UI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kestrom_bench(calibration_dialog_bench ${CMAKE_CURRENT_LIST_DIR}/calibration_dialog_bench.cpp)
  target_link_libraries(calibration_dialog_bench PRIVATE kestrom_ui kestrom_simulation Qt6::Test)
endif()
