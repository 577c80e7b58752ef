/*
 * Builds the dialog that asks for a method number and keeps the typed text, converted to ANSI,
 * when OK is pressed. The text is not checked here.
 */
#include "files/method_delete_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ansi_text.h"

namespace {

constexpr int TextLimit = 20;

}  // namespace

TMethodDeleteDialog::TMethodDeleteDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Delete method");
  NumberEdit = new QLineEdit(this);
  NumberEdit->setObjectName("101");
  NumberEdit->setMaxLength(TextLimit);
  Ok = new QPushButton("&OK", this);
  Ok->setObjectName("1");
  // As the default button, OK also answers the Enter key in the number field.
  Ok->setDefault(true);
  Cancel = new QPushButton("&Cancel", this);
  Cancel->setObjectName("2");

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Number of the", this), 0, 0, 1, 2);
  grid->addWidget(new QLabel("method deleted", this), 1, 0, 1, 2);
  grid->addWidget(NumberEdit, 2, 0, 1, 2);
  grid->addWidget(Ok, 3, 0);
  grid->addWidget(Cancel, 3, 1);

  connect(Ok, &QPushButton::clicked, this, [this] { OkPressed(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  NumberEdit->setFocus();
}

void TMethodDeleteDialog::OkPressed() {
  // Stored before accept(), so that Typed() is ready when the dialog closes; Cancel leaves it
  // unchanged.
  Confirmed = ToAnsi(NumberEdit->text());
  accept();
}
