/*
 * Builds the dialog that asks for the name of a new method and hands it over, converted to ANSI,
 * through Confirmed. Only the length is limited.
 */
#include "files/method_insert_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ansi_text.h"

namespace {

// A method name fills its 21-byte field with the NUL.
constexpr int NameLimit = 20;

}  // namespace

TMethodInsertDialog::TMethodInsertDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Insert method");
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName("101");
  // The limit acts while typing, on the text before its conversion to ANSI.
  NameEdit->setMaxLength(NameLimit);
  Ok = new QPushButton("&OK", this);
  Ok->setObjectName("1");
  Ok->setDefault(true);
  Cancel = new QPushButton("&Cancel", this);
  Cancel->setObjectName("2");

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Name of the method:", this), 0, 0, 1, 2);
  grid->addWidget(NameEdit, 1, 0, 1, 2);
  grid->addWidget(Ok, 2, 0);
  grid->addWidget(Cancel, 2, 1);

  connect(Ok, &QPushButton::clicked, this, [this] { OkPressed(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  NameEdit->setFocus();
}

void TMethodInsertDialog::OkPressed() {
  // The name is set before accept() ends the dialog; the Cancel path goes straight to reject and
  // never writes it.
  Confirmed = ToAnsi(NameEdit->text());
  accept();
}
