// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The sampling tick: its call sequence, the averaging, the calibration formula, the status
// texts, the zero correction and the stop conditions.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "acquisition/run_timing.h"
#include "run_fixture.h"

namespace {

using Log = std::vector<std::string>;

class Tick : public RunFixture {
 protected:
  // Starts recording, then forgets the start's calls and its begin beep.
  void StartRecording() {
    ASSERT_EQ(CommandOutcome::Done, Control.Run());
    // Starting the modules logs calls of its own. Without this, the call counts and sequences in
    // the tests would include them.
    ClearLogs();
    Host.Beeps = 0;
  }
};

// Two single readings come first, for the end beep and the break check, then the zero correction
// and the electrodes. The clock is read for the elapsed time before the averaging starts, so the
// time stored with a point is that of the beginning of its averaging.
TEST_F(Tick, CallsTheModulesInItsOrder) {
  Exp.Options.AutoZero = 1;
  Exp.Options.AutoZeroPeriod.Set(1000);
  Exp.Options.Electrodes = 4;
  StartRecording();
  // The advance is in microseconds: 1'000'000 is the 1000 ms set as the zero period above.
  Fakes->Time.Advance(1'000'000);  // the zero correction is due
  // The beep and break checks use up the first two readings. The average is taken over the last
  // two, 1000 and 1002, which gives the 1001 expected below.
  Kapmod->Readings = {1000, 1000, 1000, 1002};
  // Elapsed, start of averaging, then one clock reading after each converter reading.
  const std::int32_t t = Ticklib->Now();
  // With the default averaging time of 8 ms, t + 3 keeps the loop reading and t + 9 ends it, so
  // exactly two readings are averaged.
  Ticklib->Script = {t, t, t + 3, t + 9};

  Control.Tick();

  EXPECT_EQ((Log{"KapmodRead", "KapmodRead", "KapmodZero", "KapmodSetElectrodes(4)", "TicklibTime",
                 "TicklibTime", "KapmodRead", "TicklibTime", "KapmodRead", "TicklibTime"}),
            Fakes->Log);
  EXPECT_EQ(1, Exp.Data.Count());
  EXPECT_EQ(1001.0, Exp.Data.At(0).Capacitance.Get());
}

// ---- The averaging loop ----

struct TickAveragingCase {
  const char* Name;
  int Damping;
  double Period;
  std::int32_t AveragingMs;
  int Readings;  // converter readings at 0.1 ms each, tick starting on a whole millisecond
};

class Averaging : public Tick, public ::testing::WithParamInterface<TickAveragingCase> {};

// The loop ends when the millisecond clock has moved by more than the averaging time, not when it
// reaches it. For 8 ms that is the step to 9 ms, or 90 readings of 0.1 ms; for 0 ms it is the step
// to 1 ms, or 10 readings.
TEST_P(Averaging, ReadsUntilTheTimerPassesTheAveragingTime) {
  const TickAveragingCase& c = GetParam();
  // The beep and break checks each take a converter reading. Left on, they would add to the count
  // and move the averaging off the whole millisecond.
  Exp.Options.EndBeep = 0;
  Exp.Options.StopOnBreak = 0;
  Exp.Method.Damping.Set(static_cast<std::int16_t>(c.Damping));
  Exp.Method.Period.Set(c.Period);
  StartRecording();
  EXPECT_EQ(c.AveragingMs, Control.AveragingTime());
  // Goes to the next whole millisecond, a full one further if the clock already stands on one:
  // 5300 becomes 6000, and 6000 becomes 7000. From a fraction of a millisecond the first clock
  // step would come early and the count would be short.
  Fakes->MoveTo((Fakes->Time.Micros() / 1000 + 1) * 1000);
  const auto before = Kapmod->Reads;

  Control.Tick();

  EXPECT_EQ(c.Readings, Kapmod->Reads - before);
}

// clang-format off
const TickAveragingCase AveragingCases[] = {
    {.Name = "Defaults",             .Damping = 20,  .Period = 0.1,
     .AveragingMs = 8,    .Readings = 90},
    {.Name = "FullDampingOneSecond", .Damping = 100, .Period = 1.0,
     .AveragingMs = 400,  .Readings = 4010},
    {.Name = "CappedAt2000",         .Damping = 100, .Period = 10.0,
     .AveragingMs = 2000, .Readings = 20010},
    {.Name = "NoDamping",            .Damping = 0,   .Period = 0.1,
     .AveragingMs = 0,    .Readings = 10},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(DampingAndPeriod, Averaging, ::testing::ValuesIn(AveragingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Tick, ZeroAveragingTimeReadsOnceAndMoreWhileTheClockStands) {
  Exp.Options.EndBeep = 0;
  Exp.Options.StopOnBreak = 0;
  Exp.Method.Damping.Set(0);
  StartRecording();
  // Readings take no fake time here, so the scripted clock values alone decide when the loop ends.
  Kapmod->ReadCostUs = 0;

  const std::int32_t t = Ticklib->Now();
  Ticklib->Script = {t, t, t + 1};  // advances at once: one reading
  Control.Tick();
  EXPECT_EQ(1, CountCalls("KapmodRead"));

  ClearLogs();
  // The first two values are the elapsed time and the start of averaging. The clock then still
  // shows t + 5 after the first and second readings, and t + 6 after the third ends the loop.
  Ticklib->Script = {t + 5, t + 5, t + 5, t + 5, t + 6};  // stands for two readings
  Control.Tick();
  EXPECT_EQ(3, CountCalls("KapmodRead"));
}

// ---- Capacitance: calibration, zero and vessel ----

struct FormulaCase {
  const char* Name;
  double ZeroOffset;
  double Gain;
  double Vessel;
  double Zero;
  double Expected;  // picofarads, from mean 1001.5 of the readings 1000 and 1003
};

class Formula : public Tick, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(Formula, MeanMinusZeroThroughTheCalibration) {
  const FormulaCase& c = GetParam();
  Exp.Options.EndBeep = 0;
  Exp.Options.StopOnBreak = 0;
  Exp.Options.VesselCapacitance.Set(c.Vessel);
  Exp.Calibration.ZeroOffsets[0].Set(c.ZeroOffset);
  Exp.Calibration.Gains[0].Set(c.Gain);
  Exp.Calibration.ZeroOffsets[1].Set(1000.0);  // entries other than 0 take no part
  Exp.Calibration.Gains[1].Set(1000.0);
  // Has to be set before the start, because starting the modules takes the zero reading that the
  // formula subtracts.
  Kapmod->Zero = c.Zero;
  StartRecording();
  // Queued after the start and with beep and break checks off, so that both readings go to the
  // averaging. The script below ends the loop after the second one, since 9 ms is more than 8.
  Kapmod->Readings = {1000, 1003};
  const std::int32_t t = Ticklib->Now();
  Ticklib->Script = {t, t, t + 1, t + 9};

  Control.Tick();

  EXPECT_EQ(c.Zero, Control.ZeroValue());
  // The formula runs on the stored (Real6) table and vessel values, wider than it is stored.
  const long double wide =
      ((1001.5L - c.Zero) - RoundReal6(c.ZeroOffset)) * RoundReal6(c.Gain) - RoundReal6(c.Vessel);
  // Compared exactly, since rounding to Real6 at an intermediate step could change the last bits.
  // The looser comparison after it ties the result to the hand-worked number in the table.
  EXPECT_EQ(RoundReal6(static_cast<double>(wide)), Control.CurrentCapacitance());
  EXPECT_NEAR(c.Expected, Control.CurrentCapacitance(), 1e-9);
  ASSERT_EQ(1, Exp.Data.Count());
  EXPECT_EQ(WriteReal6(Control.CurrentCapacitance()), Exp.Data.At(0).Capacitance);
}

// clang-format off
const FormulaCase FormulaCases[] = {
    {.Name = "Neutral",       .ZeroOffset = 0,  .Gain = 1,    .Vessel = 0,
     .Zero = 250.5, .Expected = 751},
    {.Name = "NeutralNoZero", .ZeroOffset = 0,  .Gain = 1,    .Vessel = 0,
     .Zero = 0,     .Expected = 1001.5},
    {.Name = "OffsetAndGain", .ZeroOffset = 10, .Gain = 2.5,  .Vessel = 0,
     .Zero = 250.5, .Expected = 1852.5},
    {.Name = "Vessel",        .ZeroOffset = 0,  .Gain = 1,    .Vessel = 100,
     .Zero = 250.5, .Expected = 651},
    {.Name = "All",           .ZeroOffset = -4, .Gain = 0.75, .Vessel = 12.5,
     .Zero = 250.5, .Expected = 553.75},
    // Not exact in binary: the stored value is the Real6 rounding.
    {.Name = "Rounded",       .ZeroOffset = 0,  .Gain = 0.1,  .Vessel = 0,
     .Zero = 0,     .Expected = 100.15},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Tables, Formula, ::testing::ValuesIn(FormulaCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Status texts in the axes' units ----

struct StatusCase {
  const char* Name;
  const char* TimeMax;
  const char* CapMax;
  std::int32_t ElapsedMs;
  std::uint16_t Reading;
  const char* Time;
  const char* Capacitance;
};

class StatusTexts : public Tick, public ::testing::WithParamInterface<StatusCase> {};

// The axis texts choose both unit and decimals: 12500 ms is "12.5 s" on a 100 s axis, but 12.5 /
// 60 = "0.208 min" on a 2 min axis.
TEST_P(StatusTexts, InTheUnitsAndDecimalsOfTheAxes) {
  const StatusCase& c = GetParam();
  Exp.Method.TimeMaxText().Set(c.TimeMax);
  Exp.Method.CapMaxText().Set(c.CapMax);
  Exp.ParseAxes();
  Exp.Options.EndBeep = 0;
  Exp.Options.StopOnBreak = 0;
  StartRecording();
  Kapmod->Reading = c.Reading;
  const std::int32_t start = Ticklib->Now();
  // The run's start must equal the timer's present reading, or start + ElapsedMs below would not
  // give the elapsed time the table names.
  ASSERT_EQ(RoundReal6(start / 1000.0), Control.StartTime());

  TickAtTimer(start + c.ElapsedMs);

  EXPECT_EQ(c.Time, Host.Status[StatusTime]);
  EXPECT_EQ(c.Capacitance, Host.Status[StatusCapacitance]);
  EXPECT_EQ("1", Host.Status[StatusCount]);
}

// clang-format off
const StatusCase StatusCases[] = {
    {.Name = "Defaults", .TimeMax = "100 s", .CapMax = "5 nF",
     .ElapsedMs = 12500, .Reading = 2345, .Time = "12.5 s",    .Capacitance = "2.345 nF"},
    {.Name = "Minutes",  .TimeMax = "2 min", .CapMax = "500 pF",
     .ElapsedMs = 12500, .Reading = 234,  .Time = "0.208 min", .Capacitance = "234.0 pF"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Axes, StatusTexts, ::testing::ValuesIn(StatusCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Beep and break ----

TEST_F(Tick, EndBeepWithoutBreakStopBeepsAndRecords) {
  Exp.Options.StopOnBreak = 0;
  StartRecording();
  Kapmod->Reading = 50;

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());

  EXPECT_EQ(3, Host.Beeps);
  EXPECT_EQ(3, Exp.Data.Count());
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
}

// Together with the 499 in BreakStop this fixes the limit: a reading below 500 is a break, 500
// itself is not.
TEST_F(Tick, ReadingOf500IsNoBreak) {
  StartRecording();
  Kapmod->Reading = 500;
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(0, Host.Beeps);
  EXPECT_EQ(1, Exp.Data.Count());
}

class BreakStop : public Tick, public ::testing::WithParamInterface<RunStateCode> {};

TEST_P(BreakStop, StopsAndReleasesTheModules) {
  Exp.Options.EndBeep = 0;
  if (GetParam() == RunStateCode::Monitoring) {
    Control.Pause();
  } else {
    Control.Run();
    if (GetParam() == RunStateCode::Paused) Control.Pause();
  }
  Exp.Data.Add(TDataPoint(1, 2));
  ClearLogs();
  Kapmod->Reading = 499;

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_EQ(1, CountCalls("KapmodFinish"));
  EXPECT_EQ(1, CountCalls("KapmodRead"));  // the break reading, no averaging
  EXPECT_FALSE(Host.TimerRunning);
  EXPECT_EQ(1, Exp.Data.Count());
  EXPECT_TRUE(Host.Faults.empty());  // a break is no module fault
  // A run that breaks says so with the run's time at the stop; monitoring is no run.
  if (GetParam() == RunStateCode::Monitoring) {
    EXPECT_FALSE(Control.EndedByItself().has_value());
  } else {
    ASSERT_TRUE(Control.EndedByItself().has_value());
    EXPECT_EQ(RunEndCause::MembraneBroke, Control.EndedByItself()->Cause);
    EXPECT_DOUBLE_EQ(Control.HaltTime() - Control.StartTime(), Control.EndedByItself()->Seconds);
  }
}

INSTANTIATE_TEST_SUITE_P(States, BreakStop,
                         ::testing::Values(RunStateCode::Recording, RunStateCode::Paused,
                                           RunStateCode::Monitoring),
                         [](const auto& info) { return std::string(StateName(info.param)); });

// ---- Automatic zero correction ----

struct AutoZeroCase {
  const char* Name;
  std::int64_t SystemStartMs;  // system clock when the modules start
  RunStateCode State;
};

class AutoZero : public Tick, public ::testing::WithParamInterface<AutoZeroCase> {};

TEST_P(AutoZero, RenewedOnTheFirstTickAtLeastOneIntervalAfterTheLast) {
  const AutoZeroCase& c = GetParam();
  Exp.Options.AutoZero = 1;
  Exp.Options.AutoZeroPeriod.Set(120000);
  // The test moves on by about 121 s, past the default time axis of 100 s. With this option on, a
  // recording could end before the later checks.
  Exp.Options.StopAtMaxTime = 0;
  Clock.BaseMs = c.SystemStartMs;
  // One value for each zero reading: 10 at the start, 20 at the renewal. The 30 would show up if a
  // correction came too soon after that.
  Kapmod->Zeros = {10, 20, 30};
  if (c.State == RunStateCode::Monitoring) {
    Control.Pause();
  } else {
    Control.Run();
    if (c.State == RunStateCode::Paused) Control.Pause();
  }
  ASSERT_EQ(10.0, Control.ZeroValue());  // starting the modules is a zero reading
  const std::int32_t startedAt = Control.LastZeroTime();
  ClearLogs();

  // 119.999 s after the start: not yet.
  Fakes->Time.Advance((119'999 - std::int64_t{WrappingDiff(Clock.SystemMillis(), startedAt)}) *
                      1000);
  Control.Tick();
  EXPECT_EQ(0, CountCalls("KapmodZero"));
  EXPECT_EQ(10.0, Control.ZeroValue());

  Fakes->Time.Advance(1'000'000);
  // The next interval counts from the moment the correction was made, not from the moment it fell
  // due, so the tick has to note this clock value. The tick 60 s later is then still inside the
  // new interval.
  const std::int32_t dueAt = Clock.SystemMillis();
  Control.Tick();
  EXPECT_EQ(1, CountCalls("KapmodZero"));
  EXPECT_EQ(20.0, Control.ZeroValue());
  EXPECT_EQ(dueAt, Control.LastZeroTime());

  Fakes->Time.Advance(60'000'000);
  Control.Tick();
  EXPECT_EQ(1, CountCalls("KapmodZero"));
}

// In the last case the counter wraps 60 s after its base value, before the 120 s have passed, so
// comparing the two clock values directly would give a wrong answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoZero,
    ::testing::Values(AutoZeroCase{"Recording", 1000, RunStateCode::Recording},
                      AutoZeroCase{"Paused", 1000, RunStateCode::Paused},
                      AutoZeroCase{"Monitoring", 1000, RunStateCode::Monitoring},
                      // The system clock wraps past the largest 32-bit value meanwhile.
                      AutoZeroCase{"AcrossTheWrap", INT_MAX - 60'000, RunStateCode::Recording}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Tick, NoZeroCorrectionWhenOff) {
  StartRecording();
  Fakes->Time.Advance(600'000'000);
  Control.Tick();
  EXPECT_EQ(0, CountCalls("KapmodZero"));
}

// ---- Stop conditions ----

TEST_F(Tick, PointAtTheMaximumTimeIsStoredThenTheRunStops) {
  Exp.Options.StopAtMaxTime = 1;
  Exp.Method.Period.Set(1.0);
  Exp.Method.Damping.Set(0);
  Host.Logging = false;
  Fakes->Logging = false;
  StartRecording();

  RunUntilStopped(1000);

  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  ASSERT_GE(Exp.Data.Count(), 2);
  EXPECT_GE(Exp.Data.At(Exp.Data.Count() - 1).Time.Get(), 100.0);
  EXPECT_LT(Exp.Data.At(Exp.Data.Count() - 2).Time.Get(), 100.0);
  EXPECT_EQ(static_cast<std::size_t>(Exp.Data.Count()), Host.Plotted.size());
  ASSERT_TRUE(Control.EndedByItself().has_value());
  EXPECT_EQ(RunEndCause::MaximumTime, Control.EndedByItself()->Cause);
  EXPECT_EQ(Exp.Data.At(Exp.Data.Count() - 1).Time.Get(), Control.EndedByItself()->Seconds);
}

TEST_F(Tick, MaximumTimeIgnoredWhenTheOptionIsOff) {
  Exp.Options.StopAtMaxTime = 0;
  Exp.Method.TimeMaxText().Set("1 s");
  StartRecording();
  // Shows that the start has taken over the "1 s" text. Otherwise the tick at 5 s would lie inside
  // the default axis and prove nothing.
  EXPECT_EQ(1.0, Exp.TimeAxis.High);
  TickAtTimer(Ticklib->Now() + 5000);
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
}

TEST_F(Tick, AStopCommandEndsNoRunByItself) {
  StartRecording();
  ASSERT_TRUE(FireTimer());
  Control.Stop();
  EXPECT_FALSE(Control.EndedByItself().has_value());
}

struct RunEndCase {
  const char* Name;
  RunEnd End;
  const char* Text;
};

class RunEndLine : public ::testing::TestWithParam<RunEndCase> {};

TEST_P(RunEndLine, SaysWhyAndWhen) { EXPECT_EQ(GetParam().Text, RunEndText(GetParam().End)); }

INSTANTIATE_TEST_SUITE_P(Causes, RunEndLine,
                         ::testing::Values(RunEndCase{"Break",
                                                      {RunEndCause::MembraneBroke, 39.93, 399},
                                                      "Stopped: membrane broke at 39.9 s"},
                                           RunEndCase{"MaximumTime",
                                                      {RunEndCause::MaximumTime, 3600.04, 36000},
                                                      "Stopped: maximum time reached at 3600.0 s"},
                                           RunEndCase{"Points",
                                                      {RunEndCause::PointLimit, 1600, 16000},
                                                      "Stopped: 16000 points"}),
                         [](const auto& info) { return std::string(info.param.Name); });

class FullCollection : public Tick {
 protected:
  FullCollection() {
    Exp.Method.Damping.Set(0);  // fewer readings per tick; the count of points is what matters
    Host.Logging = false;
    Fakes->Logging = false;
  }
};

TEST_F(FullCollection, RecordingStopsByItselfAt16000Points) {
  StartRecording();

  const int ticks = RunUntilStopped(20000);

  EXPECT_EQ(16000, ticks);
  EXPECT_EQ(16000, Exp.Data.Count());
  EXPECT_EQ("16000", Host.Status[StatusCount]);
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_EQ(16000u, Host.Plotted.size());
  ASSERT_TRUE(Control.EndedByItself().has_value());
  EXPECT_EQ(RunEndCause::PointLimit, Control.EndedByItself()->Cause);
  EXPECT_EQ(16000, Control.EndedByItself()->Points);
  // Until the next command of the run.
  Control.Pause();
  EXPECT_FALSE(Control.EndedByItself().has_value());
}

TEST_F(FullCollection, ContinuedRunFillsTheCollectionThenStopsWithoutStoring) {
  StartRecording();
  RunUntilStopped(20000);
  ASSERT_EQ(16000, Exp.Data.Count());

  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  const int ticks = RunUntilStopped(1000);

  EXPECT_EQ(101, ticks);  // 100 points, then the tick that finds no room
  EXPECT_EQ(DataCollection::ProgramLimit, Exp.Data.Count());
  EXPECT_EQ("16100", Host.Status[StatusCount]);
  EXPECT_EQ(16100u, Host.Plotted.size());
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  ASSERT_TRUE(Control.EndedByItself().has_value());
  EXPECT_EQ(16100, Control.EndedByItself()->Points);

  // Once full, a further Continue stores nothing either.
  Control.Continue();
  EXPECT_EQ(1, RunUntilStopped(10));
  EXPECT_EQ(16100, Exp.Data.Count());
}

TEST_F(Tick, PausedTickShowsTheCapacitanceOnly) {
  StartRecording();
  Control.Pause();
  // A marker text: if the paused tick wrote the time field, it would be lost.
  Host.Status[StatusTime] = "kept";
  Kapmod->Reading = 3000;
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ("3.000 nF", Host.Status[StatusCapacitance]);
  EXPECT_EQ("kept", Host.Status[StatusTime]);
  EXPECT_TRUE(Exp.Data.Empty());
  EXPECT_TRUE(Host.Plotted.empty());
}

// A timer message can still be waiting when the run stops. The tick must then touch neither the
// modules nor the host.
TEST_F(Tick, LateTimerMessageAfterStopDoesNothing) {
  StartRecording();
  Control.Stop();
  ClearLogs();
  Control.Tick();
  EXPECT_TRUE(Fakes->Log.empty());
  EXPECT_TRUE(Host.Calls.empty());
}

TEST_F(FullCollection, NewRunAfterASmallLoadedCollectionGetsTheProgramsCapacity) {
  // A file may bring a collection of its own limit and no growth.
  Exp.Data = DataCollection(3, 0);
  // Fills the collection to its limit of 3, so a run that kept it could not store a single point.
  for (int i = 0; i < 3; ++i) Exp.Data.Add(TDataPoint(i, i));
  StartRecording();
  EXPECT_EQ(DataCollection::ProgramLimit, Exp.Data.Limit());
  EXPECT_EQ(0, Exp.Data.Delta());
  EXPECT_EQ(10, RunUntilStopped(10));
  EXPECT_EQ(10, Exp.Data.Count());
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
}

// The flag is set by storing a point, not by ticking or by resuming: it stays false through the
// paused tick and turns true with the first point after Continue.
TEST_F(Tick, PointsStoredAfterASaveMarkTheDataUnsavedAgain) {
  StartRecording();
  ASSERT_TRUE(FireTimer());
  Exp.DataModified = false;  // as a Save during the run leaves it
  Control.Pause();
  ASSERT_TRUE(FireTimer());  // a paused tick stores nothing
  EXPECT_FALSE(Exp.DataModified);
  Control.Continue();
  ASSERT_TRUE(FireTimer());
  EXPECT_TRUE(Exp.DataModified);
}

}  // namespace
