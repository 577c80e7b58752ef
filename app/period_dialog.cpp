/*
 * Lets the user type a measurement period in seconds and gives it back only once it is in range.
 * The period passed in is the result until OK finds a valid number in the edit field; an invalid
 * one is reported through the prompts and leaves the dialog open. Cancel leaves the result as it
 * was.
 */
#include "app/period_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ansi_text.h"
#include "app/prompts.h"
#include "resources/message_table.h"
#include "units/number_text.h"

namespace {

constexpr int EditLimit = 20;

}  // namespace

TPeriodDialog::TPeriodDialog(double period, TPrompts& prompts, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Value(period) {
  setWindowTitle("Measurement period");
  // OK reads this text back, so decimals beyond the second are lost even when the user edits
  // nothing.
  ValueEdit = new QLineEdit(FromAnsi(FormatFixed(period, 2)), this);
  ValueEdit->setMaxLength(EditLimit);
  Ok = new QPushButton("&OK", this);
  Ok->setDefault(true);
  Cancel = new QPushButton("&Cancel", this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Period [s]:", this), 0, 0);
  grid->addWidget(ValueEdit, 0, 1);
  grid->addWidget(new QLabel("(0.05 .. 100)", this), 1, 1);
  grid->addWidget(Ok, 2, 0);
  grid->addWidget(Cancel, 2, 1);

  connect(Ok, &QPushButton::clicked, this, [this] { OkPressed(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPeriodDialog::OkPressed() {
  // A text that is not a number counts as 0, which is out of range.
  const double value = ReadRealText(ToAnsi(ValueEdit->text())).value_or(0.0);
  // Both limits are valid periods; written as a negation, the test refuses a NaN too.
  if (!(value >= MinPeriod && value <= MaxPeriod)) {
    Prompts.AskMessage(this,
                       MessageBoxRequest{"Measurement period", FindMessage(MsgInvalidPeriod)->Text,
                                         MessageIcon::Exclamation, MessageButtons::Ok});
    ValueEdit->setFocus();
    return;
  }
  Value = value;
  accept();
}
