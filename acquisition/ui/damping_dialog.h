// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "DAMPING": the damping of the current method in percent, a whole number from
// 0 to 100. OK with any other text reports "Invalid value of damping" and keeps the dialog
// open; the value is handed back only when OK closes it.

#include "ui/edit_dialog.h"

class TPrompts;

class TDampingDialog : public TEditDialog {
 public:
  // damping: the method's value in percent, shown as a whole number. The prompts show the
  // message of an invalid value; they and the parent must outlive the dialog.
  TDampingDialog(int damping, TPrompts& prompts, QWidget* parent = nullptr);

  // The value confirmed with OK, percent; the initial value until then.
  int Damping() const { return Value; }

  // Edit() is control 101, OkButton() 1, CancelButton() 2.

 private:
  bool Confirm() override;

  TPrompts& Prompts;
  int Value;
};
