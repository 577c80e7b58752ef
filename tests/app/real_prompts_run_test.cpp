// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Run control's questions in the real message boxes and dialogs, answered by keys and
// clicks: the save question of Run with every answer (Yes through the real save dialog),
// the messages of modules that are not ready or held by another program after Run,
// Continue and Pause, the module faults of the tick, and a box opened while the wait for
// a membrane loops. Each case checks what follows the answer: the state, the points, the
// file.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/run_control.h"
#include "app/control_row.h"
#include "app/main_menu.h"
#include "real_prompts_window.h"

namespace {

// ---- The save question of Run, after a run with unsaved points

enum class SaveDialog { None, Name, Cancel };

struct RunQuestionCase {
  const char* Name;
  BoxAnswer Answer;
  SaveDialog Dialog;  // what the user does in the save dialog of a Yes
  bool NewRun;        // a new run starts; otherwise the old points stay, stopped
  friend void PrintTo(const RunQuestionCase& c, std::ostream* os) { *os << c.Name; }
};

class RunQuestion : public RealPromptsTest,
                    public ::testing::WithParamInterface<RunQuestionCase> {};

TEST_P(RunQuestion, IsAnsweredAndTheAnswerTakesEffect) {
  const RunQuestionCase& c = GetParam();
  MakeReal();
  Record(3);
  Answers.ExpectBox(SaveQuestionBox(), c.Answer);
  if (c.Dialog == SaveDialog::Name) Answers.ExpectDialog("Save as", TypeName("first"));
  if (c.Dialog == SaveDialog::Cancel) {
    Answers.ExpectDialog("Save as", PressEscape());
    // Nothing was saved, and the user is told so.
    Answers.ExpectBox(
        OkBox("Kestrom", "The experiment was not saved, so it is kept and nothing else is done."),
        PressKey(Qt::Key_Return));
  }

  SystemKey(Qt::Key_R);

  ASSERT_TRUE(Answers.Finish());
  const bool saved = c.Dialog == SaveDialog::Name;
  EXPECT_EQ(saved, std::filesystem::exists(Dir / "first.frm"));
  if (saved) {
    EXPECT_EQ(3, PointsIn(Dir / "first.frm"));
  }
  if (c.NewRun) {
    EXPECT_EQ(RunStateCode::Recording, RunState());
    EXPECT_EQ("Measuring", Texts().StatusText(901));
    EXPECT_TRUE(Exp().Data.Empty());
    FireTimer();
    EXPECT_EQ(1, Exp().Data.Count());
    EXPECT_EQ("Kestrom", Window->windowTitle().toStdString());
  } else {
    EXPECT_EQ(RunStateCode::Stopped, RunState());
    EXPECT_EQ("", Texts().StatusText(901));
    EXPECT_EQ(3, Exp().Data.Count());
    EXPECT_TRUE(Exp().DataModified);
    EXPECT_FALSE(Timer().isActive());
    EXPECT_FALSE(Control().ModulesClaimed());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RunQuestion,
    ::testing::Values(
        RunQuestionCase{"NoByItsLetter", PressMnemonic("No"), SaveDialog::None, true},
        RunQuestionCase{"NoByAltAndItsLetter", PressAltMnemonic("No"), SaveDialog::None, true},
        RunQuestionCase{"NoByClick", ClickButton("No"), SaveDialog::None, true},
        RunQuestionCase{"CancelByEscape", PressKey(Qt::Key_Escape), SaveDialog::None, false},
        RunQuestionCase{"CancelByClick", ClickButton("Cancel"), SaveDialog::None, false},
        // Return takes the first button, Yes.
        RunQuestionCase{"YesByReturnThenSaved", PressKey(Qt::Key_Return), SaveDialog::Name, true},
        RunQuestionCase{"YesByLetterThenSaved", PressMnemonic("Yes"), SaveDialog::Name, true},
        RunQuestionCase{"YesByClickThenDialogCancelled", ClickButton("Yes"), SaveDialog::Cancel,
                        false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Run from monitoring: the window timer runs while the question is open, and a tick let
// through by the box's own loop does nothing until the answer.
TEST_F(RealPromptsTest, RunFromMonitoringAsksWhileTheTimerRuns) {
  MakeReal();
  Record(2);
  SystemKey(Qt::Key_P);
  ASSERT_EQ(RunStateCode::Monitoring, RunState());
  ASSERT_TRUE(Timer().isActive());
  Answers.ExpectDialog("Kestrom", [this](QWidget& box) {
    FireTimer();
    EXPECT_EQ(2, Exp().Data.Count());
    EXPECT_EQ("   Pause", Texts().StatusText(901));
    TModalAnswerer::Key(box, Qt::Key_N);
  });
  SystemKey(Qt::Key_R);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(RunStateCode::Recording, RunState());
  EXPECT_TRUE(Exp().Data.Empty());
  FireTimer();
  EXPECT_EQ(1, Exp().Data.Count());
}

// ---- Modules that cannot be had

struct UnavailableCase {
  const char* Name;
  const char* Scenario;
  Qt::Key Command;  // R, C or P
  ExpectedBox Box;
  BoxAnswer First;
  BoxAnswer Second;  // the same command again: the window still answers
  friend void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.Name; }
};

class ModulesUnavailable : public RealPromptsTest,
                           public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(ModulesUnavailable, MessageIsAnsweredAndTheRunStaysStopped) {
  const UnavailableCase& c = GetParam();
  MakeReal(*FindSimScenario(c.Scenario));
  for (const BoxAnswer& answer : {c.First, c.Second}) {
    Answers.ExpectBox(c.Box, answer);
    SystemKey(c.Command);
    ASSERT_TRUE(Answers.Finish());
    EXPECT_EQ(RunStateCode::Stopped, RunState());
    EXPECT_EQ("", Texts().StatusText(901));
    EXPECT_FALSE(Timer().isActive());
    EXPECT_FALSE(Control().ModulesClaimed());
    EXPECT_EQ(nullptr, Graph().RunDC());
  }
  EXPECT_EQ((std::vector<std::string>{"Kestrom", "Kestrom"}), Answers.Seen());
}

const ExpectedBox NotReady{"Kestrom", "System not ready", {"OK"}, QMessageBox::Warning};
const ExpectedBox InUse{
    "Kestrom", "Modules are used by other program", {"OK"}, QMessageBox::Critical};

INSTANTIATE_TEST_SUITE_P(
    ScenariosAndCommands, ModulesUnavailable,
    ::testing::Values(UnavailableCase{"NotReadyRun", "not-ready", Qt::Key_R, NotReady,
                                      PressKey(Qt::Key_Return), ClickButton("OK")},
                      UnavailableCase{"NotReadyContinue", "not-ready", Qt::Key_C, NotReady,
                                      PressKey(Qt::Key_Return), PressKey(Qt::Key_Escape)},
                      UnavailableCase{"NotReadyPause", "not-ready", Qt::Key_P, NotReady,
                                      ClickButton("OK"), PressKey(Qt::Key_Space)},
                      UnavailableCase{"BusyRun", "busy", Qt::Key_R, InUse, PressKey(Qt::Key_Return),
                                      PressKey(Qt::Key_Escape)},
                      UnavailableCase{"BusyContinue", "busy", Qt::Key_C, InUse,
                                      PressKey(Qt::Key_Return), ClickButton("OK")},
                      UnavailableCase{"BusyPause", "busy", Qt::Key_P, InUse,
                                      PressKey(Qt::Key_Escape), PressKey(Qt::Key_Return)}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Module faults found by the tick

struct FaultCase {
  const char* Name;
  const char* Scenario;
  std::string_view Text;
  BoxAnswer Answer;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }
};

class TickFault : public RealPromptsTest, public ::testing::WithParamInterface<FaultCase> {};

// The named scenarios with the default options: the membrane forms 5 s after the start,
// the module fails 20 s after it.
TEST_P(TickFault, MessageIsAnsweredAndThePointsStay) {
  const FaultCase& c = GetParam();
  MakeReal(*FindSimScenario(c.Scenario));
  SystemKey(Qt::Key_R);
  ASSERT_EQ(RunStateCode::Recording, RunState());
  Answers.ExpectBox(OkBox("Kestrom", std::string(c.Text)), c.Answer);
  int before = 0;
  for (int i = 0; i < 400 && RunState() == RunStateCode::Recording; ++i) {
    before = Exp().Data.Count();
    FireTimer();
  }
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_GT(before, 140);
  EXPECT_EQ(before, Exp().Data.Count());
  EXPECT_FALSE(Timer().isActive());
  // The window goes on answering: Run asks about the points kept, Cancel keeps them.
  Answers.ExpectBox(SaveQuestionBox(), PressKey(Qt::Key_Escape));
  SystemKey(Qt::Key_R);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_EQ(before, Exp().Data.Count());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TickFault,
                         ::testing::Values(FaultCase{"TimerStops", "timer-stops", TimerFaultText,
                                                     PressKey(Qt::Key_Return)},
                                           FaultCase{"ConverterStops", "converter-stops",
                                                     ConverterFaultText, ClickButton("OK")}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- A box opened while the wait for a membrane loops

struct WaitBoxCase {
  const char* Name;
  BoxAnswer Answer;
  friend void PrintTo(const WaitBoxCase& c, std::ostream* os) { *os << c.Name; }
};

class BoxDuringWait : public RealPromptsTest, public ::testing::WithParamInterface<WaitBoxCase> {};

// The box gets its keys and clicks (its Escape too, which does not end the wait), while
// the window's own keys and buttons stay held off before and after it.
TEST_P(BoxDuringWait, GetsItsInputWhileTheWindowStaysGuarded) {
  SimScenario later = Quiet();
  later.MembraneAppearsMs = 300.0;
  MakeReal(later);
  std::optional<MessageAnswer> answered;
  std::string stateAfterBox;
  Answers.ExpectBox(OkBox("Kestrom", "During the wait"), GetParam().Answer);
  // Runs inside the wait, at its first look at the event queue.
  QTimer::singleShot(0, Window.get(), [&] {
    SystemKey(Qt::Key_P);
    TModalAnswerer::Click(*Controls().Button(203));
    answered = Real.AskMessage(
        Window.get(), MessageBoxRequest{"Kestrom", "During the wait", MessageIcon::Exclamation,
                                        MessageButtons::Ok});
    stateAfterBox = Texts().StatusText(901);
    SystemKey(Qt::Key_C);
    TModalAnswerer::Click(*Controls().Button(201));
  });

  SystemKey(Qt::Key_R);

  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(MessageAnswer::Ok, answered);
  EXPECT_EQ("  Waiting", stateAfterBox);
  // Neither the keys nor the buttons reached a command; the membrane ended the wait.
  EXPECT_EQ(std::vector<int>{201}, Sent);
  EXPECT_EQ(RunStateCode::Recording, RunState());
  EXPECT_EQ("Measuring", Texts().StatusText(901));
  FireTimer();
  EXPECT_EQ(1, Exp().Data.Count());
}

INSTANTIATE_TEST_SUITE_P(Answers, BoxDuringWait,
                         ::testing::Values(WaitBoxCase{"Return", PressKey(Qt::Key_Return)},
                                           WaitBoxCase{"Escape", PressKey(Qt::Key_Escape)},
                                           WaitBoxCase{"Click", ClickButton("OK")}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Escape pressed in the window during the wait still ends it and stops the run, after a
// box in the wait has been answered.
TEST_F(RealPromptsTest, EscapeInTheWindowEndsTheWaitAfterABox) {
  SimScenario later = Quiet();
  later.MembraneAppearsMs = 300.0;
  MakeReal(later);
  Answers.ExpectBox(OkBox("Kestrom", "During the wait"), PressKey(Qt::Key_Return));
  QTimer::singleShot(0, Window.get(), [&] {
    Real.AskMessage(Window.get(), MessageBoxRequest{"Kestrom", "During the wait",
                                                    MessageIcon::Exclamation, MessageButtons::Ok});
    SystemKey(Qt::Key_Escape);
  });
  SystemKey(Qt::Key_R);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(std::vector<int>{201}, Sent);
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_LT(World->MembranePf(), 1.0);  // ended before the membrane came
}

// A fault found while the user has a menu open: the menu closes for the box, whose Return
// chooses no menu item.
TEST_F(RealPromptsTest, FaultBoxWhileAMenuIsOpenGetsTheKeys) {
  MakeReal(*FindSimScenario("converter-stops"));
  SystemKey(Qt::Key_R);
  FireTimers(100);
  SystemKey(Qt::Key_F, Qt::AltModifier);
  ASSERT_NE(nullptr, QApplication::activePopupWidget());
  Answers.ExpectDialog("Kestrom", [](QWidget& box) {
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
    TModalAnswerer::AnswerBox(box, OkBox("Kestrom", std::string(ConverterFaultText)),
                              PressKey(Qt::Key_Return));
  });
  for (int i = 0; i < 400 && RunState() == RunStateCode::Recording; ++i) FireTimer();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(std::vector<int>{201}, Sent);
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_FALSE(Exp().Data.Empty());
}

// A fault found by a tick while the save question of New is open: its box opens over the
// question, and both are answered.
TEST_F(RealPromptsTest, FaultBoxOverTheSaveQuestion) {
  MakeReal(*FindSimScenario("converter-stops"));
  SystemKey(Qt::Key_R);
  FireTimers(100);
  int kept = 0;
  Answers.ExpectDialog("Kestrom", [&](QWidget& question) {
    for (int i = 0; i < 400 && RunState() == RunStateCode::Recording; ++i) FireTimer();
    EXPECT_EQ(RunStateCode::Stopped, RunState());
    kept = Exp().Data.Count();
    TModalAnswerer::AnswerBox(question, SaveQuestionBox(), PressKey(Qt::Key_Escape));
  });
  Answers.ExpectBox(OkBox("Kestrom", std::string(ConverterFaultText)), ClickButton("OK"));
  Menu().Item(101)->trigger();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_GT(kept, 100);
  EXPECT_EQ(kept, Exp().Data.Count());
  EXPECT_TRUE(Exp().DataModified);
}

}  // namespace
