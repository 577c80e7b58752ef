// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The stored methods of the settings record: menu labels and the slot shifting of
// inserting and deleting a method. Slot 0 holds the newest method, slot MethodCount the
// oldest; the menu entry of slot k has the command number 519 - k. Everything here works
// on the record in memory only; nothing is written until Config write.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/config_record.h"

inline constexpr int MethodCommandBase = 519;  // command of slot 0; slot k is 519 - k

// "&" + (MethodCount - slot) + " - " + name of the slot, for example "&0 - Standard".
std::string MethodMenuLabel(const ConfigRecord& config, int slot);

// Shifts every used slot up by one and puts method and name into slot 0; MethodCount
// grows by one and MethodIndex becomes 0. False (nothing changed) when ten methods exist.
bool InsertMethodSlot(ConfigRecord& config, const MethodRecord& method, std::string_view name);

// Deletes the method the menu shows with `number` (0..MethodCount): slot
// MethodCount - number; the slots above move down, MethodCount shrinks, and MethodIndex
// drops by one only when it now exceeds MethodCount. False (nothing changed) when only
// one method exists or the number is out of range.
bool DeleteMethodSlot(ConfigRecord& config, int number);

// DeleteMethodSlot with the text typed in the delete dialog: a whole number (leading
// spaces, an optional sign, decimal digits or "$" and hexadecimal digits, nothing after
// it). False (nothing changed) for any other text.
bool DeleteTypedMethod(ConfigRecord& config, std::string_view typed);

// One method entry of the Methods menu.
struct MethodMenuEntry {
  int Command;  // 519 - slot
  int Slot;
  std::string Label;  // MethodMenuLabel
  bool Checked;       // the slot of MethodIndex
};

// The method entries from the top of the menu (slot MethodCount, the oldest, numbered 0)
// down to slot 0 (the newest).
std::vector<MethodMenuEntry> MethodMenuEntries(const ConfigRecord& config);

// The slot of a method entry's command (510..519), or nullopt when the command names no
// slot in use.
std::optional<int> MethodSlotOfCommand(const ConfigRecord& config, int command);
