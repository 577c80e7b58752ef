// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A dialog run through the prompt seam is driven by a script: it fills the fields and
// clicks the buttons; an OK with invalid input is reported through the same seam and
// keeps the dialog open.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "window_fixture.h"

namespace {

// A dialog of the usual kind: one number field; OK accepts only digits.
class NumberDialog : public QDialog {
 public:
  NumberDialog(TPrompts& prompts, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Number");
    Field = new QLineEdit(this);
    Field->setObjectName("number");
    Ok = new QPushButton("&OK", this);
    Ok->setObjectName("ok");
    connect(Ok, &QPushButton::clicked, this, [this, &prompts] {
      bool valid = false;
      Field->text().toInt(&valid);
      if (valid) {
        accept();
      } else {
        prompts.AskMessage(this, MessageBoxRequest{"Kestrom", "Invalid value of period"});
      }
    });
  }
  QLineEdit* Field;
  QPushButton* Ok;
};

TEST_F(WindowTest, ScriptedDialogStaysOpenOnInvalidInput) {
  Make();
  NumberDialog dialog(Prompts, Window.get());
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  bool keptOpen = false;
  Prompts.DialogScripts = {[&](QDialog& d) {
    auto* field = d.findChild<QLineEdit*>("number");
    auto* ok = d.findChild<QPushButton*>("ok");
    ASSERT_TRUE(field && ok);
    QTest::keyClicks(field, "1x");
    QTest::mouseClick(ok, Qt::LeftButton);
    keptOpen = d.isVisible();
    field->clear();
    QTest::keyClicks(field, "12");
    QTest::mouseClick(ok, Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(dialog), QDialog::Accepted);
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(dialog.Field->text().toStdString(), "12");
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Invalid value of period");
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Number"});
}

TEST_F(WindowTest, ScriptThatLeavesTheDialogOpenCancelsIt) {
  Make();
  NumberDialog dialog(Prompts, Window.get());
  Prompts.DialogScripts = {[](QDialog&) {}};
  EXPECT_EQ(Prompts.RunDialog(dialog), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
