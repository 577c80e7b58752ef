// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Run control through the window on the simulated modules: every state with every run
// key, the window timer that exists exactly while a run is not stopped, the save question
// cancelled in Run, modules that are not ready or held by another program, and the date
// and time stamps.

#include <string>
#include <vector>

#include "app/main_window.h"
#include "run_sim_window.h"

namespace {

enum class From { Stopped, Recording, Paused, Monitoring };

constexpr RunStateCode Recording = RunStateCode::Recording;
constexpr RunStateCode Paused = RunStateCode::Paused;
constexpr RunStateCode Stopped = RunStateCode::Stopped;
constexpr RunStateCode Monitoring = RunStateCode::Monitoring;

struct TransitionCase {
  const char* Name;
  From Start;
  Qt::Key Key;
  RunStateCode State;  // afterwards
  int Interval;        // window timer in ms; 0: no timer
  const char* Shown;   // status field 901
};

class StateTable : public SimWindowTest, public ::testing::WithParamInterface<TransitionCase> {
 protected:
  // Reaches the state through the keys, with one point recorded when the state has been
  // recording.
  void Reach(From start) {
    switch (start) {
      case From::Stopped:
        return;
      case From::Recording:
        Key(Qt::Key_R);
        FireTimer();
        return;
      case From::Paused:
        Key(Qt::Key_R);
        FireTimer();
        Key(Qt::Key_P);
        return;
      case From::Monitoring:
        Key(Qt::Key_P);
        return;
    }
  }
};

TEST_P(StateTable, KeyMovesToItsStateWithItsTimer) {
  const TransitionCase& c = GetParam();
  MakeSim();
  Reach(c.Start);

  Key(c.Key);

  EXPECT_EQ(c.State, RunState());
  EXPECT_EQ(c.Shown, Texts().StatusText(901));
  EXPECT_EQ(c.Interval != 0, Timer().isActive());
  if (c.Interval != 0) {
    EXPECT_EQ(c.Interval, Timer().interval());
  }
  // The modules are held, and the timer runs, exactly while the run is not stopped.
  const bool stopped = c.State == RunStateCode::Stopped;
  EXPECT_EQ(!stopped, Control().ModulesClaimed());
  EXPECT_EQ(stopped ? "" : "Kestrom", World->ConverterOwner());
  EXPECT_EQ(stopped ? "" : "Kestrom", World->VoltageOwner());
  // The live canvas is held from Run or Continue until Stop; monitoring draws nothing.
  EXPECT_EQ(c.State == RunStateCode::Recording || c.State == RunStateCode::Paused,
            Graph().RunDC() != nullptr);
  EXPECT_TRUE(Prompts.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryStateAndKey, StateTable,
    ::testing::Values(
        TransitionCase{"StoppedRun", From::Stopped, Qt::Key_R, Recording, 100, "Measuring"},
        TransitionCase{"StoppedPause", From::Stopped, Qt::Key_P, Monitoring, 300, "   Pause"},
        TransitionCase{"StoppedStop", From::Stopped, Qt::Key_S, Stopped, 0, ""},
        TransitionCase{"StoppedContinue", From::Stopped, Qt::Key_C, Recording, 100, "Measuring"},
        TransitionCase{"RecordingRun", From::Recording, Qt::Key_R, Recording, 100, "Measuring"},
        TransitionCase{"RecordingPause", From::Recording, Qt::Key_P, Paused, 300, "   Pause"},
        TransitionCase{"RecordingStop", From::Recording, Qt::Key_S, Stopped, 0, ""},
        TransitionCase{"RecordingContinue", From::Recording, Qt::Key_C, Recording, 100,
                       "Measuring"},
        TransitionCase{"PausedRun", From::Paused, Qt::Key_R, Recording, 100, "Measuring"},
        TransitionCase{"PausedPause", From::Paused, Qt::Key_P, Paused, 300, "   Pause"},
        TransitionCase{"PausedStop", From::Paused, Qt::Key_S, Stopped, 0, ""},
        TransitionCase{"PausedEscape", From::Paused, Qt::Key_Escape, Stopped, 0, ""},
        TransitionCase{"PausedContinue", From::Paused, Qt::Key_C, Recording, 100, "Measuring"},
        TransitionCase{"MonitoringRun", From::Monitoring, Qt::Key_R, Recording, 100, "Measuring"},
        TransitionCase{"MonitoringPause", From::Monitoring, Qt::Key_P, Monitoring, 300, "   Pause"},
        TransitionCase{"MonitoringStop", From::Monitoring, Qt::Key_S, Stopped, 0, ""},
        TransitionCase{"MonitoringContinue", From::Monitoring, Qt::Key_C, Recording, 100,
                       "Measuring"}),
    [](const auto& info) { return std::string(info.param.Name); });

// What each key did to the points: ignored commands and Resume keep them, a new run
// clears them, Continue keeps them and adds to them.
TEST_F(SimWindowTest, RunIgnoredWhileRecordingResumedFromPauseNewFromMonitoring) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  Key(Qt::Key_R);
  EXPECT_EQ(3, Exp().Data.Count());
  Key(Qt::Key_P);
  Key(Qt::Key_R);  // resumes: no question, no new run
  EXPECT_EQ(3, Exp().Data.Count());
  FireTimer();
  EXPECT_EQ(4, Exp().Data.Count());
  Key(Qt::Key_S);

  // Monitoring over unsaved points: Run asks the question and starts afresh without
  // claiming the modules again.
  Key(Qt::Key_P);
  ASSERT_EQ(RunStateCode::Monitoring, RunState());
  Prompts.MessageAnswers = {MessageAnswer::No};
  Key(Qt::Key_R);
  ASSERT_EQ(1u, Prompts.Messages.size());
  EXPECT_EQ("Data not saved. Save the file?", Prompts.Messages[0].Text);
  EXPECT_EQ(RunStateCode::Recording, RunState());
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_EQ("Kestrom", World->ConverterOwner());
}

struct CancelCase {
  const char* Name;
  bool Monitoring;
};

class SaveQuestionCancelled : public SimWindowTest,
                              public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SaveQuestionCancelled, RunStopsAndTheDataStays) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(2);
  Key(Qt::Key_S);
  if (GetParam().Monitoring) Key(Qt::Key_P);
  ASSERT_TRUE(Exp().DataModified);
  const std::string timeText = Exp().Method.TimeText.Get();
  Prompts.MessageAnswers = {MessageAnswer::Cancel};

  Key(Qt::Key_R);

  ASSERT_EQ(1u, Prompts.Messages.size());
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ(2, Exp().Data.Count());
  EXPECT_TRUE(Exp().DataModified);
  EXPECT_EQ(timeText, Exp().Method.TimeText.Get());
  // From monitoring the Stop releases the modules.
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_EQ("", World->ConverterOwner());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveQuestionCancelled,
                         ::testing::Values(CancelCase{"FromStopped", false},
                                           CancelCase{"FromMonitoring", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct UnavailableCase {
  const char* Name;
  const char* Scenario;
  Qt::Key Key;
  const char* Text;
  MessageIcon Icon;
};

class ModulesUnavailable : public SimWindowTest,
                           public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(ModulesUnavailable, MessageAndTheRunStaysStopped) {
  const UnavailableCase& c = GetParam();
  MakeSim(*FindSimScenario(c.Scenario));
  Exp().Data.Add(TDataPoint(1.0, 100.0));
  Exp().Method.TimeText.Set("9:00:00");
  Prompts.MessageAnswers = {MessageAnswer::Ok};

  Key(c.Key);

  ASSERT_EQ(1u, Prompts.Messages.size());
  EXPECT_EQ(c.Text, Prompts.Messages[0].Text);
  EXPECT_EQ("Kestrom", Prompts.Messages[0].Caption);
  EXPECT_EQ(c.Icon, Prompts.Messages[0].Icon);
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ(nullptr, Graph().RunDC());
  EXPECT_EQ("", Texts().StatusText(901));
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_EQ(1, Exp().Data.Count());
  EXPECT_EQ("9:00:00", Exp().Method.TimeText.Get());
  EXPECT_FALSE(World->Prepared());
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ModulesUnavailable,
    ::testing::Values(UnavailableCase{"NotReadyRun", "not-ready", Qt::Key_R, "System not ready",
                                      MessageIcon::Exclamation},
                      UnavailableCase{"NotReadyPause", "not-ready", Qt::Key_P, "System not ready",
                                      MessageIcon::Exclamation},
                      UnavailableCase{"NotReadyContinue", "not-ready", Qt::Key_C,
                                      "System not ready", MessageIcon::Exclamation},
                      UnavailableCase{"BusyRun", "busy", Qt::Key_R,
                                      "Modules are used by other program", MessageIcon::Stop},
                      UnavailableCase{"BusyPause", "busy", Qt::Key_P,
                                      "Modules are used by other program", MessageIcon::Stop},
                      UnavailableCase{"BusyContinue", "busy", Qt::Key_C,
                                      "Modules are used by other program", MessageIcon::Stop}),
    [](const auto& info) { return std::string(info.param.Name); });

// The timer is a precise one, so that the points fall at the period rather than at the
// steps of a coarse timer; its interval follows the period.
TEST_F(SimWindowTest, WindowTimerIsPreciseAtThePeriod) {
  MakeSim();
  EXPECT_EQ(Qt::PreciseTimer, Timer().timerType());
  Exp().Method.Period.Set(100.0);
  Key(Qt::Key_R);
  EXPECT_EQ(100000, Timer().interval());
  Key(Qt::Key_P);
  EXPECT_EQ(300, Timer().interval());
  Key(Qt::Key_C);
  EXPECT_EQ(100000, Timer().interval());
  EXPECT_EQ(Qt::PreciseTimer, Timer().timerType());
}

TEST_F(SimWindowTest, RunStampsDateAndTimeAndStartsAFreshExperiment) {
  MakeSim();
  Exp().Data.Add(TDataPoint(5.0, 100.0));  // loaded, saved data
  Exp().Untitled = false;
  Exp().Method.TimeMinText().Set("10 s");
  Texts().SetCaption("Kestrom - [old.frm]");
  Time->AdvanceMillis(3'725'000);  // 1 h 2 min 5 s after 9:30:00

  Key(Qt::Key_R);

  const MethodRecord& m = Exp().Method;
  EXPECT_EQ("2024.06.11", m.DateText.Get());
  EXPECT_EQ("10:32:05", m.TimeText.Get());
  EXPECT_EQ("0", m.TimeMinText().Get());
  EXPECT_DOUBLE_EQ(0.0, Exp().TimeAxis.Low);
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_FALSE(Exp().DataModified);  // nothing recorded yet: the first point marks it
  EXPECT_TRUE(Exp().Untitled);
  EXPECT_EQ("Kestrom", Window->windowTitle().toStdString());
  EXPECT_EQ(1, Prompts.Beeps);  // the begin beep
  FireTimer();
  EXPECT_TRUE(Exp().DataModified);
}

}  // namespace
