/*
 * Lays out a check box, a period field, OK and Cancel, and hands back what they hold without
 * checking it. The period goes in as milliseconds but comes out as typed text in minutes, so the
 * caller must parse and convert it.
 */
#include "app/auto_zero_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ansi_text.h"
#include "units/number_text.h"

namespace {

constexpr int EditLimit = 20;
constexpr double MillisPerMinute = 60000.0;

}  // namespace

TAutoZeroDialog::TAutoZeroDialog(bool enabled, std::int32_t periodMs, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Auto zero correction");
  Enable = new QCheckBox("enable", this);
  Enable->setChecked(enabled);
  // The double divisor keeps the fraction: 90000 ms shows as 1.5. Further decimals are lost here,
  // and PeriodText returns the shortened text even when nothing was edited.
  PeriodEdit = new QLineEdit(FromAnsi(FormatFixed(periodMs / MillisPerMinute, 1)), this);
  PeriodEdit->setMaxLength(EditLimit);
  Ok = new QPushButton("OK", this);
  Ok->setDefault(true);
  Cancel = new QPushButton("Cancel", this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Enable, 0, 0, 1, 2);
  grid->addWidget(new QLabel("Period of auto zero", this), 1, 0, 1, 2);
  grid->addWidget(new QLabel("correction:", this), 2, 0, 1, 2);
  grid->addWidget(PeriodEdit, 3, 0);
  grid->addWidget(new QLabel("[min]", this), 3, 1);
  grid->addWidget(Ok, 4, 0);
  grid->addWidget(Cancel, 4, 1);

  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAutoZeroDialog::Enabled() const { return Enable->isChecked(); }

std::string TAutoZeroDialog::PeriodText() const { return ToAnsi(PeriodEdit->text()); }
