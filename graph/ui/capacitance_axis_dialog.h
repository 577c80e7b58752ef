// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "CAPACITANCE_AXIS" (caption "Capacitance axis"): the limits of the capacitance axis as
// the user writes them (units pF, nF, uF and the others the parser knows); invalid input is
// answered with "Invalid value of capacitance". See axis_dialog.h.

#include "graph/ui/axis_dialog.h"

class TCapacitanceAxisDialog : public TAxisDialog {
 public:
  TCapacitanceAxisDialog(const AxisTexts& texts, const AxisRange& range, TPrompts& prompts,
                         QWidget* parent = nullptr);
};

// Runs the dialog over `parent` on the capacitance axis' texts and range; OK replaces both by the
// accepted input and its parse, Cancel leaves them as they were.
void EditCapacitanceAxis(TPrompts& prompts, QWidget* parent, AxisTexts& texts, AxisRange& range);
