// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "AUTO_ZERO": whether the zero reading of the converter is renewed
// automatically during a run, and how often (minutes). It only collects the input: the
// command takes the check box and checks the period after OK.

#include <cstdint>
#include <string>

#include "ui/edit_dialog.h"

class TAutoZeroDialog : public TEditDialog {
 public:
  // enabled: the options' AutoZero; periodMs: AutoZeroPeriod in milliseconds, shown in
  // minutes with 1 decimal.
  TAutoZeroDialog(bool enabled, std::int32_t periodMs, QWidget* parent = nullptr);

  bool Enabled() const { return BoxChecked(); }           // the check box "enable"
  std::string PeriodText() const { return FieldText(); }  // the period as typed, minutes

  QCheckBox& EnableBox() { return Box(); }  // control 101
  // Edit() is control 102, OkButton() 1, CancelButton() 2.

 private:
  bool Confirm() override { return true; }
};
