// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The time base through the window: recorded times leave out the time spent paused or
// stopped, Continue of a stopped run starts a new line and notes its time, and Continue
// before any run starts the clock at the moment of continuing. Commands go through the
// buttons of the window here.

#include <QPushButton>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/control_row.h"
#include "app/main_window.h"
#include "files/experiment_file.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"
#include "units/date_time_text.h"

namespace {

class TimeBase : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    MakeSim();
  }
  void Press(int button) {
    Controls().Button(button)->click();
    Command(0);  // the timer's phase starts at the press (command 0 does nothing)
  }
  double TimeOf(int index) const { return Exp().Data.At(index).Time.Get(); }
  double LastTime() const { return TimeOf(Exp().Data.Count() - 1); }
  // The timer module's clock, seconds.
  double ModuleSeconds() { return World->TimerMillis() / 1000.0; }
};

TEST_F(TimeBase, PauseOfTenSecondsIsLeftOut) {
  Press(201);
  const double runAt = ModuleSeconds();
  FireTimers(5);
  Press(202);
  const double pausedAt = ModuleSeconds();
  // Paused ticks every 300 ms show the capacitance and record nothing.
  ASSERT_EQ(32, FireTimers(32));
  Time->AdvanceMillis(10'000.0 - (ModuleSeconds() - pausedAt) * 1000.0);
  ASSERT_NEAR(10.0, ModuleSeconds() - pausedAt, 1e-9);
  EXPECT_EQ(5, Exp().Data.Count());
  EXPECT_EQ("", Texts().StatusText(904));
  EXPECT_EQ("0.963 nF", Texts().StatusText(903));
  const double before = LastTime();

  Press(204);
  EXPECT_FALSE(Graph().View().PenUp);  // the curve goes on from the last point
  FireTimer();

  ASSERT_EQ(6, Exp().Data.Count());
  EXPECT_EQ("6", Texts().StatusText(904));
  // The next point follows the last within a period and the last tick's averaging, not
  // ten seconds later: its time is the time since Run less the pause.
  EXPECT_GT(LastTime(), before);
  EXPECT_LT(LastTime() - before, 0.12);
  const double sinceRun = ModuleSeconds() - runAt;
  EXPECT_NEAR(sinceRun - 10.0, LastTime(), 0.02);
}

TEST_F(TimeBase, StopAndContinueKeepThePointsAndLeaveOutTheStop) {
  Press(201);
  FireTimers(4);
  const std::string date = Exp().Method.DateText.Get();
  const std::string started = Exp().Method.TimeText.Get();
  const double before = LastTime();
  Press(203);
  Time->AdvanceMillis(65'000.0);
  Exp().Untitled = false;  // as after a save
  Exp().DataModified = false;
  const std::string continuedAt = "9:31:05";
  ASSERT_EQ(continuedAt, CurrentTimeText(*VirtualClock));

  Press(204);

  EXPECT_TRUE(Prompts.Messages.empty());  // no save question
  EXPECT_EQ(RunStateCode::Recording, RunState());
  EXPECT_TRUE(Graph().View().PenUp);  // a new line starts at the first new point
  EXPECT_EQ(started + ", " + continuedAt, Exp().Method.TimeText.Get());
  EXPECT_EQ(date, Exp().Method.DateText.Get());
  EXPECT_FALSE(Exp().Untitled);
  EXPECT_FALSE(Exp().DataModified);
  FireTimer();
  EXPECT_FALSE(Graph().View().PenUp);
  ASSERT_EQ(5, Exp().Data.Count());
  EXPECT_EQ(before, TimeOf(3));
  // The stopped minute is left out: the new point follows the old ones within a period
  // and the start-up delays of the modules.
  EXPECT_GT(LastTime(), before);
  EXPECT_LT(LastTime() - before, 0.2);
}

TEST_F(TimeBase, ContinueBeforeAnyRunStartsTheClockWhenContinuing) {
  Time->AdvanceMillis(50'000.0);
  Press(204);
  const double continuedAt = ModuleSeconds();
  EXPECT_NEAR(continuedAt, Control().StartTime(), 1e-9);
  EXPECT_EQ(", 9:30:50", Exp().Method.TimeText.Get());
  FireTimers(3);
  ASSERT_EQ(3, Exp().Data.Count());
  EXPECT_NEAR(0.1, TimeOf(0), 0.0015);
  EXPECT_NEAR(0.3, TimeOf(2), 0.0015);
}

// ---- Continue of an opened or recovered experiment

// A recording of 235 points (the last at 23.5 s) from an earlier start of the program,
// opened from its file or recovered from its journal, is continued and saved: the new
// points follow the old ones in the file, whatever the timer module's clock says now.
struct EarlierRecordingCase {
  const char* Name;
  bool Recovered;  // else saved by the earlier start and opened
  friend void PrintTo(const EarlierRecordingCase& c, std::ostream* os) { *os << c.Name; }
};

class ContinueEarlier : public SimWindowTest,
                        public ::testing::WithParamInterface<EarlierRecordingCase> {};

TEST_P(ContinueEarlier, NewPointsFollowTheOldOnesInTheSavedFile) {
  const std::filesystem::path old = Dir / "old.frm";
  const std::filesystem::path continued = Dir / "continued.frm";
  MakeSim();
  Key(Qt::Key_R);
  ASSERT_EQ(235, FireTimers(235));
  Key(Qt::Key_S);
  ASSERT_NEAR(23.5, Exp().Data.At(234).Time.Get(), 0.001);
  if (!GetParam().Recovered) {
    Prompts.FileAnswers = {FileDialogAnswer{old, 1}};
    Command(CmSaveAs);
    ASSERT_TRUE(std::filesystem::exists(old));
  }
  Window.reset();  // the program ends; unsaved, its journal stays

  // Started again: the timer module's clock starts again too.
  // Recovered: the list's first button (Recover) with its one recording.
  if (GetParam().Recovered) Prompts.ListChoiceAnswers = {ListChoiceAnswer{0, {0}}};
  MakeSim();
  if (!GetParam().Recovered) {
    Prompts.FileAnswers = {FileDialogAnswer{old, 1}};
    Command(CmOpen);
  }
  ASSERT_EQ(235, Exp().Data.Count());
  Key(Qt::Key_C);
  ASSERT_EQ(RunStateCode::Recording, RunState());
  FireTimers(5);
  Key(Qt::Key_S);
  Prompts.FileAnswers = {FileDialogAnswer{continued, 1}};
  Command(CmSaveAs);

  const ExperimentLoadResult saved = LoadExperimentFile(continued);
  ASSERT_TRUE(saved.Result.Ok());
  ASSERT_EQ(240, saved.Data.Count());
  for (int i = 1; i < saved.Data.Count(); ++i) {
    EXPECT_GT(saved.Data.At(i).Time.Get(), saved.Data.At(i - 1).Time.Get()) << "point " << i;
  }
  // The first new point a period and the start-up of the modules after the last old one.
  EXPECT_GT(saved.Data.At(235).Time.Get(), 23.55);
  EXPECT_LT(saved.Data.At(235).Time.Get(), 23.7);
  EXPECT_NEAR(24.0, saved.Data.At(239).Time.Get(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ContinueEarlier,
                         ::testing::Values(EarlierRecordingCase{"Opened", false},
                                           EarlierRecordingCase{"Recovered", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
