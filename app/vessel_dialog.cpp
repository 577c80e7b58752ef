#include "app/vessel_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ansi_text.h"
#include "records/real6.h"
#include "units/number_text.h"

namespace {

constexpr int EditLimit = 20;

}  // namespace

TVesselDialog::TVesselDialog(double capacitance, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Measurement vessel");
  ValueEdit = new QLineEdit(FromAnsi(FormatFixed(capacitance, 1)), this);
  ValueEdit->setMaxLength(EditLimit);
  Ok = new QPushButton("OK", this);
  Ok->setDefault(true);
  Cancel = new QPushButton("Cancel", this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Internal capacitance", this), 0, 0, 1, 2);
  grid->addWidget(new QLabel("of the measurement vessel", this), 1, 0, 1, 2);
  grid->addWidget(ValueEdit, 2, 0);
  grid->addWidget(new QLabel("[pF]", this), 2, 1);
  grid->addWidget(Ok, 3, 0);
  grid->addWidget(Cancel, 3, 1);

  connect(Ok, &QPushButton::clicked, this, [this] { OkPressed(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TVesselDialog::OkPressed() {
  // A number the stored format cannot hold would be kept as its largest value and turn
  // every reading into nonsense: it is ignored like a text that is no number.
  const std::optional<double> value = ReadRealText(ToAnsi(ValueEdit->text()));
  if (value && FitsReal6(*value)) Value = value;
  accept();
}
