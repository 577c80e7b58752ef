// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/auto_zero_dialog.h"

#include "ui/ansi_text.h"
#include "units/number_text.h"

namespace {

// Sets up the shared edit dialog with a check box and a period field, turning milliseconds into
// minutes for display: 90000 ms appears as 1.5.
constexpr double MillisPerMinute = 60000.0;

}  // namespace

// One decimal is a step of 6000 ms, so the field does not show finer parts of periodMs.
TAutoZeroDialog::TAutoZeroDialog(bool enabled, std::int32_t periodMs, QWidget* parent)
    : TEditDialog({.Caption = "Auto zero correction",
                   .CheckBox = "enable",
                   .Checked = enabled,
                   .Lines = {"Period of auto zero", "correction:"},
                   .Text = FromAnsi(FormatFixed(periodMs / MillisPerMinute, 1)),
                   .Unit = "[min]",
                   .Mnemonics = false},
                  parent) {}
