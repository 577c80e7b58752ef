// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/vessel_dialog.h"

#include "records/real6.h"
#include "ui/ansi_text.h"
#include "units/number_text.h"

TVesselDialog::TVesselDialog(double capacitance, QWidget* parent)
    : TEditDialog({.Caption = "Measurement vessel",
                   .Lines = {"Internal capacitance", "of the measurement vessel"},
                   .Text = FromAnsi(FormatFixed(capacitance, 1)),
                   .Unit = "[pF]",
                   .Mnemonics = false},
                  parent) {}

bool TVesselDialog::Confirm() {
  // A number the stored format cannot hold would be kept as its largest value and turn
  // every reading into nonsense: it is ignored like a text that is no number.
  const std::optional<double> value = ReadRealText(FieldText());
  if (value && FitsReal6(*value)) Value = value;
  return true;
}
