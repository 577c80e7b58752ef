// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/period_dialog.h"

#include "resources/message_table.h"
#include "ui/ansi_text.h"
#include "units/number_text.h"

TPeriodDialog::TPeriodDialog(double period, TPrompts& prompts, QWidget* parent)
    : TEditDialog({.Caption = "Measurement period",
                   .Prompt = "Period [s]:",
                   .Text = FromAnsi(FormatFixed(period, 2)),
                   .Note = "(0.05 .. 100)"},
                  parent),
      Prompts(prompts),
      Value(period) {}

bool TPeriodDialog::Confirm() {
  // A text that is not a number counts as 0, which is out of range.
  const double value = ReadRealText(FieldText()).value_or(0.0);
  if (!(value >= MinPeriod && value <= MaxPeriod)) {
    ReportInvalid(Prompts, MsgInvalidPeriod);
    return false;
  }
  Value = value;
  return true;
}
