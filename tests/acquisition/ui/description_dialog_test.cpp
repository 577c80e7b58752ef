// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The description dialog on its own: the ten header texts shown in their fields, a long
// name kept to 63 characters once written back, Cancel, and real keys in its modal loop.

#include "acquisition/ui/description_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/dialog_inspection.h"
#include "tests/ui/modal_script.h"
#include "tests/ui/scripted_prompts.h"

namespace {

// Fills the ten header texts of a method record so that the tests can follow each one into the
// description dialog and back. ShowDescription turns the record into field texts, synthetic keys
// and clicks edit them, and Texts() or ApplyDescription hands them back. Header index i belongs to
// field 101 + i throughout, so Texts()[3] is what field 104 holds. Key scripts are set up before
// the dialog runs, because the modal call returns only once the dialog has closed.
MethodRecord Described() {
  MethodRecord m = DefaultMethodRecord();
  // Index 7 (field 108, fourth description line) stays empty: the test of the long name types into
  // it without clearing it first.
  const char* texts[HeaderTextCount] = {"07.05.1996", "09:05:07", "Bilayer 4",  "A. Operator",
                                        "line one",   "line two", "line three", "",
                                        "line five",  "line six"};
  for (int i = 0; i < HeaderTextCount; ++i) m.Header(i).Set(texts[i]);
  return m;
}

TEST(DescriptionDialog, ShowsTheTenTextsInTheirFields) {
  const MethodRecord method = Described();
  TDescriptionDialog dialog(ShowDescription(method));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Measurement description");
  EXPECT_EQ(dialog.size(), QSize(362, 296));  // 181 x 148 dialog units
  for (int i = 0; i < HeaderTextCount; ++i) {
    EXPECT_EQ(dialog.Edit(101 + i).text().toStdString(), method.Header(i).Get()) << 101 + i;
  }
  EXPECT_EQ(LabelOf(dialog, dialog.Edit(101)), "Date:");
  EXPECT_EQ(LabelOf(dialog, dialog.Edit(102)), "Time:");
  EXPECT_EQ(LabelOf(dialog, dialog.Edit(103)), "Name:");
  EXPECT_EQ(LabelOf(dialog, dialog.Edit(104)), "Operator:");
  EXPECT_EQ(dialog.Edit(107).accessibleName().toStdString(), "Description line 3");
  EXPECT_TRUE(dialog.Button(1).isDefault());
  // Date and time (101, 102) have the lowest ids but come after the description lines, just before
  // Cancel.
  EXPECT_EQ(TabOrder(dialog), (std::vector<std::string>{"1", "103", "104", "105", "106", "107",
                                                        "108", "109", "110", "101", "102", "2"}));
}

TEST(DescriptionDialog, A70CharacterNameKeepsItsFirst63) {
  MethodRecord method = Described();
  TDescriptionDialog dialog(ShowDescription(method));
  TScriptedPrompts prompts;
  const std::string name(70, 'N');
  prompts.DialogScripts = {[&name](QDialog& d) {
    auto& p = static_cast<TDescriptionDialog&>(d);
    // The field already holds "Bilayer 4", which would otherwise be mixed with the typed name.
    p.Edit(103).clear();
    QTest::keyClicks(&p.Edit(103), name.c_str());
    QTest::keyClicks(&p.Edit(108), "line four");
    QTest::mouseClick(&p.Button(1), Qt::LeftButton);
  }};
  ASSERT_EQ(prompts.RunDialog(dialog), QDialog::Accepted);
  ApplyDescription(dialog.Texts(), method);
  // Checked in the record after ApplyDescription, so the test does not pin whether the field or
  // the write-back cuts the name.
  EXPECT_EQ(method.NameText.Get(), name.substr(0, 63));
  EXPECT_EQ(method.DescriptionText[3].Get(), "line four");
  EXPECT_EQ(method.OperatorText.Get(), "A. Operator");
}

TEST(DescriptionDialog, CancelIsRejected) {
  TDescriptionDialog dialog(ShowDescription(Described()));
  TScriptedPrompts prompts;
  prompts.DialogScripts = {[](QDialog& d) {
    auto& p = static_cast<TDescriptionDialog&>(d);
    QTest::keyClicks(&p.Edit(103), "changed");
    QTest::mouseClick(&p.Button(2), Qt::LeftButton);
  }};
  EXPECT_EQ(prompts.RunDialog(dialog), QDialog::Rejected);
}

TEST(DescriptionDialog, EnterInAFieldIsOk) {
  TDescriptionDialog dialog(ShowDescription(Described()));
  TModalScript script;
  script.Then<TDescriptionDialog>([](TDescriptionDialog& d) {
    QTest::mouseClick(&d.Edit(104), Qt::LeftButton);
    // Selects the old operator, so that the typing replaces it.
    QTest::keyClick(&d.Edit(104), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&d.Edit(104), "B. Other");
    QTest::keyClick(&d.Edit(104), Qt::Key_Return);
  });
  // Must come before exec(), which blocks until the script has closed the dialog.
  script.Start();
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.Texts()[3], "B. Other");
}

}  // namespace
