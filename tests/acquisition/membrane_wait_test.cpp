// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The wait for a membrane at the start of Run and Continue.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace {

enum class Start { Run, Continue };

class MembraneWait : public RunFixture, public ::testing::WithParamInterface<Start> {
 protected:
  CommandOutcome Begin() { return GetParam() == Start::Run ? Control.Run() : Control.Continue(); }
};

TEST_P(MembraneWait, ReadsUntilAReadingAbove100) {
  Kapmod->Readings = {0, 100, 99, 101};
  ClearLogs();

  EXPECT_EQ(CommandOutcome::Done, Begin());

  EXPECT_EQ(4, CountCalls("KapmodRead"));
  EXPECT_EQ(1, Host.Polls);  // after the first reading; the rest came within 5 ms
  const auto waiting = std::find(Host.Calls.begin(), Host.Calls.end(), "Status(901,  Waiting)");
  const auto measuring = std::find(Host.Calls.begin(), Host.Calls.end(), "Status(901,Measuring)");
  ASSERT_NE(Host.Calls.end(), waiting);
  EXPECT_LT(waiting, measuring);
  EXPECT_FALSE(Control.StopPending());
}

TEST_P(MembraneWait, EscapeEndsTheWaitWhateverTheConverterAnswers) {
  Kapmod->Reading = 0;
  // Not answering at all once the wait has begun: still only Escape ends the wait.
  Host.DuringPump = [this] { Kapmod->Ready = false; };
  Host.EscapeAfterPolls = 500;

  EXPECT_EQ(CommandOutcome::EscapeDuringWait, Begin());

  EXPECT_EQ(500, Host.Polls);
  // 0.1 ms a reading: a look after the first one, then one every 5 ms, 50 readings (the
  // first stretch may end a reading early, as the system clock counts whole milliseconds).
  EXPECT_GE(Kapmod->Reads, 499 * 50);
  EXPECT_LE(Kapmod->Reads, 1 + 499 * 50);
  EXPECT_TRUE(Control.StopPending());
  // The run has started; the Escape key press then stops it.
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
}

TEST_P(MembraneWait, AfterEscapeTheFirstTickStopsWithoutRecording) {
  Kapmod->Reading = 50;
  Host.EscapeAfterPolls = 3;
  ASSERT_EQ(CommandOutcome::EscapeDuringWait, Begin());
  const auto reads = Kapmod->Reads;

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(reads, Kapmod->Reads);
  EXPECT_TRUE(Exp.Data.Empty());
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_FALSE(Host.TimerRunning);
  EXPECT_FALSE(Control.StopPending());
}

TEST_P(MembraneWait, TheWindowsStopAfterEscapeEndsTheRun) {
  Kapmod->Reading = 50;
  Host.EscapeAfterPolls = 1;
  ASSERT_EQ(CommandOutcome::EscapeDuringWait, Begin());

  Control.Stop();

  EXPECT_FALSE(Control.StopPending());
  EXPECT_FALSE(FireTimer());
  EXPECT_TRUE(Exp.Data.Empty());
}

TEST_P(MembraneWait, NoWaitWhenTheOptionIsOff) {
  Exp.Options.WaitForMembrane = 0;
  Kapmod->Reading = 0;
  EXPECT_EQ(CommandOutcome::Done, Begin());
  EXPECT_EQ(0, Kapmod->Reads);
  EXPECT_EQ(0, std::count(Host.Calls.begin(), Host.Calls.end(), "Status(901,  Waiting)"));
}

TEST_P(MembraneWait, BeginBeepFollowsTheWaitOnlyWhenOn) {
  Exp.Options.BeginBeep = 0;
  Begin();
  EXPECT_EQ(0, Host.Beeps);
}

TEST_P(MembraneWait, NoTickRunsInsideTheWait) {
  Control.Pause();  // monitoring: its 300 ms timer runs into the wait
  Kapmod->Readings = {0, 0, 0, 500};
  const auto reads = Kapmod->Reads;
  Host.DuringPump = [this] { Control.Tick(); };

  Begin();

  EXPECT_EQ(reads + 4, Kapmod->Reads);
  EXPECT_TRUE(Exp.Data.Empty());
}

// The events are looked at after the first reading and then every 5 ms of the system
// clock, whatever the converter's pace: a slow converter is looked at after each reading.
struct LookCase {
  const char* Name;
  friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.Name; }
  std::int64_t ReadCostUs;
  std::int32_t GapMs;  // between two looks
};

class WaitLooks : public RunFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(WaitLooks, EveryFiveMillisecondsWhateverTheConverterAnswers) {
  Kapmod->ReadCostUs = GetParam().ReadCostUs;
  Kapmod->Reading = 0;              // no membrane
  std::vector<std::int32_t> looks;  // system clock
  std::vector<int> readsAtLooks;
  Host.DuringPump = [&] {
    looks.push_back(Clock.SystemMillis());
    readsAtLooks.push_back(Kapmod->Reads);
  };
  Host.EscapeAfterPolls = 30;
  ClearLogs();
  const int readsBefore = Kapmod->Reads;

  ASSERT_EQ(CommandOutcome::EscapeDuringWait, Control.Run());

  ASSERT_EQ(30u, looks.size());
  EXPECT_EQ(readsBefore + 1, readsAtLooks[0]);
  for (std::size_t i = 1; i < looks.size(); ++i)
    EXPECT_EQ(GetParam().GapMs, looks[i] - looks[i - 1]) << "look " << i;
  // Nothing but readings between the looks.
  EXPECT_EQ(readsAtLooks.back() - readsBefore, CountCalls("KapmodRead"));
}

INSTANTIATE_TEST_SUITE_P(ConverterPace, WaitLooks,
                         ::testing::Values(LookCase{"TenthOfAMillisecond", 100, 5},
                                           LookCase{"OneMillisecond", 1000, 5},
                                           LookCase{"SevenMilliseconds", 7000, 7}),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(RunAndContinue, MembraneWait,
                         ::testing::Values(Start::Run, Start::Continue), [](const auto& info) {
                           return std::string(info.param == Start::Run ? "Run" : "Continue");
                         });

}  // namespace
