// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The box of a list question (ListChoiceRequest, prompts.h): its text, the list of rows in
// columns, and its buttons in a row under them, in the order given. The list has the
// keyboard at first, with the request's row selected and current; a button that needs a
// selection the list does not have is disabled. Return presses the default button (the
// one with the keyboard focus, when a button has it), Escape and closing the box press the
// escape button, a double click on a row presses the default button. Scales to thousands
// of rows (one model filled at once, rows of one height).
//
// The list is reached as "list" and the buttons as "button0", "button1"... (object names)
// by scripts and by the accessibility tree, where the list has the request's ListName.

#include <QDialog>
#include <vector>

#include "ui/prompts.h"

class QPushButton;
class QTreeWidget;

class TListChoiceDialog : public QDialog {
 public:
  TListChoiceDialog(const ListChoiceRequest& request, QWidget* parent);

  // The button pressed and the rows selected then; Button -1 until one was pressed.
  const ListChoiceAnswer& Answer() const { return Chosen; }
  QTreeWidget& List() const { return *Rows; }
  QPushButton& Button(int index) const { return *Buttons.at(static_cast<std::size_t>(index)); }

  void reject() override;  // Escape, closing: the escape button

 private:
  void Press(int index);
  void UpdateButtons();
  std::vector<int> SelectedRows() const;

  ListChoiceRequest Request;
  QTreeWidget* Rows = nullptr;
  std::vector<QPushButton*> Buttons;
  ListChoiceAnswer Chosen;
};
