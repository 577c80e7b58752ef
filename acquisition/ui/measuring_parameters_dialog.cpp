// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/measuring_parameters_dialog.h"

#include <QLineEdit>
#include <QPushButton>

TMeasuringParametersDialog::TMeasuringParametersDialog(const ParameterTexts& shown, QWidget* parent)
    : TTemplateDialog(ParametersTemplate, parent) {
  for (int i = 0; i < ParameterFieldCount; ++i) {
    SetFieldText(ParameterFirstId + i, shown[static_cast<std::size_t>(i)]);
  }
  // The dialog opens in its first field, though OK and Cancel come first in the tab order.
  Edit(ParametersTimeMinId).setFocus();
  connect(&Button(OkId), &QPushButton::clicked, this, &QDialog::accept);
  connect(&Button(CancelId), &QPushButton::clicked, this, &QDialog::reject);
}

ParameterTexts TMeasuringParametersDialog::Texts() const {
  ParameterTexts texts;
  for (int i = 0; i < ParameterFieldCount; ++i) {
    texts[static_cast<std::size_t>(i)] = FieldText(ParameterFirstId + i);
  }
  return texts;
}
