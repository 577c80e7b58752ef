#pragma once
// The stored methods of the settings record: menu labels and the slot shifting of
// inserting and deleting a method. Slot 0 holds the newest method, slot MethodCount the
// oldest; the menu entry of slot k has the command number 519 - k.

#include <string>
#include <string_view>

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
