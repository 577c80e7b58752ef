// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Splits a menu item text of MENU_1 into the label and the key name that the item shows
// right-aligned: "&Open           F2" is the label "&Open" with the key "F2".

#include <string>
#include <string_view>

struct MenuLabel {
  std::string Text;     // the label, mnemonic '&' kept
  std::string KeyName;  // "F2", "R"...; empty when the item names no key
};

// The key name is the last word of the text when at least two spaces stand before it;
// every other text is all label ("Sa&ve as...", "&0 - Standard").
MenuLabel SplitMenuLabel(std::string_view text);
