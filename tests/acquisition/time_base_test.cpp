// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The time base: recorded times leave out the time spent paused or stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "run_fixture.h"
#include "units/axis_range.h"

namespace {

// Without the wait, the beep reading and the break reading, every tick starts on a whole
// millisecond and reads for exactly 9 ms (90 readings of 0.1 ms for an averaging time of
// 8 ms), so the moment of each point's time is known exactly.
class TimeBase : public RunFixture {
 protected:
  TimeBase() {
    Exp.Options.WaitForMembrane = 0;
    Exp.Options.EndBeep = 0;
    Exp.Options.StopOnBreak = 0;
  }
  double LastPointTime() const { return Exp.Data.At(Exp.Data.Count() - 1).Time.Get(); }
  // The timer module's clock in seconds, as the fake runs it.
  double TimerSeconds() const { return Ticklib->Now() / 1000.0; }
};

TEST_F(TimeBase, PauseOfTenSecondsIsLeftOutAndTheLineGoesOn) {
  Control.Run();
  const double runAt = TimerSeconds();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(FireTimer());
  ASSERT_EQ(5, Exp.Data.Count());

  Control.Pause();
  const double pausedAt = TimerSeconds();
  EXPECT_EQ(RoundReal6(pausedAt), Control.HaltTime());
  // Paused ticks show the capacitance but record nothing.
  Host.Status[StatusTime] = "unchanged";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(FireTimer());
  Fakes->MoveTo(Fakes->Time.Micros() + 10'000'000 -
                static_cast<std::int64_t>((TimerSeconds() - pausedAt) * 1e6));
  EXPECT_EQ(5, Exp.Data.Count());
  EXPECT_EQ("unchanged", Host.Status[StatusTime]);
  EXPECT_EQ("", Host.Status[StatusCount]);
  const double pauseLength = TimerSeconds() - pausedAt;
  EXPECT_DOUBLE_EQ(10.0, pauseLength);

  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  EXPECT_EQ("Measuring", Host.Status[StatusState]);
  EXPECT_EQ(100, Host.TimerInterval);
  EXPECT_EQ(8, Control.AveragingTime());
  ASSERT_TRUE(FireTimer());

  ASSERT_EQ(6, Exp.Data.Count());
  const double tickAt = TimerSeconds();
  // The point's time is taken before the averaging.
  const double tickStart = tickAt - 0.009;
  EXPECT_NEAR(tickStart - runAt - pauseLength, LastPointTime(), 1e-6);
  // Resuming lifts no pen: the curve goes on from the last point.
  EXPECT_FALSE(Host.Plotted.back().PenWasUp);
}

TEST_F(TimeBase, RunStopContinueKeepsPointsLeavesOutTheStopAndStartsANewLine) {
  Control.Run();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
  const double lastOldTime = LastPointTime();
  const double lastOldTick = TimerSeconds() - 0.009;
  Control.Stop();
  const double stoppedAt = RoundReal6(TimerSeconds() - 0.010);  // before the release delay
  EXPECT_EQ(stoppedAt, Control.HaltTime());

  Fakes->Time.Advance(5'000'000);
  Exp.Method.TimeText.Set("9:05:07");
  Clock.DateTime.Hour = 10;
  Clock.DateTime.Minute = 20;
  Clock.DateTime.Second = 30;
  Exp.DataModified = false;
  Exp.Untitled = false;
  Host.Caption = "Kestrom - [old.frm]";
  const int askedBefore = Host.QuerySaves;
  ClearLogs();

  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  const double continuedAt = TimerSeconds();
  EXPECT_FALSE(Exp.DataModified);  // Continue itself leaves the flags alone
  ASSERT_TRUE(FireTimer());

  ASSERT_EQ(4, Exp.Data.Count());
  const double newTick = TimerSeconds() - 0.009;
  EXPECT_NEAR((newTick - lastOldTick) - (continuedAt - stoppedAt), LastPointTime() - lastOldTime,
              1e-6);
  EXPECT_GT(LastPointTime(), lastOldTime);
  EXPECT_TRUE(Host.Plotted.back().PenWasUp);
  EXPECT_EQ("9:05:07, 10:20:30", Exp.Method.TimeText.Get());
  // No save question, no new frame, caption and flags untouched.
  EXPECT_EQ(askedBefore, Host.QuerySaves);
  EXPECT_EQ(0, std::count(Host.Calls.begin(), Host.Calls.end(), "DrawGraphFrame"));
  EXPECT_EQ("Kestrom - [old.frm]", Host.Caption);
  // The new point is not in the file yet.
  EXPECT_TRUE(Exp.DataModified);
  EXPECT_FALSE(Exp.Untitled);
}

TEST_F(TimeBase, ContinueBeforeAnyRunStartsTheClockAtTheMomentOfContinuing) {
  Fakes->Time.Advance(42'000'000);
  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  const double continuedAt = TimerSeconds();
  EXPECT_EQ(RoundReal6(continuedAt), Control.StartTime());

  ASSERT_TRUE(FireTimer());
  EXPECT_NEAR(0.1, LastPointTime(), 1e-6);
}

TEST_F(TimeBase, ContinueAppendsTheTimeOnlyAsFarAsTheFieldAllows) {
  Exp.Method.TimeText.Set(std::string(60, 'x'));
  Control.Continue();
  EXPECT_EQ(std::string(60, 'x') + ", 9", Exp.Method.TimeText.Get());
  EXPECT_EQ(63u, Exp.Method.TimeText.Get().size());
}

TEST_F(TimeBase, ContinueFromMonitoringCarriesOnTheStoppedRun) {
  Control.Run();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(FireTimer());
  const double lastOld = LastPointTime();
  Control.Stop();
  Control.Pause();  // monitoring
  Fakes->Time.Advance(3'000'000);
  ClearLogs();

  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  EXPECT_EQ(0, CountCalls("KapmodClaim(Kestrom)"));
  ASSERT_TRUE(FireTimer());

  ASSERT_EQ(3, Exp.Data.Count());
  // The three stopped seconds and the monitoring are left out.
  EXPECT_LT(LastPointTime() - lastOld, 0.2);
  EXPECT_TRUE(Host.Plotted.back().PenWasUp);
}

TEST_F(TimeBase, ElapsedAndStartTimeAreHeldAsReal6) {
  Ticklib->BaseMs = 1'234'567;
  Control.Run();
  EXPECT_EQ(RoundReal6(Ticklib->Now() / 1000.0), Control.StartTime());
  ASSERT_TRUE(FireTimer());
  const double tickStart = (Ticklib->Now() - 9) / 1000.0;
  EXPECT_EQ(RoundReal6(tickStart - Control.StartTime()), Control.Elapsed());
  EXPECT_EQ(WriteReal6(Control.Elapsed()), Exp.Data.At(0).Time);
}

// ---- A timer module whose clock wraps

// A timer module counting since power-on reaches 2^31 ms after 24.8 days and goes on from
// -2^31: the times of the points are differences, and go on across the wrap whether it
// comes while recording, paused or stopped.
enum class WrapBreak { None, Pause, Stop };

struct WrapCase {
  const char* Name;
  WrapBreak Break;  // what happens from a little before the wrap to a little after it
  friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.Name; }
};

class TimerWrap : public TimeBase, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TimerWrap, TimesGoOnAcrossTheWrap) {
  // Half a second before the wrap.
  Ticklib->BaseMs = std::int64_t{INT32_MAX} + 1 - 500 - Fakes->Time.Micros() / 1000;
  ASSERT_EQ(CommandOutcome::Done, Control.Run());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
  if (GetParam().Break != WrapBreak::None) {
    if (GetParam().Break == WrapBreak::Pause) {
      Control.Pause();
    } else {
      Control.Stop();
    }
    Fakes->Time.Advance(1'000'000);
    ASSERT_LT(Ticklib->Now(), 0) << "the clock has wrapped";
    ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  }
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(FireTimer());
  ASSERT_LT(Ticklib->Now(), 0) << "the clock has wrapped";

  ASSERT_EQ(13, Exp.Data.Count());
  EXPECT_TRUE(Host.Faults.empty());
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
  for (int i = 0; i < Exp.Data.Count(); ++i) {
    const double t = Exp.Data.At(i).Time.Get();
    const double before = i == 0 ? 0.0 : Exp.Data.At(i - 1).Time.Get();
    EXPECT_GT(t, before) << "point " << i;
    // One period apart; a pause or a stop is left out.
    EXPECT_LT(t - before, GetParam().Break == WrapBreak::Stop ? 0.2 : 0.11) << "point " << i;
  }
  EXPECT_EQ(FormatWithUnit(LastPointTime(), Exp.TimeAxis), Host.Status[StatusTime]);
  // An event mark made now lies just after the latest point.
  Fakes->Time.Advance(37'000);
  const std::optional<MarkMoment> mark = Control.MarkMomentNow();
  ASSERT_TRUE(mark);
  EXPECT_GT(mark->Time.Get(), LastPointTime());
  EXPECT_LT(mark->Time.Get(), LastPointTime() + 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerWrap,
    ::testing::Values(WrapCase{.Name = "WhileRecording", .Break = WrapBreak::None},
                      WrapCase{.Name = "WhilePaused", .Break = WrapBreak::Pause},
                      WrapCase{.Name = "WhileStopped", .Break = WrapBreak::Stop}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Continue of points that are not this run's

// Points that came from a file or a recovered journal (or none, after New) are not on the
// clock of the last run of this program: Continue carries on from the time of their last
// point, so that the new points follow the old ones.
enum class Replaced { BeforeAnyRun, AfterARun, AfterARunMonitoring, EmptyAfterARun };

struct ReplacedCase {
  const char* Name;
  Replaced How;
  int Points;  // in the collection that replaced the run's, one every 0.1 s from 0.1 s
  friend void PrintTo(const ReplacedCase& c, std::ostream* os) { *os << c.Name; }
};

class ContinueReplaced : public TimeBase, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ContinueReplaced, CarriesOnFromTheLastPoint) {
  const ReplacedCase& c = GetParam();
  if (c.How != Replaced::BeforeAnyRun) {
    // A run of 10 s that ended long ago.
    ASSERT_EQ(CommandOutcome::Done, Control.Run());
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(FireTimer());
    Control.Stop();
    Fakes->Time.Advance(600'000'000);
  }
  DataCollection loaded;
  for (int i = 1; i <= c.Points; ++i) loaded.Add(TDataPoint(i / 10.0, 1000.0));
  Exp.ReplaceData(loaded);
  if (c.How == Replaced::AfterARunMonitoring) {
    ASSERT_EQ(CommandOutcome::Done, Control.Pause());
  }

  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());

  ASSERT_EQ(c.Points + 3, Exp.Data.Count());
  const double lastOld = c.Points / 10.0;
  for (int i = c.Points; i < Exp.Data.Count(); ++i) {
    const double before = i == 0 ? 0.0 : Exp.Data.At(i - 1).Time.Get();
    EXPECT_GT(Exp.Data.At(i).Time.Get(), before) << "point " << i;
  }
  // The first new point a period after the last old one, as after a Stop of this run.
  EXPECT_GT(Exp.Data.At(c.Points).Time.Get(), lastOld + 0.05);
  EXPECT_LT(Exp.Data.At(c.Points).Time.Get(), lastOld + 0.2);
  EXPECT_FALSE(Host.Plotted.back().PenWasUp);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ContinueReplaced,
    ::testing::Values(
        // Recovered at start-up: 235 points, the last at 23.5 s.
        ReplacedCase{.Name = "BeforeAnyRun",        .How = Replaced::BeforeAnyRun,   .Points = 235},
        // Opened after a run of this program.
        ReplacedCase{.Name = "AfterARun",           .How = Replaced::AfterARun,      .Points = 235},
        ReplacedCase{.Name = "AfterARunMonitoring", .How = Replaced::AfterARunMonitoring,
                     .Points = 235},
        // New after a run: the clock starts again at 0.
        ReplacedCase{.Name = "EmptyAfterARun",      .How = Replaced::EmptyAfterARun, .Points = 0}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

// Whatever the timer module does meanwhile, no point of a Continue lies at or before the
// latest stored point: here its clock stands still from the Continue to the first tick.
TEST_F(TimeBase, ContinueNeverStoresAPointAtTheTimeOfTheLastOne) {
  DataCollection loaded;
  for (int i = 1; i <= 3; ++i) loaded.Add(TDataPoint(i / 10.0, 1000.0));
  Exp.ReplaceData(loaded);
  const double lastOld = LastPointTime();
  Ticklib->Stall();
  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  Ticklib->Script = {Ticklib->StalledAt};  // the first tick's time: the same millisecond
  Ticklib->Stalled = false;
  ASSERT_TRUE(FireTimer());
  ASSERT_TRUE(FireTimer());
  ASSERT_GE(Exp.Data.Count(), 4);
  for (int i = 1; i < Exp.Data.Count(); ++i) {
    EXPECT_GT(Exp.Data.At(i).Time.Get(), Exp.Data.At(i - 1).Time.Get()) << "point " << i;
  }
  EXPECT_GT(Exp.Data.At(3).Time.Get(), lastOld);
}

}  // namespace
