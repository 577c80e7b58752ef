// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/ui/method_insert_dialog.h"

#include <QLineEdit>

#include "records/method_record.h"

// A method name fills its 21-byte field with the NUL.
static_assert(TEditDialog::FieldLimit == AxisText::Capacity);

TMethodInsertDialog::TMethodInsertDialog(QWidget* parent)
    : TEditDialog({.Caption = "Insert method", .Lines = {"Name of the method:"}}, parent) {
  Edit().setFocus();
}

bool TMethodInsertDialog::Confirm() {
  Confirmed = FieldText();
  return true;
}
