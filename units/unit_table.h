// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The axis parser's working unit table. Internal to the units library: only the axis
// parser reads and fills it; nothing outside units/ includes this header.

#include <cstdint>
#include <string_view>

#include "records/real6.h"
#include "units/unit_entry.h"

struct UnitTable {
  static constexpr int MaxCount = 7;
  static constexpr int MaxNameLength = 4;

  std::uint8_t Count = 0;                        // entries in use, 0..7
  char Names[MaxCount][MaxNameLength + 1] = {};  // NUL-terminated, exact case
  std::uint8_t NameLengths[MaxCount] = {};
  Real6 Multipliers[MaxCount];  // base units per unit, same positions

  // Replaces the contents by the first `count` entries of `units` (at most 7; names are
  // cut to 4 characters). The entries are copied; `units` need not outlive the table, but
  // reinstalling the same array unchanged is skipped, so the fixed tables are meant here.
  // Never blocks.
  void Install(const UnitEntry* units, int count);

  // The entry whose name occurs in `text`, searching from the last entry down to entry 0;
  // -1 when none occurs. Case matters.
  int FindIn(std::string_view text) const;

  std::string_view Name(int i) const { return {Names[i], NameLengths[i]}; }
  double Multiplier(int i) const { return Multipliers[i].Get(); }

 private:
  const UnitEntry* Source = nullptr;  // the array last installed, to skip a repeat
};

// The one working table, filled by ParseTimeText / ParseCapacitanceText and read by
// ParseUnitText. It stays filled after a parse. Single-threaded use only.
UnitTable& WorkingUnitTable();
