// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The measuring parameters dialog on its own, over copies of the records: what it shows,
// what OK and Cancel hand back, and once driven by real keys in its own modal loop.

#include "acquisition/ui/measuring_parameters_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/dialog_inspection.h"
#include "tests/ui/modal_script.h"
#include "tests/ui/scripted_prompts.h"

namespace {

class ParametersDialog : public ::testing::Test {
 protected:
  ParameterTexts Shown() const { return ShowParameters(Method, Options); }

  MethodRecord Method = DefaultMethodRecord();
  OptionsRecord Options = DefaultOptionsRecord();
  TScriptedPrompts Prompts;
};

TEST_F(ParametersDialog, ShowsTheThirteenFieldsWithTheirLabels) {
  TMeasuringParametersDialog dialog(Shown());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Measuring parameters");
  EXPECT_EQ(dialog.size(), QSize(420, 256));  // 210 x 128 dialog units
  const std::vector<std::pair<int, const char*>> labels = {
      {101, "Time min:"},        {102, "Time max:"},    {103, "Capacit min:"},
      {104, "Capacit max:"},     {105, "Damping [%]:"}, {106, "Period [s]:"},
      {107, "Electrodes:"},      {108, "Vessel [pF]:"}, {109, "Waiting:"},
      {110, "Stop if break:"},   {111, "Begin beep:"},  {112, "End beep:"},
      {113, "Stop if max time:"}};
  const ParameterTexts shown = Shown();
  for (const auto& [id, label] : labels) {
    QLineEdit& edit = dialog.Edit(id);
    EXPECT_EQ(edit.text().toStdString(), shown[static_cast<std::size_t>(id - 101)]) << id;
    EXPECT_EQ(edit.maxLength(), 20) << id;
    EXPECT_EQ(LabelOf(dialog, edit), label) << id;
  }
  EXPECT_EQ(dialog.Edit(106).text().toStdString(), "0.1");
  EXPECT_EQ(dialog.Edit(109).text().toStdString(), "yes");
  EXPECT_EQ(dialog.Edit(113).text().toStdString(), "no");
  EXPECT_EQ(dialog.Button(1).text().toStdString(), "&OK");
  EXPECT_FALSE(dialog.Button(1).isDefault());  // a plain push button
  EXPECT_EQ(dialog.Button(2).text().toStdString(), "&Cancel");
  EXPECT_EQ(TabOrder(dialog),
            (std::vector<std::string>{"1", "2", "101", "102", "103", "104", "105", "106", "107",
                                      "108", "109", "110", "111", "112", "113"}));
}

TEST_F(ParametersDialog, OkHandsBackTheFieldsAsTypedValidOrNot) {
  TMeasuringParametersDialog dialog(Shown());
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& p = static_cast<TMeasuringParametersDialog&>(d);
    p.Edit(106).clear();
    QTest::keyClicks(&p.Edit(106), "0.04");
    p.Edit(110).clear();
    QTest::keyClicks(&p.Edit(110), "Yes");
    p.Edit(101).clear();
    QTest::keyClicks(&p.Edit(101), std::string(25, '7').c_str());
    QTest::mouseClick(&p.Button(1), Qt::LeftButton);
  }};
  ASSERT_EQ(Prompts.RunDialog(dialog), QDialog::Accepted);
  const ParameterTexts typed = dialog.Texts();
  EXPECT_EQ(typed[5], "0.04");  // refused later by ApplyParameters, not by the dialog
  EXPECT_EQ(typed[9], "Yes");
  EXPECT_EQ(typed[0], std::string(20, '7'));  // the field takes 20 characters
  EXPECT_EQ(typed[3], "5 nF");
  EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(ParametersDialog, CancelIsRejected) {
  TMeasuringParametersDialog dialog(Shown());
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& p = static_cast<TMeasuringParametersDialog&>(d);
    QTest::keyClicks(&p.Edit(105), "5");
    QTest::mouseClick(&p.Button(2), Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(dialog), QDialog::Rejected);
}

// A value longer than the field (from a settings file) is shown whole, so that OK does not
// apply a cut number.
TEST_F(ParametersDialog, LongValueIsShownWholeAndReadBackUnchanged) {
  Options.VesselCapacitance.Set(1e30);
  TMeasuringParametersDialog dialog(Shown());
  const std::string shown = Shown()[7];
  ASSERT_GT(shown.size(), 20u);
  EXPECT_EQ(dialog.Texts()[7], shown);
  ParameterState state{Method, Options, {}, {}};
  ParseTimeText(state.TimeAxis, Method.TimeTexts);
  ParseCapacitanceText(state.CapacitanceAxis, Method.CapTexts);
  const ParameterResult r = ApplyParameters(dialog.Texts(), state, RunStateCode::Stopped, nullptr);
  EXPECT_EQ(r.State.Options.VesselCapacitance, Options.VesselCapacitance);
}

// Opened in its own modal loop, the time minimum has the focus (OK and Cancel come first in
// the tab order): what is typed goes into it.
TEST_F(ParametersDialog, OpensInTheFirstField) {
  TMeasuringParametersDialog dialog(Shown());
  TModalScript script;
  script.Then<TMeasuringParametersDialog>([](TMeasuringParametersDialog& d) {
    EXPECT_EQ(QApplication::focusWidget(), &d.Edit(101));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, "10 s");
    QTest::keyClick(focus, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &d.Edit(102));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  script.Start();
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dialog.Texts()[0], "10 s");
}

struct KeyCase {
  const char* Name;
  Qt::Key Key;
  int Result;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }
};

class ParametersDialogKeys : public ParametersDialog,
                             public ::testing::WithParamInterface<KeyCase> {};

// In its own modal loop, as the window runs it: a value typed into a field, then Enter
// closes with OK (as on the old platform, where Enter meant OK without a default button)
// and Escape with Cancel.
TEST_P(ParametersDialogKeys, TypedThenClosedByKey) {
  TMeasuringParametersDialog dialog(Shown());
  TModalScript script;
  script.Then<TMeasuringParametersDialog>([](TMeasuringParametersDialog& d) {
    QTest::mouseClick(&d.Edit(105), Qt::LeftButton);
    QTest::keyClick(&d.Edit(105), Qt::Key_End);
    QTest::keyClick(&d.Edit(105), Qt::Key_Backspace);
    QTest::keyClick(&d.Edit(105), Qt::Key_Backspace);
    QTest::keyClicks(&d.Edit(105), "35");
    QTest::keyClick(QApplication::focusWidget(), GetParam().Key);
  });
  script.Start();
  EXPECT_EQ(dialog.exec(), GetParam().Result);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dialog.Texts()[4], "35");
}

INSTANTIATE_TEST_SUITE_P(Keys, ParametersDialogKeys,
                         ::testing::Values(KeyCase{"Enter", Qt::Key_Return, QDialog::Accepted},
                                           KeyCase{"Escape", Qt::Key_Escape, QDialog::Rejected}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
