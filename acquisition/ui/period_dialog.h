// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "PERIOD": the measurement period of the current method in seconds, from 0.05
// to 100. OK with a value outside that range, or a text that is not a number (it counts as
// 0), reports "Invalid value of period" and keeps the dialog open; the value is handed back
// only when OK closes it.

#include "ui/edit_dialog.h"

class TPrompts;

class TPeriodDialog : public TEditDialog {
 public:
  // period: the method's value in seconds, shown with 2 decimals. The prompts show the
  // message of an invalid value; they and the parent must outlive the dialog.
  TPeriodDialog(double period, TPrompts& prompts, QWidget* parent = nullptr);

  // The value confirmed with OK, seconds (as typed, not yet rounded to the stored
  // format); the initial value until then.
  double Period() const { return Value; }

  // Edit() is control 101, OkButton() 1, CancelButton() 2.

  static constexpr double MinPeriod = 0.05;  // seconds
  static constexpr double MaxPeriod = 100.0;

 private:
  bool Confirm() override;

  TPrompts& Prompts;
  double Value;
};
