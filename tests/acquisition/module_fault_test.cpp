// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Modules that fail during a run: no hang, no crash, the points recorded so far kept.

#include <gtest/gtest.h>

#include <string>

#include "acquisition/run_timing.h"
#include "run_fixture.h"

namespace {

class ModuleFault : public RunFixture {
 protected:
  void RecordThreePoints() {
    ASSERT_EQ(CommandOutcome::Done, Control.Run());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
    ASSERT_EQ(3, Exp.Data.Count());
    ClearLogs();
  }
};

struct StallCase {
  const char* Name;
  bool Paused;
  std::int32_t AveragingMs;
};

class TimerStall : public ModuleFault, public ::testing::WithParamInterface<StallCase> {};

TEST_P(TimerStall, StopsWithAMessageNamingTheTimerModule) {
  RecordThreePoints();
  if (GetParam().Paused) Control.Pause();
  ASSERT_EQ(GetParam().AveragingMs, Control.AveragingTime());
  const TDataPoint lastPoint = Exp.Data.At(2);
  Ticklib->Stall();

  ASSERT_TRUE(FireTimer());
  const std::int64_t tickStartUs = Host.NextDueUs - std::int64_t{Host.TimerInterval} * 1000;

  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  ASSERT_EQ(1u, Host.Faults.size());
  EXPECT_NE(std::string::npos, Host.Faults[0].find("timer module"));
  EXPECT_EQ(3, Exp.Data.Count());
  EXPECT_EQ(lastPoint, Exp.Data.At(2));
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_FALSE(Host.TimerRunning);
  // The tick gave up just past the averaging time and its margin (readings of 0.1 ms).
  const std::int64_t spentMs = (Fakes->Time.Micros() - tickStartUs) / 1000;
  EXPECT_GT(spentMs, GetParam().AveragingMs + TimerStallMarginMs);
  EXPECT_LE(spentMs, GetParam().AveragingMs + TimerStallMarginMs + 12);
  // The message comes after the stop, so no timer message can arrive while it is open.
  ASSERT_GE(Host.Calls.size(), 2u);
  EXPECT_EQ("ShowModuleFault", Host.Calls.back());
  EXPECT_EQ("Status(903,)", Host.Calls[Host.Calls.size() - 2]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerStall,
    ::testing::Values(StallCase{.Name = "Recording", .Paused = false, .AveragingMs = 8},
                      StallCase{.Name = "Paused", .Paused = true, .AveragingMs = 200}),
    [](const auto& info) { return std::string(info.param.Name); });

class TimerBack : public ModuleFault, public ::testing::WithParamInterface<bool> {};

TEST_P(TimerBack, ClockThatGoesBackStopsBeforeStoringOutOfOrder) {
  RecordThreePoints();
  if (GetParam()) Control.Pause();
  Ticklib->BaseMs -= 100000;  // the module's clock restarts far below its old readings
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  ASSERT_EQ(1u, Host.Faults.size());
  EXPECT_NE(std::string::npos, Host.Faults[0].find("timer module"));
  EXPECT_EQ(3, Exp.Data.Count());
}

INSTANTIATE_TEST_SUITE_P(RecordingAndPaused, TimerBack, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Paused" : "Recording"; });

TEST_F(ModuleFault, ClockRestartedBetweenStopAndContinueIsNoFault) {
  RecordThreePoints();
  Control.Stop();
  Ticklib->BaseMs -= 100000;  // a new claim may restart the module's clock
  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  ASSERT_TRUE(FireTimer());
  EXPECT_TRUE(Host.Faults.empty());
  ASSERT_EQ(4, Exp.Data.Count());
  EXPECT_GT(Exp.Data.At(3).Time.Get(), Exp.Data.At(2).Time.Get());
}

// The converter gone (not ready, readings of 0), with the break test off and on.
class DeadConverter : public ModuleFault, public ::testing::WithParamInterface<bool> {};

TEST_P(DeadConverter, RunStopsAndKeepsThePoints) {
  Exp.Options.StopOnBreak = GetParam() ? 1 : 0;
  RecordThreePoints();
  Kapmod->Ready = false;
  Kapmod->Reading = 0;

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_EQ(3, Exp.Data.Count());
  EXPECT_FALSE(Control.ModulesClaimed());
  ASSERT_EQ(1u, Host.Faults.size());
  EXPECT_NE(std::string::npos, Host.Faults[0].find("capacitance converter"));
  // Reported after the stop, so no timer message arrives while the box is open.
  EXPECT_EQ("ShowModuleFault", Host.Calls.back());
}

// The break test's reading of 0 is no break when the converter is gone.
INSTANTIATE_TEST_SUITE_P(BreakStop, DeadConverter, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// Readings of 0 from a converter that says it is ready: no_answer_test.cpp.
TEST_F(ModuleFault, LowReadingsOfAnEmptyVesselAreRecorded) {
  Exp.Options.StopOnBreak = 0;
  Kapmod->Zero = 12;
  RecordThreePoints();
  Kapmod->Reading = 52;  // no membrane, but the converter answers

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
  ASSERT_EQ(4, Exp.Data.Count());
  EXPECT_EQ(40.0, Exp.Data.At(3).Capacitance.Get());
  EXPECT_EQ(0, CountCalls("KapmodReady"));
  EXPECT_TRUE(Host.Faults.empty());
}

}  // namespace
