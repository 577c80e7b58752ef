// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What examining a stopped recording hands back: the new texts of the readout fields and a
// correction made to a point. (What it works on is the graph as last drawn, TGraphView, and
// the experiment, read only.) Shared by the picking, the slope analysis and the undo of
// corrections, so that none of them includes another for these.

#include <cstdint>
#include <optional>
#include <string>

#include "records/real6.h"

// New texts of the readout of examining; a part without a value keeps the text it shows.
// Where each part is shown is the window's (its status fields).
struct ReadoutUpdate {
  std::optional<std::string> Time;         // of the point
  std::optional<std::string> Capacitance;  // of the point
  std::optional<std::string> Index;        // the point's index, or its corrected value
  std::optional<std::string> Slope;        // the slope analysis' result, or emptied
};

// A correction made by a Shift-click: for the caller to store, and for the undo history.
struct PointCorrection {
  std::int16_t Index = 0;
  Real6 Previous;   // the capacitance before the correction
  Real6 Corrected;  // the capacitance at the pointer, which the point is to get
};
