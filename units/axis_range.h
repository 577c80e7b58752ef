// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Axis limits written as numbers with units ("0", "100 s", "5 nF"), parsed into ranges in
// the base units: seconds for time, picofarads for capacitance.

#include <cstdint>
#include <string>
#include <string_view>

#include "records/method_record.h"
#include "units/unit_entry.h"

// A parsed axis. Every real field holds a value already rounded to Real6.
struct AxisRange {
  double Low = 0;             // lower bound, base unit
  double High = 0;            // upper bound, base unit
  double MaxAbs = 0;          // max(|Low|, |High|), base unit
  std::uint8_t Decimals = 0;  // 0..4, decimals of values shown in the display unit
  double UnitFactor = 1;      // base units per display unit
  std::string UnitName;       // display unit (the upper text's unit), at most 10 characters

  // value (base unit) in the display unit.
  double InUnit(double base) const { return base / UnitFactor; }
};

// The fixed unit tables, in their search order's reverse (the parser searches from the
// last entry to the first).
inline constexpr int TimeUnitCount = 7;         // s, min, h, ms, us, ns, ps
inline constexpr int CapacitanceUnitCount = 5;  // F, pF, nF, uF, mF
extern const UnitEntry TimeUnits[TimeUnitCount];
extern const UnitEntry CapacitanceUnits[CapacitanceUnitCount];

// Parse a pair of bound texts. True: range is completely rewritten. False: range is left
// exactly as it was. The texts are taken by value; the caller's texts never change.
bool ParseTimeText(AxisRange& range, AxisTexts texts);
bool ParseCapacitanceText(AxisRange& range, AxisTexts texts);
// Parses against the working unit table installed by the last of the two above.
bool ParseUnitText(AxisRange& range, AxisTexts texts);

// The 42-byte pair from two texts (each cut to 20 characters).
AxisTexts MakeAxisTexts(std::string_view minText, std::string_view maxText);

// A value in the axis' display unit with its decimals, a space and the unit name, as the
// status fields show it ("2.345 nF", "12.5 s").
std::string FormatWithUnit(double base, const AxisRange& axis);
