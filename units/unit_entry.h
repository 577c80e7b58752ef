// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// One unit of an axis: its name as typed and its size in the axis' base unit. The fixed
// tables of time and capacitance units are in axis_range.h; the parser's working table
// (unit_table.h) is filled from them.

struct UnitEntry {
  const char* Name;
  double Multiplier;  // base units per unit, rounded to Real6
};
