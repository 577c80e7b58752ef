// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// What real modules do now and then, through the window on the simulated modules' scenarios
// and their virtual time, with the program's default options: a timer module whose clock
// wraps, a converter that drops out for a few milliseconds, one reading that blocks, a
// converter unplugged in the middle of an averaging window. Each recording is saved and
// the file read back: its points must be a sound recording.

#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "acquisition/run_timing.h"
#include "app/main_window.h"
#include "files/experiment_file.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"

namespace {

struct ScenarioRunCase {
  const char* Name;
  const char* Scenario;
  double RecordS;      // seconds of the timer module's clock to record for, at most
  double LongGapS;     // one gap between points of at least this (a blocked reading)
  bool Fault;          // the run ends with the converter's message
  double LastBeforeS;  // the last point lies before this time
  friend void PrintTo(const ScenarioRunCase& c, std::ostream* os) { *os << c.Name; }
};

class ScenarioRun : public SimWindowTest, public ::testing::WithParamInterface<ScenarioRunCase> {
 protected:
  double ModuleSeconds() { return World->TimerMillis() / 1000.0; }
};

TEST_P(ScenarioRun, TheSavedRecordingIsSound) {
  const ScenarioRunCase& c = GetParam();
  MakeSim(*FindSimScenario(c.Scenario));
  const std::int32_t startMs = World->TimerMillis();
  if (c.Fault) Prompts.MessageAnswers = {MessageAnswer::Ok};
  Key(Qt::Key_R);  // waits for the membrane, 5 s after the start
  ASSERT_EQ(RunStateCode::Recording, RunState());
  while (RunState() == RunStateCode::Recording &&
         WrappingDiff(World->TimerMillis(), startMs) < c.RecordS * 1000) {
    FireTimer();
  }
  if (c.Fault) {
    ASSERT_EQ(RunStateCode::Stopped, RunState());
    ASSERT_EQ(1u, Prompts.Messages.size());
    EXPECT_EQ(ConverterFaultText, Prompts.Messages[0].Text);
  } else {
    EXPECT_EQ(RunStateCode::Recording, RunState());
    EXPECT_TRUE(Prompts.Messages.empty());
    // No tick was left without its point.
    EXPECT_EQ("", Texts().StatusText(StatusReadout));
    Key(Qt::Key_S);
  }
  const std::filesystem::path file = Dir / "scenario.frm";
  Prompts.FileAnswers = {FileDialogAnswer{file, 1}};
  Command(CmSaveAs);

  const ExperimentLoadResult saved = LoadExperimentFile(file);
  ASSERT_TRUE(saved.Result.Ok());
  const DataCollection& points = saved.Data;
  ASSERT_GT(points.Count(), 10);
  const double period = 0.1;
  int longGaps = 0;
  for (int i = 0; i < points.Count(); ++i) {
    const double t = points.At(i).Time.Get();
    const double before = i == 0 ? 0.0 : points.At(i - 1).Time.Get();
    ASSERT_GT(t, before) << "point " << i;
    const double gap = t - before;
    // A point a period after the one before, never right behind it: one gap may hold a
    // reading that blocked, and the tick after that one comes a full period later, not at
    // once.
    EXPECT_GT(gap, 0.9 * period) << "point " << i << " at " << t;
    if (c.LongGapS > 0 && gap > 1.0) {
      ++longGaps;
      EXPECT_GE(gap, c.LongGapS) << "point " << i << " at " << t;
    } else {
      EXPECT_LT(gap, 1.2 * period) << "point " << i << " at " << t;
    }
    // In line with its neighbours: the membrane thins by some 20 pF in a period.
    if (i > 0 && i + 1 < points.Count() && gap < 1.0 && points.At(i + 1).Time.Get() - t < 1.0) {
      const double neighbours =
          (points.At(i - 1).Capacitance.Get() + points.At(i + 1).Capacitance.Get()) / 2;
      EXPECT_NEAR(neighbours, points.At(i).Capacitance.Get(), 60.0) << "point " << i;
    }
    EXPECT_GT(points.At(i).Capacitance.Get(), 800.0) << "point " << i;
  }
  EXPECT_EQ(c.LongGapS > 0 ? 1 : 0, longGaps);
  EXPECT_LT(points.At(points.Count() - 1).Time.Get(), c.LastBeforeS);
}

// clang-format off
const ScenarioRunCase ScenarioRunCases[] = {
    // The clock wraps 20 s after the start, 15 s into the recording.
    {.Name = "TimerWrap",       .Scenario = "timer-wrap",        .RecordS = 25.0,
     .LongGapS = 0.0, .Fault = false, .LastBeforeS = 20.1},
    {.Name = "FlakyConverter",  .Scenario = "flaky-converter",   .RecordS = 12.0,
     .LongGapS = 0.0, .Fault = false, .LastBeforeS = 7.1},
    {.Name = "SlowRead",        .Scenario = "slow-read",         .RecordS = 12.0,
     .LongGapS = 3.0, .Fault = false, .LastBeforeS = 7.1},
    // The point of the window in which it went away is not stored.
    {.Name = "UnplugMidWindow", .Scenario = "unplug-mid-window", .RecordS = 12.0,
     .LongGapS = 0.0, .Fault = true,  .LastBeforeS = 2.1},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioRun, ::testing::ValuesIn(ScenarioRunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
