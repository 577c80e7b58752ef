// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "resources/menu_label.h"
#include "resources/menu_resource.h"
#include "ui/ansi_text.h"

TMainMenu::TMainMenu(QMenuBar& bar, std::function<void(int command)> chosen)
    : Chosen(std::move(chosen)) {
  for (const MenuPopupResource& popup : MENU_1) {
    QMenu* menu = bar.addMenu(QString::fromLatin1(popup.Title));
    for (const MenuItemResource& item : popup.Items) {
      if (item.Command == MenuSeparator) {
        menu->addSeparator();
        continue;
      }
      AddResourceItem(*menu, item);
    }
  }
}

void TMainMenu::AddResourceItem(QMenu& popup, const MenuItemResource& item) {
  const MenuLabel label = SplitMenuLabel(item.Text);
  QAction* action = MakeItem(popup, item.Command, FromAnsi(label.Text));
  popup.addAction(action);
  if (!label.KeyName.empty()) {
    // Shown in the shortcut column only: the accelerator table sends the command. The
    // widget context keeps the item's own shortcut asleep (it would only wake while the
    // menu bar itself had the focus, and would then send the same command).
    action->setShortcut(QKeySequence(FromAnsi(label.KeyName)));
    action->setShortcutContext(Qt::WidgetShortcut);
  }
}

QAction* TMainMenu::MakeItem(QMenu& popup, int command, const QString& text) {
  auto* action = new QAction(text, &popup);
  action->setData(command);
  QObject::connect(action, &QAction::triggered, action, [this, action, command] {
    // A checkable item has just flipped its own mark; the program alone sets marks.
    if (action->isCheckable()) action->setChecked(!action->isChecked());
    if (Chosen) Chosen(command);
  });
  Items[command] = action;
  return action;
}

QAction* TMainMenu::Item(int command) const {
  const auto it = Items.find(command);
  return it == Items.end() ? nullptr : it->second;
}

QMenu* TMainMenu::PopupOf(int command) const {
  QAction* action = Item(command);
  return action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
}

void TMainMenu::Delete(int command) {
  QAction* action = Item(command);
  if (!action) return;
  Items.erase(command);
  if (QMenu* menu = qobject_cast<QMenu*>(action->parent())) menu->removeAction(action);
  delete action;
}

void TMainMenu::InsertBefore(int beforeCommand, int command, std::string_view text) {
  QAction* before = Item(beforeCommand);
  QMenu* menu = PopupOf(beforeCommand);
  if (!before || !menu || Contains(command)) return;
  menu->insertAction(before, MakeItem(*menu, command, FromAnsi(text)));
}

void TMainMenu::Append(int popupCommand, const MenuItemResource& item) {
  QMenu* menu = PopupOf(popupCommand);
  if (!menu || Contains(item.Command)) return;
  // The items the window adds form one group after the items of MENU_1.
  const QList<QAction*> actions = menu->actions();
  const bool inGroup = !actions.isEmpty() && Appended.count(actions.back()->data().toInt()) != 0;
  if (!inGroup) menu->addSeparator();
  AddResourceItem(*menu, item);
  Appended.insert(item.Command);
}

void TMainMenu::SetText(int command, std::string_view text) {
  if (QAction* action = Item(command)) action->setText(FromAnsi(text));
}

void TMainMenu::SetChecked(int command, bool checked) {
  QAction* action = Item(command);
  if (!action) return;
  // Only a marked item is checkable, so that unmarked items show no empty indicator.
  if (checked) {
    action->setCheckable(true);
    action->setChecked(true);
  } else {
    action->setChecked(false);
    action->setCheckable(false);
  }
}

bool TMainMenu::IsChecked(int command) const {
  const QAction* action = Item(command);
  return action && action->isChecked();
}

void TMainMenu::SetEnabled(int command, bool enabled) {
  if (QAction* action = Item(command)) action->setEnabled(enabled);
}

bool TMainMenu::IsEnabled(int command) const {
  const QAction* action = Item(command);
  return action && action->isEnabled();
}
