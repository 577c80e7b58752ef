/*
 * Lets the user edit a percentage as text and turns it into a number only when OK is pressed. The
 * edit field holds the draft and Value the accepted number, so Cancel or a refused entry leaves
 * Value unchanged.
 */
#include "app/damping_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "app/ansi_text.h"
#include "app/prompts.h"
#include "resources/message_table.h"
#include "units/number_text.h"

namespace {

constexpr int MaxDamping = 100;
// Counts characters, not magnitude: 101 fits the field and is refused only in OkPressed.
constexpr int EditLimit = 20;

}  // namespace

TDampingDialog::TDampingDialog(int damping, TPrompts& prompts, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Value(damping) {
  setWindowTitle("Damping");
  ValueEdit = new QLineEdit(FromAnsi(FormatWhole(damping)), this);
  ValueEdit->setMaxLength(EditLimit);
  Ok = new QPushButton("&OK", this);
  Ok->setDefault(true);
  Cancel = new QPushButton("&Cancel", this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Value of damping:", this), 0, 0);
  grid->addWidget(ValueEdit, 0, 1);
  grid->addWidget(new QLabel("[%]", this), 0, 2);
  grid->addWidget(Ok, 1, 0);
  grid->addWidget(Cancel, 1, 1);

  connect(Ok, &QPushButton::clicked, this, [this] { OkPressed(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDampingDialog::OkPressed() {
  const std::optional<std::int32_t> value = ReadWholeText(ToAnsi(ValueEdit->text()));
  // The empty test must come first, since the comparisons dereference the optional. Both ends are
  // allowed: 0 and 100 pass, -1 and 101 do not.
  if (!value || *value < 0 || *value > MaxDamping) {
    // Reported under the dialog's own caption; the user corrects the value in place.
    Prompts.AskMessage(this, MessageBoxRequest{"Damping", FindMessage(MsgInvalidDamping)->Text,
                                               MessageIcon::Exclamation, MessageButtons::Ok});
    ValueEdit->setFocus();
    return;
  }
  // Stored before accept, so Damping() already gives the new number when the dialog reports its
  // result.
  Value = *value;
  accept();
}
