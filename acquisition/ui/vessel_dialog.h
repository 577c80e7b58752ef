// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "VESSEL": the internal capacitance of the measurement vessel in picofarads,
// subtracted from every reading. Any number is accepted, zero and negative ones too; OK
// with a text that is not a number closes the dialog and changes nothing.

#include <optional>

#include "ui/edit_dialog.h"

class TVesselDialog : public TEditDialog {
 public:
  // capacitance: the options' value in picofarads, shown with 1 decimal.
  explicit TVesselDialog(double capacitance, QWidget* parent = nullptr);

  // After OK: the number typed, picofarads; empty when the text is not a number or lies
  // beyond the stored format's range (about 1.7e38). Empty before OK.
  std::optional<double> Capacitance() const { return Value; }

  // Edit() is control 101, OkButton() 1, CancelButton() 2.

 private:
  bool Confirm() override;

  std::optional<double> Value;
};
