// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The measuring parameters (205) and description (206) commands through the window: what OK
// writes into the method and options, the messages of the invalid groups, the menu checks,
// the averaging time and the timer of a running measurement, the converter switched by the
// next tick, the texts in the next saved file, and each dialog once in its own modal loop
// answered by real keys while the sampling ticks go on.

#include <QMessageBox>
#include <QPushButton>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/ui/description_dialog.h"
#include "acquisition/ui/measuring_parameters_dialog.h"
#include "drivers/sim/sim_scenario.h"
#include "prepare_window.h"
#include "records/record_bytes.h"
#include "tests/files/file_test_support.h"
#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> TextsOf(const std::vector<MessageBoxRequest>& messages) {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& m : messages) texts.push_back(m.Text);
  return texts;
}

class MeasureCommands : public PrepareWindowTest {
 protected:
  void SetUp() override {
    PrepareWindowTest::SetUp();
    MakeSim();
  }

  // Opens the parameters dialog by its menu item, types `fields` (id, text) over what it
  // shows and presses OK. Every message box it causes is answered with OK.
  void Parameters(const std::vector<std::pair<int, std::string>>& fields, int messages = 0) {
    for (int i = 0; i < messages; ++i) Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
    InDialog<TMeasuringParametersDialog>([fields](TMeasuringParametersDialog& d) {
      for (const auto& [id, text] : fields) Retype(d.Edit(id), text);
      QTest::mouseClick(&d.Button(1), Qt::LeftButton);
    });
    Choose(205);
  }
};

// ---- One field, typed and applied ----

struct FieldCase {
  const char* Name;
  int Field;
  const char* Text;
  std::vector<std::string> Messages;
  double (*Value)(const Experiment&);
  double Expected;  // afterwards
};

double PeriodOf(const Experiment& e) { return e.Method.Period.Get(); }
double DampingOf(const Experiment& e) { return e.Method.Damping.Get(); }
double VesselOf(const Experiment& e) { return e.Options.VesselCapacitance.Get(); }

class ParameterField : public MeasureCommands, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ParameterField, AppliedOrRefusedWithItsMessage) {
  const FieldCase& c = GetParam();
  Parameters({{c.Field, c.Text}}, static_cast<int>(c.Messages.size()));
  EXPECT_EQ(c.Messages, TextsOf(Prompts.Messages));
  for (const MessageBoxRequest& m : Prompts.Messages) EXPECT_EQ("Kestrom", m.Caption);
  EXPECT_EQ(c.Expected, c.Value(Exp()));
}

const std::vector<std::string> None;
const std::vector<std::string> PeriodRefused{"Invalid value of period"};
const std::vector<std::string> DampingRefused{"Invalid value of damping"};

INSTANTIATE_TEST_SUITE_P(
    Fields, ParameterField,
    ::testing::Values(
        // Accepted from 0.05, stored at least 0.055.
        FieldCase{"PeriodShortestRaised", 106, "0.05", None, PeriodOf, RoundReal6(0.055)},
        FieldCase{"PeriodHalfSecond", 106, "0.5", None, PeriodOf, 0.5},
        FieldCase{"PeriodTooShort", 106, "0.04", PeriodRefused, PeriodOf, RoundReal6(0.1)},
        FieldCase{"PeriodTooLong", 106, "101", PeriodRefused, PeriodOf, RoundReal6(0.1)},
        // Rounded to the nearest whole percent, ties to even.
        FieldCase{"DampingTieDown", 105, "20.5", None, DampingOf, 20},
        FieldCase{"DampingTieUp", 105, "21.5", None, DampingOf, 22},
        FieldCase{"DampingNegative", 105, "-1", DampingRefused, DampingOf, 20},
        // Any number; anything else dropped without a message.
        FieldCase{"VesselNegative", 108, "-2.5", None, VesselOf, -2.5},
        FieldCase{"VesselNoNumber", 108, "2 pF", None, VesselOf, 0.0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The stored 0.055 is shown as 0.1, so the next OK sets 0.1.
TEST_F(MeasureCommands, RaisedPeriodShowsAsOneTenthAndTheNextOkStoresIt) {
  Parameters({{106, "0.05"}});
  std::string shown;
  InDialog<TMeasuringParametersDialog>([&shown](TMeasuringParametersDialog& d) {
    shown = d.Edit(106).text().toStdString();
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(205);
  EXPECT_EQ("0.1", shown);
  EXPECT_EQ(RoundReal6(0.1), Exp().Method.Period.Get());
}

TEST_F(MeasureCommands, BothAxesInvalidGiveTimeThenCapacitanceAndTheRestIsApplied) {
  const AxisTexts timeTexts = Exp().Method.TimeTexts;
  const AxisTexts capTexts = Exp().Method.CapTexts;
  const AxisRange timeAxis = Exp().TimeAxis;
  // The upper time text needs a unit.
  Parameters({{101, "0"}, {102, "100"}, {103, "1 nF"}, {104, "big"}, {105, "50"}, {106, "2"}}, 2);
  EXPECT_EQ(
      (std::vector<std::string>{"Invalid value of time axis", "Invalid value of capacitance axis"}),
      TextsOf(Prompts.Messages));
  EXPECT_EQ(RecordBytes(timeTexts), RecordBytes(Exp().Method.TimeTexts));
  EXPECT_EQ(RecordBytes(capTexts), RecordBytes(Exp().Method.CapTexts));
  EXPECT_EQ(timeAxis.High, Exp().TimeAxis.High);
  EXPECT_EQ(50, Exp().Method.Damping.Get());
  EXPECT_EQ(2.0, Exp().Method.Period.Get());
}

TEST_F(MeasureCommands, ValidAxesReachTheRangesTheGraphUses) {
  Parameters({{101, "1 min"}, {102, "2 h"}, {103, "-1 nF"}, {104, "20 nF"}});
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ("2 h", Exp().Method.TimeMaxText().Get());
  EXPECT_EQ(60.0, Exp().TimeAxis.Low);
  EXPECT_EQ(7200.0, Exp().TimeAxis.High);
  EXPECT_EQ(-1000.0, Exp().CapacitanceAxis.Low);
  EXPECT_EQ(20000.0, Exp().CapacitanceAxis.High);
}

// ---- Switches and their check marks ----

struct SwitchCase {
  const char* Name;
  int Field;
  const char* Text;
  int Item;
  std::uint8_t OptionsRecord::*Flag;
  bool On;
};

class ParameterSwitch : public MeasureCommands, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ParameterSwitch, OnlyExactlyYesIsOn) {
  const SwitchCase& c = GetParam();
  // Set first to the other state, so that the dialog has to change it.
  Exp().Options.*c.Flag = c.On ? 0 : 1;
  Menu().SetChecked(c.Item, !c.On);
  Parameters({{c.Field, c.Text}});
  EXPECT_EQ(c.On ? 1 : 0, Exp().Options.*c.Flag);
  EXPECT_EQ(c.On, Menu().IsChecked(c.Item));
  EXPECT_TRUE(Prompts.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParameterSwitch,
    ::testing::Values(
        SwitchCase{"WaitingCapitalYes", 109, "Yes", 404, &OptionsRecord::WaitForMembrane, false},
        SwitchCase{"WaitingOne", 109, "1", 404, &OptionsRecord::WaitForMembrane, false},
        SwitchCase{"BreakYes", 110, "yes", 405, &OptionsRecord::StopOnBreak, true},
        SwitchCase{"BeginBeepUpperCase", 111, "YES", 406, &OptionsRecord::BeginBeep, false},
        SwitchCase{"EndBeepYes", 112, "yes", 407, &OptionsRecord::EndBeep, true},
        SwitchCase{"MaxTimeTrailingSpace", 113, "yes ", 408, &OptionsRecord::StopAtMaxTime, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Electrodes ----

TEST_F(MeasureCommands, ElectrodeCheckMovesAndTheNextTickSwitchesTheConverter) {
  Key(Qt::Key_R);
  ASSERT_EQ(2, World->Electrodes());
  Parameters({{107, "4"}});
  EXPECT_EQ(4, Exp().Options.Electrodes);
  EXPECT_FALSE(Menu().IsChecked(401));
  EXPECT_TRUE(Menu().IsChecked(403));
  EXPECT_EQ(2, World->Electrodes());  // not yet
  FireTimer();
  EXPECT_EQ(4, World->Electrodes());
}

class MissingConfiguration : public PrepareWindowTest {};

TEST_F(MissingConfiguration, ElectrodeThreeRefusedAndTheCheckStays) {
  MakeSim(*FindSimScenario("no-3-electrodes"));
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  InDialog<TMeasuringParametersDialog>([](TMeasuringParametersDialog& d) {
    Retype(d.Edit(107), "3");
    Retype(d.Edit(105), "40");
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(205);
  EXPECT_EQ(std::vector<std::string>{"Invalid electrode number"}, TextsOf(Prompts.Messages));
  EXPECT_EQ(2, Exp().Options.Electrodes);
  EXPECT_TRUE(Menu().IsChecked(401));
  EXPECT_FALSE(Menu().IsChecked(402));
  EXPECT_EQ(40, Exp().Method.Damping.Get());
}

// ---- Run control ----

// Damping 50 after the period was set to 2 s: 400 ms. The same OK sets the period to 10 s;
// the averaging time follows it only at the next resume (capped at 2000 ms).
TEST_F(MeasureCommands, AveragingTimeFromThePeriodInForceBefore) {
  Key(Qt::Key_R);
  Parameters({{106, "2"}});
  ASSERT_EQ(8, Control().AveragingTime());  // damping 20 unchanged, period 0.1 before
  Parameters({{105, "50"}, {106, "10"}});
  EXPECT_EQ(400, Control().AveragingTime());
  EXPECT_EQ(10000, Timer().interval());
  Key(Qt::Key_P);
  Key(Qt::Key_C);
  EXPECT_EQ(2000, Control().AveragingTime());
}

class ParameterTimer : public MeasureCommands, public ::testing::WithParamInterface<TimerCase> {};

// While the dialog is open the ticks go on at the old period; OK restarts the timer at the
// new one only while recording.
TEST_P(ParameterTimer, TicksGoOnWhileOpenAndOkRestartsOnlyARecording) {
  const TimerCase& c = GetParam();
  EnterRunState(c.In);
  const bool recording = c.In == WindowRunState::Recording;
  const int before = Exp().Data.Count();
  InDialog<TMeasuringParametersDialog>([&](TMeasuringParametersDialog& d) {
    if (c.In != WindowRunState::Stopped) {
      EXPECT_EQ(3, FireTimers(3));
      EXPECT_EQ(recording ? before + 3 : before, Exp().Data.Count());
    }
    Retype(d.Edit(106), "0.5");
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(205);
  EXPECT_EQ(0.5, Exp().Method.Period.Get());
  EXPECT_EQ(c.Interval != 0, Timer().isActive());
  if (c.Interval != 0) {
    EXPECT_EQ(c.Interval, Timer().interval());
  }
}

INSTANTIATE_TEST_SUITE_P(States, ParameterTimer,
                         ::testing::Values(TimerCase{"Stopped", WindowRunState::Stopped, 0},
                                           TimerCase{"Recording", WindowRunState::Recording, 500},
                                           TimerCase{"Paused", WindowRunState::Paused, 300},
                                           TimerCase{"Monitoring", WindowRunState::Monitoring,
                                                     300}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A tick during the dialog that ends the run: OK then finds it stopped and starts no timer.
TEST_F(MeasureCommands, RunEndedWhileOpenIsNotRestarted) {
  Exp().Options.StopOnBreak = 1;
  Key(Qt::Key_R);
  InDialog<TMeasuringParametersDialog>([this](TMeasuringParametersDialog& d) {
    World->ForceReading(50);  // the membrane breaks
    FireTimer();
    ASSERT_EQ(RunStateCode::Stopped, RunState());
    World->ForceReading(std::nullopt);
    Retype(d.Edit(106), "0.5");
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(205);
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ(0.5, Exp().Method.Period.Get());
}

TEST_F(MeasureCommands, ParametersChangeNeitherTheStoredMethodsNorTheDataFlag) {
  const auto stored = RecordBytes(Config());
  Parameters({{105, "70"}, {106, "3"}, {109, "no"}});
  EXPECT_EQ(stored, RecordBytes(Config()));
  EXPECT_FALSE(Exp().DataModified);
}

// ---- Repaint ----

struct RepaintCase {
  const char* Name;
  int Command;
  bool Ok;
  bool Repainted;
};

class MeasureRepaint : public MeasureCommands, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(MeasureRepaint, AfterOkAndAfterTheDescriptionsCancel) {
  const RepaintCase& c = GetParam();
  const QImage clean = Graph().BackBuffer().copy();
  Smudge();
  ASSERT_TRUE(Smudged(clean));
  Prompts.DialogScripts.push_back([&c](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>(c.Ok ? "1" : "2"), Qt::LeftButton);
  });
  Choose(c.Command);
  EXPECT_EQ(!c.Repainted, Smudged(clean));
}

INSTANTIATE_TEST_SUITE_P(Commands, MeasureRepaint,
                         ::testing::Values(RepaintCase{"ParametersOk", 205, true, true},
                                           RepaintCase{"ParametersCancel", 205, false, false},
                                           RepaintCase{"DescriptionOk", 206, true, true},
                                           RepaintCase{"DescriptionCancel", 206, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Description ----

TEST_F(MeasureCommands, ParametersCancelChangesNothing) {
  const auto method = RecordBytes(Exp().Method);
  const auto options = RecordBytes(Exp().Options);
  InDialog<TMeasuringParametersDialog>([](TMeasuringParametersDialog& d) {
    Retype(d.Edit(105), "90");
    Retype(d.Edit(109), "no");
    QTest::mouseClick(&d.Button(2), Qt::LeftButton);
  });
  Choose(205);
  EXPECT_EQ(method, RecordBytes(Exp().Method));
  EXPECT_EQ(options, RecordBytes(Exp().Options));
  EXPECT_TRUE(Menu().IsChecked(404));
}

TEST_F(MeasureCommands, DescriptionNameOfSeventyCharactersKeepsSixtyThree) {
  const std::string name = std::string(60, 'n') + "0123456789";
  InDialog<TDescriptionDialog>([&name](TDescriptionDialog& d) {
    d.Edit(103).setText(QString::fromLatin1(name.c_str()));
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(206);
  EXPECT_EQ(name.substr(0, 63), Exp().Method.NameText.Get());
}

TEST_F(MeasureCommands, DescriptionCancelWritesNothing) {
  const auto method = RecordBytes(Exp().Method);
  InDialog<TDescriptionDialog>([](TDescriptionDialog& d) {
    Retype(d.Edit(104), "Somebody");
    Retype(d.Edit(110), "last line");
    QTest::mouseClick(&d.Button(2), Qt::LeftButton);
  });
  Choose(206);
  EXPECT_EQ(method, RecordBytes(Exp().Method));
}

// The 64-byte text at `offset` of the method item's record in an experiment file: the
// characters up to the first NUL.
std::string MethodText(const std::vector<std::uint8_t>& file, std::size_t offset) {
  const std::size_t record = file.size() - 732;
  std::string text;
  for (std::size_t i = 0; i < 64 && file[record + offset + i] != 0; ++i) {
    text.push_back(static_cast<char>(file[record + offset + i]));
  }
  return text;
}

// Recorded, described afterwards, saved: the file carries the texts typed, and the
// description alone did not make the data unsaved.
TEST_F(MeasureCommands, DescriptionTextsReachTheNextSave) {
  Key(Qt::Key_R);
  FireTimers(4);
  Key(Qt::Key_S);
  Prompts.FileAnswers.push_back(FileDialogAnswer{Dir / "run.frm", 1});
  Choose(103);
  ASSERT_FALSE(Exp().DataModified);
  InDialog<TDescriptionDialog>([](TDescriptionDialog& d) {
    Retype(d.Edit(103), "Bilayer 7");
    Retype(d.Edit(104), "J. Novak");
    Retype(d.Edit(105), "DPhPC in decane");
    Retype(d.Edit(110), "sixth line");
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(206);
  EXPECT_FALSE(Exp().DataModified);
  Choose(103);  // Save, to the same file
  const std::vector<std::uint8_t> file = filetest::ReadAll(Dir / "run.frm");
  ASSERT_EQ(742u + 14u * 4u, file.size());
  EXPECT_EQ(631, file[file.size() - 734] | file[file.size() - 733] << 8);  // the method item
  EXPECT_FALSE(Exp().Method.DateText.Get().empty());
  EXPECT_EQ(Exp().Method.DateText.Get(), MethodText(file, 0));
  EXPECT_EQ("Bilayer 7", MethodText(file, 128));
  EXPECT_EQ("J. Novak", MethodText(file, 192));
  EXPECT_EQ("DPhPC in decane", MethodText(file, 256));
  EXPECT_EQ("sixth line", MethodText(file, 256 + 5 * 64));
}

// ---- The real dialogs, by keys, in their own modal loops ----

class RealMeasureDialogs : public PrepareWindowTest {
 protected:
  void SetUp() override {
    PrepareWindowTest::SetUp();
    MakeSim(Quiet(), &Real);
  }
  TQtPrompts Real;
};

// Key M during a recording: the timer's messages, delivered inside the dialog's own modal
// loop, record points while it is open; the period typed, Enter, and the timer runs at the
// new period.
TEST_F(RealMeasureDialogs, ParametersByKeysWhileRecording) {
  SystemKey(Qt::Key_R);
  ASSERT_EQ(RunStateCode::Recording, RunState());
  int recordedWhileOpen = 0;
  TModalScript script;
  script.Then<TMeasuringParametersDialog>([&](TMeasuringParametersDialog& d) {
    const int before = Exp().Data.Count();
    FireTimers(2);
    recordedWhileOpen = Exp().Data.Count() - before;
    QTest::mouseClick(&d.Edit(106), Qt::LeftButton);
    QTest::keyClick(&d.Edit(106), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&d.Edit(106), "0.5");
    QTest::keyClick(&d.Edit(106), Qt::Key_Return);
  });
  script.Start();
  SystemKey(Qt::Key_M);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(2, recordedWhileOpen);
  EXPECT_EQ(0.5, Exp().Method.Period.Get());
  EXPECT_EQ(500, Timer().interval());
  EXPECT_TRUE(Timer().isActive());
}

// Both axes invalid: the two real message boxes, in order, each closed by Enter.
TEST_F(RealMeasureDialogs, ParametersMessagesAsRealBoxes) {
  std::vector<std::string> boxes;
  const auto answer = [&boxes](QMessageBox& box) {
    boxes.push_back(box.text().toStdString());
    QTest::keyClick(&box, Qt::Key_Return);
  };
  TModalScript script;
  script
      .Then<TMeasuringParametersDialog>([](TMeasuringParametersDialog& d) {
        QTest::keyClick(&d.Edit(102), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&d.Edit(102), "100");
        QTest::keyClick(&d.Edit(104), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&d.Edit(104), "x");
        QTest::keyClick(&d.Edit(104), Qt::Key_Return);
      })
      .Then<QMessageBox>(answer)
      .Then<QMessageBox>(answer);
  script.Start();
  SystemKey(Qt::Key_M);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(
      (std::vector<std::string>{"Invalid value of time axis", "Invalid value of capacitance axis"}),
      boxes);
}

TEST_F(RealMeasureDialogs, DescriptionByKeys) {
  TModalScript script;
  script.Then<TDescriptionDialog>([](TDescriptionDialog& d) {
    QTest::mouseClick(&d.Edit(103), Qt::LeftButton);
    QTest::keyClicks(&d.Edit(103), "Membrane 12");
    QTest::keyClick(&d.Edit(103), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Operator A");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  script.Start();
  SystemKey(Qt::Key_D);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ("Membrane 12", Exp().Method.NameText.Get());
  EXPECT_EQ("Operator A", Exp().Method.OperatorText.Get());
}

}  // namespace
