// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/unit_table.h"

#include <cstring>

void UnitTable::Install(const UnitEntry* units, int count) {
  if (count < 0) count = 0;
  if (count > MaxCount) count = MaxCount;
  // Every parse installs its table first; the fixed tables never change, so a repeat of
  // the last one is already in place.
  if (units == Source && count == Count) return;
  *this = UnitTable{};
  Source = units;
  Count = static_cast<std::uint8_t>(count);
  for (int i = 0; i < count; ++i) {
    const std::size_t len = std::strlen(units[i].Name);
    NameLengths[i] = static_cast<std::uint8_t>(len < MaxNameLength ? len : MaxNameLength);
    std::memcpy(Names[i], units[i].Name, NameLengths[i]);
    Multipliers[i] = WriteReal6(units[i].Multiplier);
  }
}

int UnitTable::FindIn(std::string_view text) const {
  for (int i = Count - 1; i >= 0; --i) {
    const std::string_view name = Name(i);
    // An empty name would match everything; the tables hold none, but stay safe.
    if (!name.empty() && text.find(name) != std::string_view::npos) return i;
  }
  return -1;
}

UnitTable& WorkingUnitTable() {
  static UnitTable table;
  return table;
}
