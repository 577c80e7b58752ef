// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "PARAMETERS" (caption "Measuring parameters"): the thirteen fields 101 to 113
// of the axis texts, damping, period, electrodes, vessel capacitance and the five switches,
// each taking at most 20 characters, and OK (1, a plain push button) and Cancel (2). The
// dialog checks nothing: OK closes it whatever the fields hold, and the caller applies them
// with ApplyParameters, which names the invalid groups.

#include "acquisition/measuring_parameters.h"
#include "ui/template_dialog.h"

class TMeasuringParametersDialog : public TTemplateDialog {
 public:
  // shown: the fields' texts (ShowParameters). The parent (may be null) owns nothing.
  explicit TMeasuringParametersDialog(const ParameterTexts& shown, QWidget* parent = nullptr);

  // The fields as they are now, as ANSI text (characters outside it read as '?').
  ParameterTexts Texts() const;
};
