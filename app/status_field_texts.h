// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The longest texts each status field (901..905) shows in the course of a recording,
// written by the very formatters that write the fields: the state texts as the run, the
// file commands and printing set them; times and capacitances in every unit of the unit
// tables with every number of decimals an axis can give, at the largest magnitude an axis
// with those decimals holds (five digits where it gives none); the count of a full
// collection; the slope readout and the points left out. The status row is at least as
// wide as these at the font in use; a longer text (a value far beyond its axis, an event
// mark's own text) widens its field or, in the last one, is ended with "…".
// Plain C++; no toolkit.

#include <string>
#include <vector>

// The texts of field `id`; none for an id that is no status field.
std::vector<std::string> LongestStatusTexts(int id);
