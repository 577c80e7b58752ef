// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The main window's menu, built from the resource MENU_1: seven pop-ups whose items are
// found by their command numbers. Item texts that name a key ("&Open           F2") show
// the label as the item text and the key in the shortcut column; the key itself is
// served by the accelerator table, not by the item. Check marks behave as the program
// sets them: choosing an item never toggles its mark by itself. No item of MENU_1 is ever
// disabled; an item the window appends may be.

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string_view>

struct MenuItemResource;
class QAction;
class QMenu;
class QMenuBar;

class TMainMenu {
 public:
  // Builds the pop-ups into `bar` (which owns them); `chosen` gets the command number of
  // every item the user chooses.
  TMainMenu(QMenuBar& bar, std::function<void(int command)> chosen);
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;

  bool Contains(int command) const { return Item(command) != nullptr; }
  QAction* Item(int command) const;  // nullptr when the menu has no such item
  // The pop-up holding the command's item, or nullptr.
  QMenu* PopupOf(int command) const;

  // Removes the item for good; unknown commands are ignored.
  void Delete(int command);
  // Inserts a new item with `text` (taken as it is, no key split) immediately above the
  // item of `beforeCommand`; does nothing when that item is missing or `command` exists.
  void InsertBefore(int beforeCommand, int command, std::string_view text);
  // Appends `item` (its key shown as for the items of MENU_1) at the end of the pop-up
  // holding `popupCommand`; the items appended to a pop-up make one group after a
  // separator. Does nothing when that item is missing or the command exists.
  void Append(int popupCommand, const MenuItemResource& item);
  // Replaces the item's text as it is (no key split).
  void SetText(int command, std::string_view text);
  void SetChecked(int command, bool checked);
  bool IsChecked(int command) const;
  void SetEnabled(int command, bool enabled);
  bool IsEnabled(int command) const;

 private:
  QAction* MakeItem(QMenu& popup, int command, const QString& text);
  // An item of a resource text, its key shown in the shortcut column, added to `popup`.
  void AddResourceItem(QMenu& popup, const MenuItemResource& item);

  std::function<void(int)> Chosen;
  std::map<int, QAction*> Items;
  std::set<int> Appended;  // the commands of the items Append added
};
