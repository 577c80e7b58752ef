// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Both axis parsers on arbitrary 42-byte text pairs (fields need not hold a NUL).
// On success the range is usable by the graph; on failure it is left exactly as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "records/real6.h"
#include "units/axis_range.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsStored(double v) {
  return FitsReal6(v) && RoundReal6(v) == v && !(v == 0 && std::signbit(v));
}

AxisRange Sentinel() {
  AxisRange r;
  r.Low = -1.25;
  r.High = 3.5;
  r.MaxAbs = 3.5;
  r.Decimals = 7;
  r.UnitFactor = 42;
  r.UnitName = "sentinel";
  return r;
}

bool Same(const AxisRange& a, const AxisRange& b) {
  return a.Low == b.Low && a.High == b.High && a.MaxAbs == b.MaxAbs && a.Decimals == b.Decimals &&
         a.UnitFactor == b.UnitFactor && a.UnitName == b.UnitName;
}

void CheckOne(bool (*parse)(AxisRange&, AxisTexts), const AxisTexts& texts, const UnitEntry* units,
              int count) {
  AxisRange range = Sentinel();
  const bool ok = parse(range, texts);
  if (!ok) {
    Check(Same(range, Sentinel()));
  } else {
    Check(range.Low != range.High);
    Check(range.Decimals <= 4);
    Check(IsStored(range.Low) && IsStored(range.High) && IsStored(range.MaxAbs) &&
          IsStored(range.UnitFactor));
    Check(range.MaxAbs == std::fmax(std::fabs(range.Low), std::fabs(range.High)));
    bool known = false;
    for (int i = 0; i < count; ++i) {
      if (range.UnitName == units[i].Name) known = range.UnitFactor == units[i].Multiplier;
    }
    Check(known);
  }
  // The working table now holds this parser's units: the same answer again.
  AxisRange again = Sentinel();
  Check(ParseUnitText(again, texts) == ok);
  if (ok) Check(Same(again, range));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  AxisTexts texts;
  std::memcpy(&texts, data, size < sizeof texts ? size : sizeof texts);
  const AxisTexts before = texts;
  CheckOne(ParseTimeText, texts, TimeUnits, TimeUnitCount);
  CheckOne(ParseCapacitanceText, texts, CapacitanceUnits, CapacitanceUnitCount);
  Check(std::memcmp(&before, &texts, sizeof texts) == 0);
  return 0;
}
