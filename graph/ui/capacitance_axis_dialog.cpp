// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/ui/capacitance_axis_dialog.h"

namespace {

// Binds the shared axis dialog to the capacitance template, parser and error message, and runs it
// on the caller's texts and range.
const AxisDialogKind CapacitanceKind{CapacitanceAxisTemplate, ParseCapacitanceText,
                                     "Invalid value of capacitance"};

}  // namespace

// The base stores the kind by reference, so it must outlive the dialog, as this constant does.
TCapacitanceAxisDialog::TCapacitanceAxisDialog(const AxisTexts& texts, const AxisRange& range,
                                               TPrompts& prompts, QWidget* parent)
    : TAxisDialog(CapacitanceKind, texts, range, prompts, parent) {}

void EditCapacitanceAxis(TPrompts& prompts, QWidget* parent, AxisTexts& texts, AxisRange& range) {
  TCapacitanceAxisDialog dialog(texts, range, prompts, parent);
  RunAxisDialog(dialog, prompts, texts, range);
}
