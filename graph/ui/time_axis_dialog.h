// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "TIME_AXIS" (caption "Time axis"): the limits of the time axis as the user writes
// them (units ms, s, min, h and the others the parser knows); invalid input is answered with
// "Invalid value of time". See axis_dialog.h.

#include "graph/ui/axis_dialog.h"

class TTimeAxisDialog : public TAxisDialog {
 public:
  TTimeAxisDialog(const AxisTexts& texts, const AxisRange& range, TPrompts& prompts,
                  QWidget* parent = nullptr);
};

// Runs the dialog over `parent` on the time axis' texts and range; OK replaces both by the
// accepted input and its parse, Cancel leaves them as they were.
void EditTimeAxis(TPrompts& prompts, QWidget* parent, AxisTexts& texts, AxisRange& range);
