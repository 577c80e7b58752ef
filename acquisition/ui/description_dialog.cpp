// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/description_dialog.h"

#include <QLineEdit>
#include <QPushButton>

// Copies an array of texts into consecutive fields and, on request, reads them back in the same
// order. OK and Cancel only close the dialog, so the caller must ask for the texts itself.
TDescriptionDialog::TDescriptionDialog(const DescriptionTexts& shown, QWidget* parent)
    : TTemplateDialog(DescriptionTemplate, parent) {
  // The array index is the offset from the first id: index 0 fills 101, index 9 fills 110.
  for (int i = 0; i < HeaderTextCount; ++i) {
    SetFieldText(DescriptionFirstId + i, shown[static_cast<std::size_t>(i)]);
  }
  // The six lines have no label of their own.
  for (int line = 1; line <= 6; ++line) {
    Edit(DescriptionLine1Id + line - 1).setAccessibleName(QString("Description line %1").arg(line));
  }
  connect(&Button(OkId), &QPushButton::clicked, this, &QDialog::accept);
  connect(&Button(CancelId), &QPushButton::clicked, this, &QDialog::reject);
}

DescriptionTexts TDescriptionDialog::Texts() const {
  DescriptionTexts texts;
  for (int i = 0; i < HeaderTextCount; ++i) {
    // Must use the same offset as the constructor, or texts would come back under the wrong index.
    texts[static_cast<std::size_t>(i)] = FieldText(DescriptionFirstId + i);
  }
  return texts;
}
