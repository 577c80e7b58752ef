// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The main menu MENU_1 as plain data: seven pop-ups, each a list of items in menu order.
// Item texts are kept exactly as the menu shows them, the padding spaces before a key
// name included; SplitMenuLabel (menu_label.h) separates the two for the toolkit.

#include <array>
#include <span>

// A separator is an item with command 0 and no text.
inline constexpr int MenuSeparator = 0;

struct MenuItemResource {
  int Command;       // command number; MenuSeparator for a separator
  const char* Text;  // "" for a separator
};

struct MenuPopupResource {
  const char* Title;  // "&File"...
  std::span<const MenuItemResource> Items;
};

inline constexpr int MenuPopupCount = 7;
extern const std::array<MenuPopupResource, MenuPopupCount> MENU_1;

// The undo of point corrections, appended after a separator at the end of the Work pop-up
// when the menu is built. Unlike the items of MENU_1, which are never disabled, it is
// enabled only while there is a correction to undo.
extern const MenuItemResource UndoCorrectionItem;
// "Mark event...", appended to the end of the Work pop-up when the window is built, in the
// group of the items appended there; its key E is served by the window beside MAIN_ACCEL.
extern const MenuItemResource MarkEventItem;
// "Membrane...", appended to the end of the Setup pop-up after a separator when the window
// is built.
extern const MenuItemResource MembraneItem;
// "Remote view...", appended to the end of the Options pop-up after a separator when the
// window is built.
extern const MenuItemResource RemoteViewItem;

// The text of a command's item in MENU_1, or nullptr when MENU_1 has no such item.
const char* MenuResourceText(int command);
