// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "DESCRIPTION_0" (caption "Measurement description"): the ten header texts of
// the method in fields 101 (date), 102 (time), 103 (name), 104 (operator) and 105 to 110
// (the six description lines), with OK (1, the default button) and Cancel (2). The fields
// take any length; ApplyDescription keeps the first 63 characters of each.

#include "acquisition/measurement_description.h"
#include "ui/template_dialog.h"

class TDescriptionDialog : public TTemplateDialog {
 public:
  // shown: the texts (ShowDescription). The parent (may be null) owns nothing.
  explicit TDescriptionDialog(const DescriptionTexts& shown, QWidget* parent = nullptr);

  // The fields as they are now, as ANSI text (characters outside it read as '?').
  DescriptionTexts Texts() const;
};
