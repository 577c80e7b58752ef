// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Readings of 0: a converter that did not answer. A point is the mean of the readings of
// its averaging window that answered, stored when at least half of them did; otherwise the
// converter is asked whether it is ready: not ready stops the run with its message, ready
// leaves that tick without a point and says so in the status row. A single reading of 0 at
// the beep or break test is taken again briefly, so that a short drop is neither a break
// nor a fault.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/run_timing.h"
#include "run_fixture.h"

namespace {

class NoAnswer : public RunFixture {
 protected:
  NoAnswer() {
    Exp.Options.WaitForMembrane = 0;
    Exp.Options.EndBeep = 0;
    Exp.Options.StopOnBreak = 0;
  }

  // Three sound points, then the tick under test starts on a whole millisecond: with the
  // default averaging time of 8 ms its window is 90 readings of 0.1 ms.
  void RecordThree() {
    ASSERT_EQ(CommandOutcome::Done, Control.Run());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
    ASSERT_EQ(3, Exp.Data.Count());
    ClearLogs();
    Host.Beeps = 0;
    Fakes->MoveTo((Fakes->Time.Micros() / 1000 + 1) * 1000);
  }

  // From now on the converter reads `first` in order, then `then` for ever. While it reads
  // 0 it answers KapmodReady with `readyWhileZero`, otherwise it is ready.
  void Script(std::vector<std::uint16_t> first, std::uint16_t then, bool readyWhileZero) {
    auto pending = std::make_shared<std::deque<std::uint16_t>>(first.begin(), first.end());
    Kapmod->OnRead = [this, pending, then, readyWhileZero] {
      std::uint16_t r = then;
      if (!pending->empty()) {
        r = pending->front();
        pending->pop_front();
      }
      Kapmod->Ready = r != 0 || readyWhileZero;
      return r;
    };
  }
  // The window's readings: readings [dropFrom, dropTo) are 0, the others 1000.
  static std::vector<std::uint16_t> Window(int dropFrom, int dropTo) {
    std::vector<std::uint16_t> w(90, 1000);
    for (int i = dropFrom; i < dropTo && i < 90; ++i) w[static_cast<std::size_t>(i)] = 0;
    return w;
  }
};

// ---- The averaging window

struct WindowDropCase {
  const char* Name;
  int DropFrom, DropTo;  // the readings of 0 among the window's 90
  bool ReadyAfter;       // the converter says it is ready while it reads 0
  bool Stored;           // the point is stored (the mean of the readings that answered)
  bool Fault;            // the run stops with the converter's message
  friend void PrintTo(const WindowDropCase& c, std::ostream* os) { *os << c.Name; }
};

class WindowDrop : public NoAnswer, public ::testing::WithParamInterface<WindowDropCase> {};

TEST_P(WindowDrop, MeanOfTheReadingsThatAnswered) {
  const WindowDropCase& c = GetParam();
  RecordThree();
  // The converter is not ready while it does not answer, unless it says it is.
  Script(Window(c.DropFrom, c.DropTo), c.DropTo >= 90 ? 0 : 1000, c.ReadyAfter);
  const std::int64_t before = Kapmod->Reads;

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(90, Kapmod->Reads - before);
  if (c.Stored) {
    ASSERT_EQ(4, Exp.Data.Count());
    EXPECT_EQ(1000.0, Exp.Data.At(3).Capacitance.Get());
    EXPECT_EQ("1.000 nF", Host.Status[StatusCapacitance]);
    EXPECT_EQ("4", Host.Status[StatusCount]);
    EXPECT_EQ("", Host.Status[StatusReadout]);
    EXPECT_EQ(RunStateCode::Recording, Control.RunState());
    EXPECT_TRUE(Host.Faults.empty());
    // A window with enough answers asks the converter nothing.
    EXPECT_EQ(0, CountCalls("KapmodReady"));
    return;
  }
  EXPECT_EQ(3, Exp.Data.Count());
  EXPECT_EQ(3u, Host.Plotted.size());
  EXPECT_EQ(1, CountCalls("KapmodReady"));
  if (c.Fault) {
    EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
    ASSERT_EQ(1u, Host.Faults.size());
    EXPECT_EQ(ConverterFaultText, Host.Faults[0]);
    EXPECT_FALSE(Control.ModulesClaimed());
    return;
  }
  // Said in the status row, without a box; the run goes on and its next tick stores.
  EXPECT_TRUE(Host.Faults.empty());
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
  EXPECT_EQ(NoAnswerText, Host.Status[StatusCapacitance]);
  EXPECT_EQ(PointsLeftOutText(1), Host.Status[StatusReadout]);
  EXPECT_EQ("3", Host.Status[StatusCount]);
  EXPECT_TRUE(Host.TimerRunning);
  Kapmod->OnRead = nullptr;
  Kapmod->Reading = 1000;
  Kapmod->Ready = true;
  ASSERT_TRUE(FireTimer());
  ASSERT_EQ(4, Exp.Data.Count());
  EXPECT_EQ(1000.0, Exp.Data.At(3).Capacitance.Get());
  EXPECT_EQ(PointsLeftOutText(1), Host.Status[StatusReadout]);
}

// clang-format off
const WindowDropCase WindowDropCases[] = {
    {.Name = "NoDrop",             .DropFrom = 0,  .DropTo = 0,
     .ReadyAfter = true,  .Stored = true,  .Fault = false},
    // 3 ms of a converter that did not answer, in the middle of the window.
    {.Name = "ShortDrop",          .DropFrom = 30, .DropTo = 60,
     .ReadyAfter = true,  .Stored = true,  .Fault = false},
    {.Name = "HalfAnswered",       .DropFrom = 45, .DropTo = 90,
     .ReadyAfter = true,  .Stored = true,  .Fault = false},
    {.Name = "LessThanHalfReady",  .DropFrom = 44, .DropTo = 90,
     .ReadyAfter = true,  .Stored = false, .Fault = false},
    // Unplugged after five readings of the window: it stays away.
    {.Name = "UnpluggedMidWindow", .DropFrom = 5,  .DropTo = 1000,
     .ReadyAfter = false, .Stored = false, .Fault = true},
    {.Name = "NoneAnsweredReady",  .DropFrom = 0,  .DropTo = 1000,
     .ReadyAfter = true,  .Stored = false, .Fault = false},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Cases, WindowDrop, ::testing::ValuesIn(WindowDropCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NoAnswer, TicksWithoutAPointAreCountedInTheStatusRow) {
  RecordThree();
  Kapmod->Reading = 0;  // an answering converter that reads nothing
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
  EXPECT_EQ(3, Exp.Data.Count());
  EXPECT_EQ(PointsLeftOutText(3), Host.Status[StatusReadout]);
  // The clock of the status row goes on.
  EXPECT_EQ(FormatWithUnit(Control.Elapsed(), Exp.TimeAxis), Host.Status[StatusTime]);

  // Paused: the live value says so too; nothing is counted, since nothing is recorded.
  Control.Pause();
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(NoAnswerText, Host.Status[StatusCapacitance]);
  EXPECT_EQ(PointsLeftOutText(3), Host.Status[StatusReadout]);

  // A new recording counts afresh.
  Control.Stop();
  Kapmod->Reading = 1000;
  ASSERT_EQ(CommandOutcome::Done, Control.Continue());
  ASSERT_TRUE(FireTimer());
  Kapmod->Reading = 0;
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(PointsLeftOutText(1), Host.Status[StatusReadout]);
}

// Ticks without a point still count for the stop at the maximum time.
TEST_F(NoAnswer, TheMaximumTimeStopsARunWithoutPoints) {
  Exp.Options.StopAtMaxTime = 1;
  Exp.Method.TimeMaxText().Set("1 s");
  Exp.ParseAxes();
  RecordThree();
  Kapmod->Reading = 0;
  EXPECT_LT(RunUntilStopped(100), 100);
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_GE(Control.Elapsed(), 1.0);
  EXPECT_EQ(3, Exp.Data.Count());
  EXPECT_TRUE(Host.Faults.empty());
}

TEST(PointsLeftOut, SaysHowMany) {
  EXPECT_EQ("The converter did not answer: 1 point left out", PointsLeftOutText(1));
  EXPECT_EQ("The converter did not answer: 12 points left out", PointsLeftOutText(12));
}

TEST(WindowRule, AtLeastHalfOfTheReadingsAnswered) {
  EXPECT_FALSE(ReadingAnswered(0));
  EXPECT_TRUE(ReadingAnswered(1));
  EXPECT_TRUE(ReadingAnswered(65535));
  EXPECT_TRUE(WindowGivesPoint(1, 1));
  EXPECT_TRUE(WindowGivesPoint(1, 2));
  EXPECT_FALSE(WindowGivesPoint(1, 3));
  EXPECT_FALSE(WindowGivesPoint(0, 1));
  EXPECT_TRUE(WindowGivesPoint(45, 90));
  EXPECT_FALSE(WindowGivesPoint(44, 89));
  EXPECT_FALSE(WindowGivesPoint(0, 0));
  EXPECT_TRUE(WindowGivesPoint(1'000'000'000, 2'000'000'000));
}

// ---- The single readings of the end beep and the break test

struct SingleReadingCase {
  const char* Name;
  bool EndBeep;
  bool StopOnBreak;
  std::vector<std::uint16_t> First;  // the tick's first readings; then `Then` for ever
  std::uint16_t Then;
  bool ReadyWhileZero;
  bool Beeps;
  RunStateCode After;
  bool Fault;
  bool Stored;
  friend void PrintTo(const SingleReadingCase& c, std::ostream* os) { *os << c.Name; }
};

class SingleReading : public NoAnswer, public ::testing::WithParamInterface<SingleReadingCase> {};

TEST_P(SingleReading, ADropIsNeitherABreakNorAFault) {
  const SingleReadingCase& c = GetParam();
  Exp.Options.EndBeep = c.EndBeep ? 1 : 0;
  Exp.Options.StopOnBreak = c.StopOnBreak ? 1 : 0;
  RecordThree();
  Script(c.First, c.Then, c.ReadyWhileZero);

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(c.Beeps ? 1 : 0, Host.Beeps);
  EXPECT_EQ(c.After, Control.RunState());
  EXPECT_EQ(c.Fault ? 1u : 0u, Host.Faults.size());
  if (c.Fault) {
    EXPECT_EQ(ConverterFaultText, Host.Faults[0]);
  }
  EXPECT_EQ(c.Stored ? 4 : 3, Exp.Data.Count());
  if (c.Stored) {
    EXPECT_EQ(c.Then, Exp.Data.At(3).Capacitance.Get());
  }
}

// clang-format off
const SingleReadingCase SingleReadingCases[] = {
    {.Name = "BreakTestDropBackAtOnce", .EndBeep = false, .StopOnBreak = true,
     .First = {0}, .Then = 1000, .ReadyWhileZero = true,
     .Beeps = false, .After = RunStateCode::Recording, .Fault = false, .Stored = true},
    {.Name = "BreakTestDropNotReady", .EndBeep = false, .StopOnBreak = true,
     .First = {0, 0, 0, 0, 0}, .Then = 1000, .ReadyWhileZero = false,
     .Beeps = false, .After = RunStateCode::Recording, .Fault = false, .Stored = true},
    // A reading above 0 and below 500 is a break, also right after a drop.
    {.Name = "BreakAfterADrop", .EndBeep = false, .StopOnBreak = true,
     .First = {0, 0, 300}, .Then = 1000, .ReadyWhileZero = false,
     .Beeps = false, .After = RunStateCode::Stopped, .Fault = false, .Stored = false},
    {.Name = "Break", .EndBeep = false, .StopOnBreak = true,
     .First = {1}, .Then = 1000, .ReadyWhileZero = true,
     .Beeps = false, .After = RunStateCode::Stopped, .Fault = false, .Stored = false},
    {.Name = "ConverterGone", .EndBeep = true, .StopOnBreak = true,
     .First = {}, .Then = 0, .ReadyWhileZero = false,
     .Beeps = false, .After = RunStateCode::Stopped, .Fault = true, .Stored = false},
    // Readings of 0 from a converter that says it is ready: no break; the tick stores no
    // point and the run goes on.
    {.Name = "ZerosFromAReadyConverter", .EndBeep = true, .StopOnBreak = true,
     .First = {}, .Then = 0, .ReadyWhileZero = true,
     .Beeps = false, .After = RunStateCode::Recording, .Fault = false, .Stored = false},
    {.Name = "EndBeepDropBackAtOnce", .EndBeep = true, .StopOnBreak = false,
     .First = {0}, .Then = 1000, .ReadyWhileZero = false,
     .Beeps = false, .After = RunStateCode::Recording, .Fault = false, .Stored = true},
    {.Name = "EndBeepNoMembraneAfterADrop", .EndBeep = true, .StopOnBreak = false,
     .First = {0, 52}, .Then = 1000, .ReadyWhileZero = false,
     .Beeps = true, .After = RunStateCode::Recording, .Fault = false, .Stored = true},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Cases, SingleReading, ::testing::ValuesIn(SingleReadingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A drop that outlasts the break test's second look is bounded: the tick goes on to its
// window after a few milliseconds, and stops only when the converter says it is gone.
TEST_F(NoAnswer, TheBreakTestLooksAgainOnlyBriefly) {
  Exp.Options.StopOnBreak = 1;
  RecordThree();
  Script(std::vector<std::uint16_t>(2000, 0), 1000, true);
  const std::int64_t before = Kapmod->Reads;
  const std::int64_t startUs = Fakes->Time.Micros();
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
  // At most the few milliseconds of the second look, then the window of 9 ms.
  EXPECT_LE(Fakes->Time.Micros() - startUs,
            std::int64_t{AnswerRetryMs + 1} * 1000 + 9000 + Host.TimerInterval * 1000);
  EXPECT_LE(Kapmod->Reads - before, AnswerRetryReadings + 1 + 91);
}

}  // namespace
