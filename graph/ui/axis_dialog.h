// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The frame of the two axis dialogs, "TIME_AXIS" and "CAPACITANCE_AXIS": the limits of one
// axis as texts, the maximum in field 102 (first in the focus order) and the minimum in
// field 101, 20 characters each, with OK (1, the default button) and Cancel (2).
//
// OK parses the pair with the axis' parser. Valid input becomes the dialog's transfer (the
// texts and their parse) and closes it; invalid input shows "Invalid value of ..." in a
// box captioned as the dialog and keeps it open with the input as typed. Cancel, Escape and
// the title bar close it with the transfer as it was given. UI thread; modal.

#include "records/method_record.h"
#include "ui/template_dialog.h"
#include "units/axis_range.h"

class TPrompts;

// What tells the two axis dialogs apart.
struct AxisDialogKind {
  const DialogTemplate& Form;
  bool (*Parse)(AxisRange& range, AxisTexts texts);
  const char* InvalidText;  // the message of invalid input
};

class TAxisDialog : public TTemplateDialog {
 public:
  // What the caller takes back: the accepted texts and their parse, else those given.
  const AxisTexts& TransferTexts() const { return Transferred; }
  const AxisRange& TransferRange() const { return TransferredRange; }

 protected:
  // texts, range: the axis as it is. The prompts show the message of invalid input; they
  // and the parent (may be null) must outlive the dialog.
  TAxisDialog(const AxisDialogKind& kind, const AxisTexts& texts, const AxisRange& range,
              TPrompts& prompts, QWidget* parent);

 private:
  void Confirm();

  const AxisDialogKind& Kind;
  TPrompts& Prompts;
  AxisTexts Texts;  // the dialog's own pair, as OK last read it
  AxisRange Work;   // the parse of the user's input
  AxisTexts Transferred;
  AxisRange TransferredRange;
};

// Runs `dialog` through the prompts and writes its transfer back into texts and range:
// the accepted input after OK, the same values after Cancel.
void RunAxisDialog(TAxisDialog& dialog, TPrompts& prompts, AxisTexts& texts, AxisRange& range);
