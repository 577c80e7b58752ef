// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/method_slots.h"

#include <string>

#include "units/number_text.h"

// Keeps the stored methods as one run without gaps from slot 0 to slot MethodCount, so MethodCount
// is the highest used slot and one less than the number of methods. Menu numbers run the other
// way: with MethodCount 3, slot 3 shows 0 and slot 0 shows 3, so older methods keep their numbers
// when one is inserted.
std::string MethodMenuLabel(const ConfigRecord& config, int slot) {
  return "&" + std::to_string(config.MethodCount - slot) + " - " + config.MethodNames[slot].Get();
}

bool InsertMethodSlot(ConfigRecord& config, const MethodRecord& method, std::string_view name) {
  if (config.MethodCount >= MaxMethods - 1) return false;
  ++config.MethodCount;
  // Runs from the top down so that each slot is copied before it is overwritten.
  for (int j = config.MethodCount; j >= 1; --j) {
    config.StoredMethods[j] = config.StoredMethods[j - 1];
    config.MethodNames[j] = config.MethodNames[j - 1];
  }
  // The slots have already moved, so a `method` that refers to a stored slot above 0 would now
  // read its neighbour.
  config.StoredMethods[0] = method;
  config.MethodNames[0].Set(name);
  config.MethodIndex = 0;
  return true;
}

bool DeleteMethodSlot(ConfigRecord& config, int number) {
  if (config.MethodCount == 0) return false;
  if (number < 0 || number > config.MethodCount) return false;
  // With MethodCount 3, number 1 means slot 2: slot 3 is copied into it and MethodCount becomes 2.
  const int k = config.MethodCount - number;
  for (int i = k; i < config.MethodCount; ++i) {
    config.StoredMethods[i] = config.StoredMethods[i + 1];
    config.MethodNames[i] = config.MethodNames[i + 1];
  }
  --config.MethodCount;
  if (config.MethodIndex > config.MethodCount) --config.MethodIndex;
  return true;
}

bool DeleteTypedMethod(ConfigRecord& config, std::string_view typed) {
  const std::optional<std::int32_t> number = ReadWholeText(typed);
  return number && DeleteMethodSlot(config, *number);
}

std::vector<MethodMenuEntry> MethodMenuEntries(const ConfigRecord& config) {
  std::vector<MethodMenuEntry> entries;
  // Caps the highest slot at MaxMethods - 1, even if the record holds a larger count.
  const int count = config.MethodCount < MaxMethods ? config.MethodCount : MaxMethods - 1;
  for (int slot = count; slot >= 0; --slot) {
    entries.push_back({MethodCommandBase - slot, slot, MethodMenuLabel(config, slot),
                       slot == config.MethodIndex});
  }
  return entries;
}

std::optional<int> MethodSlotOfCommand(const ConfigRecord& config, int command) {
  // Command 516 gives slot 3, which is valid only if MethodCount is at least 3.
  const int slot = MethodCommandBase - command;
  if (slot < 0 || slot > config.MethodCount || slot >= MaxMethods) return std::nullopt;
  return slot;
}
