// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/ui/axis_dialog.h"

#include <QPushButton>

#include "ui/prompts.h"

TAxisDialog::TAxisDialog(const AxisDialogKind& kind, const AxisTexts& texts, const AxisRange& range,
                         TPrompts& prompts, QWidget* parent)
    : TTemplateDialog(kind.Form, parent),
      Kind(kind),
      Prompts(prompts),
      Texts(texts),
      Work(range),
      Transferred(texts),
      TransferredRange(range) {
  SetFieldText(AxisMinId, Texts.Min.Get());
  SetFieldText(AxisMaxId, Texts.Max.Get());
  connect(&Button(OkId), &QPushButton::clicked, this, [this] { Confirm(); });
  connect(&Button(CancelId), &QPushButton::clicked, this, &QDialog::reject);
}

void TAxisDialog::Confirm() {
  // The fields hold 20 characters; a longer text (one given by a program) is cut.
  Texts = MakeAxisTexts(FieldText(AxisMinId), FieldText(AxisMaxId));
  if (!Kind.Parse(Work, Texts)) {
    Prompts.AskMessage(this, MessageBoxRequest{Kind.Form.Caption, Kind.InvalidText,
                                               MessageIcon::Exclamation, MessageButtons::Ok});
    return;
  }
  Transferred = Texts;
  TransferredRange = Work;
  accept();
}

void RunAxisDialog(TAxisDialog& dialog, TPrompts& prompts, AxisTexts& texts, AxisRange& range) {
  // The result itself does not matter: only an accepted OK changes the transfer.
  prompts.RunDialog(dialog);
  texts = dialog.TransferTexts();
  range = dialog.TransferRange();
}
