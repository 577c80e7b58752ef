// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The capacitance calibration command (601) through the window on the simulated modules:
// the claim around the dialog in each run state, a zeroing and a range calibration on the
// reference capacitor that make the next recording show its value, OK with and without
// saving "kapmod.cal" into the start-up directory, Cancel after procedures, the Help
// button, the progress line on the screen before a procedure reads, and the whole command
// once with the real dialog and message boxes answered by keys.

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/calibration_commands.h"
#include "app/help_window.h"
#include "calibration/calibration_file.h"
#include "calibration/ui/calibration_dialog.h"
#include "drivers/sim/sim_scenario.h"
#include "prepare_window.h"
#include "records/record_bytes.h"
#include "tests/files/file_test_support.h"
#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

namespace fs = std::filesystem;

void Click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

// Runs the procedure of one mode in the open dialog: the mode's radio button, the real
// capacitance typed for a range, Execute.
void Zero(TCalibrationDialog& d) {
  Click(d.Radio(101));
  Click(d.Button(104));
}
void Range(TCalibrationDialog& d, const char* nanofarads) {
  Click(d.Radio(102));
  Retype(d.Edit(103), nanofarads);
  Click(d.Button(104));
}

class CalibrationCommand : public PrepareWindowTest {
 protected:
  void Calibrate(std::function<void(TCalibrationDialog&)> script) {
    InDialog<TCalibrationDialog>(std::move(script));
    Choose(601);
  }
};

// ---- The claim ----

struct ClaimCase {
  const char* Name;
  const char* Scenario;  // nullptr: the quiet one
  WindowRunState In;
  const char* Message;  // nullptr: the dialog opens
};

class CalibrationClaim : public CalibrationCommand,
                         public ::testing::WithParamInterface<ClaimCase> {};

// Only free modules can be claimed; a run of this program holds them, and it goes on.
TEST_P(CalibrationClaim, DialogOnlyWithTheModulesClaimedAndReleasedAfter) {
  const ClaimCase& c = GetParam();
  MakeSim(c.Scenario ? *FindSimScenario(c.Scenario) : Quiet());
  EnterRunState(c.In);
  const RunStateCode state = RunState();
  const bool claimedBefore = Control().ModulesClaimed();
  if (c.Message) Prompts.MessageAnswers = {MessageAnswer::Ok};
  bool claimedInDialog = false;
  std::string ownerInDialog;
  Prompts.DialogScripts.push_back([&](QDialog& d) {
    claimedInDialog = Control().ModulesClaimed();
    ownerInDialog = World->ConverterOwner();
    Click(*d.findChild<QPushButton*>("2"));
  });
  Choose(601);

  EXPECT_EQ(state, RunState());
  if (c.Message) {
    ASSERT_EQ(1u, Prompts.Messages.size());
    EXPECT_EQ(c.Message, Prompts.Messages[0].Text);
    EXPECT_TRUE(Prompts.DialogTitles.empty());
    EXPECT_EQ(claimedBefore, Control().ModulesClaimed());
    Prompts.DialogScripts.clear();
    return;
  }
  EXPECT_EQ(std::vector<std::string>{"Capacitance calibration"}, Prompts.DialogTitles);
  EXPECT_TRUE(claimedInDialog);
  EXPECT_EQ("Kestrom", ownerInDialog);
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_EQ("", World->ConverterOwner());
  EXPECT_EQ("", World->VoltageOwner());
}

INSTANTIATE_TEST_SUITE_P(
    States, CalibrationClaim,
    ::testing::Values(
        ClaimCase{"Stopped", nullptr, WindowRunState::Stopped, nullptr},
        ClaimCase{"Recording", nullptr, WindowRunState::Recording,
                  "Modules are used by other program"},
        ClaimCase{"Paused", nullptr, WindowRunState::Paused, "Modules are used by other program"},
        ClaimCase{"Monitoring", nullptr, WindowRunState::Monitoring,
                  "Modules are used by other program"},
        ClaimCase{"HeldByAnotherProgram", "busy", WindowRunState::Stopped,
                  "Modules are used by other program"},
        ClaimCase{"ConverterNotReady", "not-ready", WindowRunState::Stopped, "System not ready"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The procedures and the recording after them ----

// The zeroing without the capacitor (stray capacitance only), the range with the 10 nF
// capacitor put back: the next recording of the capacitor shows 10.00 nF. The simulated
// noise (1.2 raw per reading, averaged over some 80 readings a tick) leaves a fraction of
// a picofarad.
TEST_F(CalibrationCommand, ZeroThenRangeOnTheReferenceMakesTheNextRecordingShowIt) {
  MakeSim(*FindSimScenario("reference"));
  const SimScenario& s = World->Scenario();
  Exp().Method.CapMaxText().Set("20 nF");  // two decimals in nanofarads
  Exp().ParseAxes();
  Prompts.MessageAnswers = {MessageAnswer::No};
  Calibrate([this](TCalibrationDialog& d) {
    World->SetReferencePf(std::nullopt);
    Zero(d);
    World->SetReferencePf(10000.0);
    Range(d, "10");
    Click(d.Button(1));
  });
  EXPECT_NEAR(s.StrayPf / s.GainPfPerRaw, Exp().Calibration.ZeroOffsets[0].Get(), 0.2);
  EXPECT_NEAR(s.GainPfPerRaw, Exp().Calibration.Gains[0].Get(), 0.0005);

  Key(Qt::Key_R);
  ASSERT_EQ(5, FireTimers(5));
  EXPECT_NEAR(10000.0, Exp().Data.At(4).Capacitance.Get(), 1.0);
  EXPECT_EQ("10.00 nF", Texts().StatusText(903));
}

// Without the calibration the same capacitor reads as stray plus capacitor in raw units.
TEST_F(CalibrationCommand, WithoutItTheReferenceReadsWrong) {
  MakeSim(*FindSimScenario("reference"));
  Key(Qt::Key_R);
  FireTimers(2);
  EXPECT_GT(Exp().Data.At(1).Capacitance.Get(), 10800.0);
}

TEST_F(CalibrationCommand, CancelAfterProceduresKeepsTheTableInUse) {
  MakeSim(*FindSimScenario("reference"));
  const auto before = RecordBytes(Exp().Calibration);
  Calibrate([](TCalibrationDialog& d) {
    Zero(d);
    Range(d, "10");
    ASSERT_NE("1.000000", d.Edit(109).text().toStdString());
    Click(d.Button(2));
  });
  EXPECT_EQ(before, RecordBytes(Exp().Calibration));
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_FALSE(fs::exists(Dir / "kapmod.cal"));
}

// ---- OK and the calibration file ----

enum class Save { No, Yes, YesFails };

struct SaveCase {
  const char* Name;
  Save Answer;
};

class CalibrationSave : public CalibrationCommand, public ::testing::WithParamInterface<SaveCase> {
 protected:
  void SetUp() override {
    CalibrationCommand::SetUp();
    Original = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(Original);
    CalibrationCommand::TearDown();
  }
  fs::path Original;
};

// The table is used from now on whatever the answer; Yes writes the 192 bytes into the
// start-up directory, not into the current one, which the command leaves alone.
TEST_P(CalibrationSave, TableUsedAndWrittenOnlyOnYes) {
  const SaveCase& c = GetParam();
  MakeSim();
  const fs::path elsewhere = Dir / "elsewhere";
  fs::create_directory(elsewhere);
  fs::current_path(elsewhere);
  if (c.Answer == Save::YesFails) fs::create_directory(Dir / "kapmod.cal");
  Prompts.MessageAnswers = {c.Answer == Save::No ? MessageAnswer::No : MessageAnswer::Yes};
  if (c.Answer == Save::YesFails) Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  Calibrate([](TCalibrationDialog& d) {
    Retype(d.Edit(108), "12.5");
    Retype(d.Edit(109), "0.875");
    Click(d.Button(1));
  });

  EXPECT_EQ(12.5, Exp().Calibration.ZeroOffsets[0].Get());
  EXPECT_EQ(0.875, Exp().Calibration.Gains[0].Get());
  EXPECT_EQ(elsewhere, fs::current_path());
  EXPECT_FALSE(fs::exists(elsewhere / "kapmod.cal"));
  ASSERT_FALSE(Prompts.Messages.empty());
  EXPECT_EQ("Save the calibration file KAPMOD.CAL?", Prompts.Messages[0].Text);
  switch (c.Answer) {
    case Save::No:
      EXPECT_EQ(1u, Prompts.Messages.size());
      EXPECT_FALSE(fs::exists(Dir / "kapmod.cal"));
      break;
    case Save::Yes: {
      EXPECT_EQ(1u, Prompts.Messages.size());
      const auto bytes = RecordBytes(Exp().Calibration);
      EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                filetest::ReadAll(Dir / "kapmod.cal"));
      break;
    }
    case Save::YesFails:
      ASSERT_EQ(2u, Prompts.Messages.size());
      EXPECT_NE(std::string::npos, Prompts.Messages[1].Text.find("kapmod.cal"));
      EXPECT_TRUE(fs::is_directory(Dir / "kapmod.cal"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CalibrationSave,
                         ::testing::Values(SaveCase{"No", Save::No}, SaveCase{"Yes", Save::Yes},
                                           SaveCase{"YesButTheWriteFails", Save::YesFails}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The table written is the one the next start reads.
TEST_F(CalibrationCommand, SavedTableIsReadAtTheNextStart) {
  MakeSim();
  Prompts.MessageAnswers = {MessageAnswer::Yes};
  Calibrate([](TCalibrationDialog& d) {
    Zero(d);
    Click(d.Button(1));
  });
  const CalibrationTable used = Exp().Calibration;
  Window.reset();
  MakeSim();
  EXPECT_EQ(RecordBytes(used), RecordBytes(Exp().Calibration));
}

// ---- Help, progress, repaint ----

TEST_F(CalibrationCommand, HelpOpensTheCalibrationPageAndTheDialogStaysOpen) {
  MakeSim();
  delete ExistingHelpWindow();
  const std::uint64_t readings = World->ReadingCount();
  bool openAfterHelp = false;
  std::string page;
  Calibrate([&openAfterHelp, &page](TCalibrationDialog& d) {
    Click(d.Button(105));
    openAfterHelp = d.isVisible();
    if (THelpWindow* help = ExistingHelpWindow(); help && help->isVisible()) {
      page = help->Browser().source().toString().toStdString();
    }
    Click(d.Button(2));
  });
  EXPECT_TRUE(openAfterHelp);
  EXPECT_EQ(page, "qrc:/help/calibration.html");
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(readings, World->ReadingCount());
  delete ExistingHelpWindow();
}

// Records the progress line each time it is painted, with the converter's reading count and
// the time then.
class ProgressWatch : public QObject {
 public:
  ProgressWatch(QLabel& label, TSimWorld& world, TVirtualTime& time)
      : Label(label), World(world), Time(time) {
    label.installEventFilter(this);
  }
  struct Paint {
    std::string Text;
    std::uint64_t Readings;
    std::int64_t Us;
  };
  std::vector<Paint> Painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      Painted.push_back({Label.text().toStdString(), World.ReadingCount(), Time.Micros()});
    }
    return false;
  }

 private:
  QLabel& Label;
  TSimWorld& World;
  TVirtualTime& Time;
};

struct ProgressCase {
  const char* Name;
  bool Range;
  const char* Text;
};

class CalibrationProgress : public CalibrationCommand,
                            public ::testing::WithParamInterface<ProgressCase> {};

// The procedure blocks the program: its text is on the screen before the first reading and
// before any time passes, and cleared after the last reading.
TEST_P(CalibrationProgress, PaintedBeforeTheProcedureReads) {
  const ProgressCase& c = GetParam();
  MakeSim(*FindSimScenario("reference"));
  std::vector<ProgressWatch::Paint> painted;
  std::uint64_t readingsAtClick = 0;
  std::int64_t usAtClick = 0;
  Calibrate([&](TCalibrationDialog& d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ProgressWatch watch(d.Label(107), *World, *Time);
    readingsAtClick = World->ReadingCount();
    usAtClick = NowUs();
    c.Range ? Range(d, "10") : Zero(d);
    painted = watch.Painted;
    Click(d.Button(2));
  });
  ASSERT_GE(painted.size(), 2u);
  EXPECT_EQ(c.Text, painted.front().Text);
  EXPECT_EQ(readingsAtClick, painted.front().Readings);
  EXPECT_EQ(usAtClick, painted.front().Us);
  EXPECT_EQ("", painted.back().Text);
  EXPECT_EQ(readingsAtClick + 1000, painted.back().Readings);
}

INSTANTIATE_TEST_SUITE_P(Modes, CalibrationProgress,
                         ::testing::Values(ProgressCase{"Zero", false, "Zeroing ..."},
                                           ProgressCase{"Range", true, "Calibration"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CalibrationCommand, GraphRepaintedAfterTheDialog) {
  MakeSim();
  const QImage clean = Graph().BackBuffer().copy();
  Smudge();
  Calibrate([](TCalibrationDialog& d) { Click(d.Button(2)); });
  EXPECT_FALSE(Smudged(clean));
}

// ---- The real dialog and boxes, by keys ----

TEST_F(CalibrationCommand, RealDialogAndBoxesAnsweredByKeys) {
  TQtPrompts real;
  MakeSim(Quiet(), &real);
  std::vector<std::string> boxes;
  const auto answer = [&boxes](Qt::Key key) {
    return [&boxes, key](QMessageBox& box) {
      boxes.push_back(box.text().toStdString());
      QTest::keyClick(&box, key);
    };
  };
  TModalScript script;
  script
      .Then<TCalibrationDialog>([](TCalibrationDialog& d) {
        // Enter is Execute, in Zero mode; then the Help button opens the calibration page
        // beside the dialog, and OK.
        QTest::keyClick(&d.Edit(103), Qt::Key_Return);
        Click(d.Button(105));
        THelpWindow* help = ExistingHelpWindow();
        EXPECT_TRUE(help && help->isVisible() &&
                    help->Browser().source().toString() == "qrc:/help/calibration.html");
        Click(d.Button(1));
      })
      .Then<QMessageBox>(answer(Qt::Key_N));
  script.Start();
  Choose(601);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ((std::vector<std::string>{"Save the calibration file KAPMOD.CAL?"}), boxes);
  delete ExistingHelpWindow();
  // Every quiet reading is 1000 raw, the zero reading 37.25.
  EXPECT_EQ(962.75, Exp().Calibration.ZeroOffsets[0].Get());
  EXPECT_FALSE(fs::exists(Dir / "kapmod.cal"));
  EXPECT_FALSE(Control().ModulesClaimed());
}

}  // namespace
