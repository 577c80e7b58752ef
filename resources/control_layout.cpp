// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/control_layout.h"

#include "resources/command_ids.h"

// Holds the fixed geometry of the top rows as three constant tables. Buttons are 61 wide but stand
// 60 apart, so neighbours share a one-pixel border: Run covers 0 to 60 and Pause starts at 60.
const std::array<ButtonResource, MainButtonCount> MainButtons = {{
    {CmRun, "&Run", 0},
    {CmPause, "&Pause", 60},
    {CmStop, "&Stop", 120},
    {CmContinue, "&Cont", 180},
    {CmMeasurement, "&Meas", 240},
    {CmDescription, "&Descr", 300},
    {CmOpen, "Open", 360},
    {CmSave, "Save", 420},
    {CmPrint, "Print", 480},
}};

// Neighbours share a border here too: the first frame covers -1 to 90, the next starts at 90.
const std::array<ControlRect, StatusFrameCount> StatusFrames = {{
    {-1, -1, 92, 24},
    {90, -1, 81, 24},
    {170, -1, 81, 24},
    {250, -1, 61, 24},
    {310, -1, 900, 24},
}};

// Row i lies inside StatusFrames row i, so keep both tables in step.
const std::array<StatusFieldResource, StatusFieldCount> StatusFieldLayout = {{
    {StatusState, {10, 3, 75, 18}},
    {StatusTime, {100, 3, 65, 18}},
    {StatusCapacitance, {180, 3, 65, 18}},
    {StatusCount, {260, 3, 45, 18}},
    {StatusReadout, {320, 1, 310, 18}},
}};
