// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "ui/edit_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "resources/message_table.h"
#include "ui/ansi_text.h"
#include "ui/prompts.h"
#include "ui/text_fit.h"

// Builds a dialog around one text field from the parts of a form; check box, prompt, unit and note
// get a widget only when the form has them, so rows and columns are counted along the way. OK does
// not close the dialog by itself: it calls Confirm and accepts only on true, so refused input
// keeps the dialog open. ReportInvalid shows the reason and returns the focus to the field.
TEditDialog::TEditDialog(const TForm& form, QWidget* parent) : QDialog(parent) {
  setWindowTitle(form.Caption);
  // Created in their tab order: check box, field, OK, Cancel.
  if (form.CheckBox) {
    Check = new QCheckBox(form.CheckBox, this);
    Check->setObjectName("101");
    Check->setChecked(form.Checked);
  }
  Field = new QLineEdit(form.Text, this);
  // The field's name depends on the form: it moves to "102" when a check box takes "101".
  Field->setObjectName(Check ? "102" : "101");
  Field->setMaxLength(FieldLimit);
  Ok = new QPushButton(form.Mnemonics ? "&OK" : "OK", this);
  Ok->setObjectName("1");
  Ok->setDefault(true);
  Cancel = new QPushButton(form.Mnemonics ? "&Cancel" : "Cancel", this);
  Cancel->setObjectName("2");

  auto* grid = new QGridLayout(this);
  int row = 0;
  if (Check) grid->addWidget(Check, row++, 0, 1, 2);
  for (const char* line : form.Lines) grid->addWidget(new QLabel(line, this), row++, 0, 1, 2);
  int column = 0;
  if (form.Prompt) grid->addWidget(new QLabel(form.Prompt, this), row, column++);
  if (form.Prompt || form.Unit) {
    grid->addWidget(Field, row, column);
  } else {
    grid->addWidget(Field, row, 0, 1, 2);
  }
  if (form.Unit) grid->addWidget(new QLabel(form.Unit, this), row, column + 1);
  ++row;
  if (form.Note) grid->addWidget(new QLabel(form.Note, this), row++, column);
  grid->addWidget(Ok, row, 0);
  grid->addWidget(Cancel, row, 1);
  KeepCaptionWhole(*this);

  connect(Ok, &QPushButton::clicked, this, [this] {
    if (Confirm()) accept();
  });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TEditDialog::FieldText() const { return ToAnsi(Field->text()); }

// Call only for a form with a check box, as Check is created for no other.
bool TEditDialog::BoxChecked() const { return Check->isChecked(); }

void TEditDialog::ReportInvalid(TPrompts& prompts, int code) {
  // The code must be one that FindMessage knows, since its result is dereferenced.
  prompts.AskMessage(this, MessageBoxRequest{ToAnsi(windowTitle()), FindMessage(code)->Text,
                                             MessageIcon::Exclamation, MessageButtons::Ok});
  Field->setFocus();
}
