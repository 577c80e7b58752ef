// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/axis_range.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "records/real6.h"
#include "units/number_text.h"
#include "units/unit_table.h"

// Multipliers as stored: the negative powers of ten are the nearest 6-byte reals, written
// out so that the tables are constant-initialised (checked against WriteReal6 in the tests).
const UnitEntry TimeUnits[TimeUnitCount] = {
    {"s", 1.0},
    {"min", 60.0},
    {"h", 3600.0},
    {"ms", 0x1.0624dd2f1ap-10},  // 1e-3
    {"us", 0x1.0c6f7a0b5ep-20},  // 1e-6
    {"ns", 0x1.12e0be826ep-30},  // 1e-9
    {"ps", 0x1.19799812dep-40},  // 1e-12
};

const UnitEntry CapacitanceUnits[CapacitanceUnitCount] = {
    {"F", 1e12}, {"pF", 1.0}, {"nF", 1e3}, {"uF", 1e6}, {"mF", 1e9},
};

namespace {

// One bound as written: its number and the table entry of its unit (-1: a bare number).
struct Bound {
  double Number = 0;
  int Unit = -1;
};

// The field's text (it need not hold a NUL) with every space (code 32) removed; other
// white space stays and makes the number invalid.
std::string WithoutSpaces(const AxisText& field) {
  std::string text(field.View());
  std::erase(text, ' ');
  return text;
}

// A number with one of the table's unit names anywhere in it; the first occurrence of the
// name is cut out and the rest must be a number on its own.
std::optional<Bound> ReadWithUnit(const UnitTable& table, std::string text) {
  const int unit = table.FindIn(text);
  if (unit < 0) return std::nullopt;
  const std::string_view name = table.Name(unit);
  text.erase(text.find(name), name.size());
  const std::optional<double> number = ReadNumber(text);
  if (!number) return std::nullopt;
  return Bound{*number, unit};
}

std::uint8_t DecimalsFor(double largestMagnitude) {
  if (largestMagnitude < 1) return 4;
  if (largestMagnitude < 10) return 3;
  if (largestMagnitude < 100) return 2;
  if (largestMagnitude < 1000) return 1;
  return 0;
}

}  // namespace

bool ParseTimeText(AxisRange& range, AxisTexts texts) {
  WorkingUnitTable().Install(TimeUnits, TimeUnitCount);
  return ParseUnitText(range, texts);
}

bool ParseCapacitanceText(AxisRange& range, AxisTexts texts) {
  WorkingUnitTable().Install(CapacitanceUnits, CapacitanceUnitCount);
  return ParseUnitText(range, texts);
}

bool ParseUnitText(AxisRange& range, AxisTexts texts) {
  const UnitTable& table = WorkingUnitTable();

  // The lower bound may be a bare number, taken in the upper bound's unit.
  const std::string lowText = WithoutSpaces(texts.Min);
  Bound low;
  if (const std::optional<double> bare = ReadNumber(lowText)) {
    low.Number = *bare;
  } else if (const std::optional<Bound> withUnit = ReadWithUnit(table, lowText)) {
    low = *withUnit;
  } else {
    return false;
  }
  // The upper bound always names the display unit.
  const std::optional<Bound> high = ReadWithUnit(table, WithoutSpaces(texts.Max));
  if (!high) return false;

  if (!FitsReal6(low.Number) || !FitsReal6(high->Number)) return false;
  const double lowScaled = low.Number * table.Multiplier(low.Unit < 0 ? high->Unit : low.Unit);
  const double highScaled = high->Number * table.Multiplier(high->Unit);
  if (!FitsReal6(lowScaled) || !FitsReal6(highScaled)) return false;

  // Compared as stored: limits that only differ below the 6-byte precision would give the
  // graph a zero-width axis.
  const double lowStored = RoundReal6(lowScaled);
  const double highStored = RoundReal6(highScaled);
  if (lowStored == highStored) return false;

  AxisRange result;
  result.Low = lowStored;
  result.High = highStored;
  result.MaxAbs = std::max(std::fabs(lowStored), std::fabs(highStored));
  result.Decimals = DecimalsFor(std::max(std::fabs(low.Number), std::fabs(high->Number)));
  result.UnitFactor = table.Multiplier(high->Unit);
  result.UnitName = std::string(table.Name(high->Unit));
  range = std::move(result);
  return true;
}

AxisTexts MakeAxisTexts(std::string_view minText, std::string_view maxText) {
  AxisTexts texts;
  texts.Min.Set(minText);
  texts.Max.Set(maxText);
  return texts;
}

std::string FormatWithUnit(double base, const AxisRange& axis) {
  std::string text = FormatFixed(axis.InUnit(base), axis.Decimals);
  if (!axis.UnitName.empty()) {
    text += ' ';
    text += axis.UnitName;
  }
  return text;
}
