// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The moment of an event mark in each run state: the elapsed time on the run's time base
// (what a tick would take at that moment), the frozen clock of a pause, the latest point
// while stopped; and the marks going with the points of a new run.

#include <gtest/gtest.h>

#include <optional>

#include "run_fixture.h"

namespace {

class MarkMomentTest : public RunFixture {
 protected:
  MarkMomentTest() {
    // No readings before the point's time is taken: a tick at a moment takes that moment.
    Exp.Options.WaitForMembrane = 0;
    Exp.Options.EndBeep = 0;
    Exp.Options.StopOnBreak = 0;
  }
  void RecordPoints(int count) {
    ASSERT_EQ(Control.Run(), CommandOutcome::Done);
    for (int i = 0; i < count; ++i) ASSERT_TRUE(FireTimer());
    ASSERT_EQ(Exp.Data.Count(), count);
  }
  void Wait(std::int64_t micros) { Fakes->MoveTo(Fakes->Time.Micros() + micros); }
  Real6 LastPointTime() const { return Exp.Data.At(Exp.Data.Count() - 1).Time; }
};

TEST_F(MarkMomentTest, NoMomentWithoutAPoint) {
  EXPECT_FALSE(Control.MarkMomentNow());
  ASSERT_EQ(Control.Run(), CommandOutcome::Done);
  Wait(50'000);
  EXPECT_FALSE(Control.MarkMomentNow());
}

TEST_F(MarkMomentTest, WhileRecordingTheElapsedTimeATickWouldTakeNow) {
  RecordPoints(3);
  Wait(37'000);
  const std::optional<MarkMoment> moment = Control.MarkMomentNow();
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->PointIndex, 2);
  EXPECT_GT(moment->Time.Get(), LastPointTime().Get());
  // A tick at this very moment stores the same time as its point.
  Control.Tick();
  ASSERT_EQ(Exp.Data.Count(), 4);
  EXPECT_EQ(moment->Time, LastPointTime());
  EXPECT_EQ(moment->Time.Get(), Control.Elapsed());
}

TEST_F(MarkMomentTest, WhilePausedTheClockStandsWhereThePauseStoppedIt) {
  RecordPoints(4);
  Wait(30'000);
  ASSERT_EQ(Control.Pause(), CommandOutcome::Done);
  Wait(5'000'000);
  const std::optional<MarkMoment> moment = Control.MarkMomentNow();
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->PointIndex, 3);
  EXPECT_EQ(moment->Time.Get(), RoundReal6(Control.HaltTime() - Control.StartTime()));
  EXPECT_GT(moment->Time.Get(), LastPointTime().Get());
  Wait(5'000'000);
  EXPECT_EQ(Control.MarkMomentNow()->Time, moment->Time);
  // The recording goes on from there: the next point is not before the mark.
  ASSERT_EQ(Control.Continue(), CommandOutcome::Done);
  ASSERT_TRUE(FireTimer());
  EXPECT_GE(LastPointTime().Get(), moment->Time.Get());
}

TEST_F(MarkMomentTest, WhileStoppedOrMonitoringAtTheLatestPoint) {
  RecordPoints(5);
  Wait(60'000);
  Control.Stop();
  Wait(1'000'000);
  std::optional<MarkMoment> moment = Control.MarkMomentNow();
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->PointIndex, 4);
  EXPECT_EQ(moment->Time, LastPointTime());
  ASSERT_EQ(Control.Pause(), CommandOutcome::Done);
  ASSERT_EQ(Control.RunState(), RunStateCode::Monitoring);
  moment = Control.MarkMomentNow();
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->Time, LastPointTime());
}

TEST_F(MarkMomentTest, AClockThatWentBackPutsNoMarkBeforeItsPoint) {
  RecordPoints(3);
  Ticklib->Script.push_back(Ticklib->Now() - 5000);
  const std::optional<MarkMoment> moment = Control.MarkMomentNow();
  ASSERT_TRUE(moment);
  EXPECT_EQ(moment->Time, LastPointTime());
}

TEST_F(MarkMomentTest, ANewRunClearsTheMarksAndContinueKeepsThem) {
  RecordPoints(2);
  EventMark mark;
  mark.Time = LastPointTime();
  mark.PointIndex = 1;
  mark.Text = "stirred";
  Exp.AddMark(mark);
  Control.Stop();
  ASSERT_EQ(Control.Continue(), CommandOutcome::Done);
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(Exp.Marks.size(), 1u);
  Control.Stop();
  ASSERT_EQ(Control.Run(), CommandOutcome::Done);
  EXPECT_TRUE(Exp.Marks.empty());
}

}  // namespace
