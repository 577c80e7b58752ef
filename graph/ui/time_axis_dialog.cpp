// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/ui/time_axis_dialog.h"

namespace {

// Supplies the generic axis dialog with what is particular to the time axis (template, text
// parser, error message) and runs it; the caller's texts and range are handed on to RunAxisDialog
// for changing.
const AxisDialogKind TimeKind{TimeAxisTemplate, ParseTimeText, "Invalid value of time"};

}  // namespace

TTimeAxisDialog::TTimeAxisDialog(const AxisTexts& texts, const AxisRange& range, TPrompts& prompts,
                                 QWidget* parent)
    : TAxisDialog(TimeKind, texts, range, prompts, parent) {}

void EditTimeAxis(TPrompts& prompts, QWidget* parent, AxisTexts& texts, AxisRange& range) {
  TTimeAxisDialog dialog(texts, range, prompts, parent);
  RunAxisDialog(dialog, prompts, texts, range);
}
