// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/ui/method_delete_dialog.h"

#include <QLineEdit>

// Opens with the focus in its single field; Confirm keeps the typed text unchecked for Typed and
// returns true.
TMethodDeleteDialog::TMethodDeleteDialog(QWidget* parent)
    : TEditDialog({.Caption = "Delete method", .Lines = {"Number of the", "method deleted"}},
                  parent) {
  Edit().setFocus();
}

bool TMethodDeleteDialog::Confirm() {
  Confirmed = FieldText();
  return true;
}
