// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The sampling tick through the window on the simulated modules: the calibration read at
// start-up in the capacitance, the averaging time from damping and period, the beep and
// break tests, the automatic zero correction, and the stops at the maximum time and at
// 16000 points, each seen in the status fields and the stored points.

#include <QAction>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "graph/qt_color.h"
#include "run_sim_window.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A calibration file of eight entries per array, entry 0 of the zero offsets and gains
// given as Real6 bytes, every other entry neutral.
Bytes CalibrationFile(Bytes zeroOffset0, Bytes gain0) {
  const Bytes zero = {0, 0, 0, 0, 0, 0};
  const Bytes one = {0x81, 0, 0, 0, 0, 0};
  Bytes file;
  auto add = [&file](const Bytes& entry) { file.insert(file.end(), entry.begin(), entry.end()); };
  for (int i = 0; i < 8; ++i) add(zero);  // AuxOffsets
  for (int i = 0; i < 8; ++i) add(one);   // AuxGains
  add(zeroOffset0);
  for (int i = 1; i < 8; ++i) add(zero);  // ZeroOffsets
  add(gain0);
  for (int i = 1; i < 8; ++i) add(one);  // Gains
  return file;
}

struct CalibrationCase {
  const char* Name;
  Bytes File;         // "kapmod.cal"; empty: none
  double Vessel;      // pF
  double Expected;    // pF, from readings of 1000 raw and a zero reading of 37.25 raw
  const char* Shown;  // status field 903
  bool Reported;      // a message says the file was not used
  friend void PrintTo(const CalibrationCase& c, std::ostream* os) { *os << c.Name; }
};

class Calibration : public SimWindowTest, public ::testing::WithParamInterface<CalibrationCase> {};

TEST_P(Calibration, ReadAtStartUpAndUsedByEveryTick) {
  const CalibrationCase& c = GetParam();
  if (!c.File.empty()) {
    std::ofstream out(Dir / "kapmod.cal", std::ios::binary);
    out.write(reinterpret_cast<const char*>(c.File.data()),
              static_cast<std::streamsize>(c.File.size()));
  }
  if (c.Reported) Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeSim();
  ASSERT_EQ(c.Reported ? 1u : 0u, Prompts.Messages.size());
  if (c.Reported) {
    EXPECT_NE(std::string::npos, Prompts.Messages[0].Text.find("neutral calibration"));
  }
  Exp().Options.VesselCapacitance.Set(c.Vessel);

  Key(Qt::Key_R);
  FireTimer();

  ASSERT_EQ(1, Exp().Data.Count());
  EXPECT_DOUBLE_EQ(c.Expected, Exp().Data.At(0).Capacitance.Get());
  EXPECT_EQ(c.Shown, Texts().StatusText(903));
  EXPECT_EQ("0.1 s", Texts().StatusText(902));
  EXPECT_EQ("1", Texts().StatusText(904));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Calibration,
    ::testing::Values(
        // The neutral table: the mean reading less the zero reading.
        CalibrationCase{.Name = "None",
                        .File = {},
                        .Vessel = 0.0,
                        .Expected = 962.75,
                        .Shown = "0.963 nF",
                        .Reported = false},
        CalibrationCase{.Name = "NoneWithVessel",
                        .File = {},
                        .Vessel = 12.5,
                        .Expected = 950.25,
                        .Shown = "0.950 nF",
                        .Reported = false},
        // Zero offset 10 (84 00 00 00 00 20) and gain 2 (82 00 00 00 00 00).
        CalibrationCase{.Name = "OffsetAndGain",
                        .File = CalibrationFile({0x84, 0, 0, 0, 0, 0x20}, {0x82, 0, 0, 0, 0, 0}),
                        .Vessel = 12.5,
                        .Expected = 1893.0,
                        .Shown = "1.893 nF",
                        .Reported = false},
        // A file that cannot be read whole is reported and the neutral table used.
        CalibrationCase{.Name = "Short",
                        .File = Bytes(100, 0x81),
                        .Vessel = 0.0,
                        .Expected = 962.75,
                        .Shown = "0.963 nF",
                        .Reported = true},
        CalibrationCase{.Name = "SixBytes",
                        .File = Bytes(6, 0x81),
                        .Vessel = 0.0,
                        .Expected = 962.75,
                        .Shown = "0.963 nF",
                        .Reported = true},
        // Gains that would turn every reading into nonsense: as damaged as a short file.
        // The largest 6-byte real (FF FF FF FF FF 7F) would record about 1.6e41 pF.
        CalibrationCase{
            .Name = "GainLargest",
            .File = CalibrationFile({0, 0, 0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
            .Vessel = 0.0,
            .Expected = 962.75,
            .Shown = "0.963 nF",
            .Reported = true},
        CalibrationCase{.Name = "GainNegative",
                        .File = CalibrationFile({0, 0, 0, 0, 0, 0}, {0x81, 0, 0, 0, 0, 0x80}),
                        .Vessel = 0.0,
                        .Expected = 962.75,
                        .Shown = "0.963 nF",
                        .Reported = true},
        CalibrationCase{.Name = "GainZero",
                        .File = CalibrationFile({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}),
                        .Vessel = 0.0,
                        .Expected = 962.75,
                        .Shown = "0.963 nF",
                        .Reported = true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct AveragingCase {
  const char* Name;
  int Damping;
  double Period;
  std::int32_t AveragingMs;
};

class Averaging : public SimWindowTest, public ::testing::WithParamInterface<AveragingCase> {};

TEST_P(Averaging, FromDampingAndPeriodAndReadForThatLong) {
  const AveragingCase& c = GetParam();
  MakeSim();
  Exp().Method.Damping.Set(static_cast<std::int16_t>(c.Damping));
  Exp().Method.Period.Set(c.Period);
  Key(Qt::Key_R);
  EXPECT_EQ(c.AveragingMs, Control().AveragingTime());
  const std::uint64_t before = World->ReadingCount();

  FireTimer();

  // Readings of 0.1 ms until the millisecond clock has passed the averaging time: at
  // least one, and more while it has not moved on. Two more are the beep and break tests.
  const std::uint64_t averaged = World->ReadingCount() - before - 2;
  EXPECT_GE(averaged, 10u * c.AveragingMs + 1);
  EXPECT_LE(averaged, 10u * c.AveragingMs + 10);
  EXPECT_EQ(1, Exp().Data.Count());
}

INSTANTIATE_TEST_SUITE_P(
    DampingAndPeriod, Averaging,
    ::testing::Values(
        AveragingCase{.Name = "Defaults", .Damping = 20, .Period = 0.1, .AveragingMs = 8},
        AveragingCase{
            .Name = "FullDampingOneSecond", .Damping = 100, .Period = 1.0, .AveragingMs = 400},
        AveragingCase{.Name = "CappedAt2000", .Damping = 100, .Period = 10.0, .AveragingMs = 2000},
        AveragingCase{.Name = "NoDamping", .Damping = 0, .Period = 0.1, .AveragingMs = 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The curve grows tick by tick on the live canvas, without a repaint of the graph.
TEST_F(SimWindowTest, EachTickDrawsTheNextSegmentOfTheCurve) {
  MakeSim();
  Exp().Method.TimeMaxText().Set("2 s");
  Key(Qt::Key_R);
  const CanvasRect plot = Graph().View().PlotRect();
  auto curvePixels = [&] {
    int red = 0;
    for (int y = plot.Top; y < plot.Bottom; ++y) {
      for (int x = plot.Left; x < plot.Right; ++x) {
        red += ToColorRef(Graph().BackBuffer().pixel(x, y)) == 0x0000FF;
      }
    }
    return red;
  };
  FireTimer();  // the first point only places the pen
  EXPECT_EQ(0, curvePixels());
  FireTimer();
  const int oneSegment = curvePixels();
  EXPECT_GT(oneSegment, 10);
  FireTimers(5);
  EXPECT_GT(curvePixels(), 4 * oneSegment);
}

TEST_F(SimWindowTest, EndBeepWithoutBreakStopBeepsOnEveryTickAndRecords) {
  MakeSim();
  Menu().Item(405)->trigger();  // Stop if membrane break: off
  ASSERT_FALSE(Menu().IsChecked(405));
  Key(Qt::Key_R);
  const int beeps = Prompts.Beeps;
  World->ForceReading(50);  // no membrane

  ASSERT_EQ(3, FireTimers(3));

  EXPECT_EQ(beeps + 3, Prompts.Beeps);
  EXPECT_EQ(RunStateCode::Recording, RunState());
  ASSERT_EQ(3, Exp().Data.Count());
  EXPECT_DOUBLE_EQ(12.75, Exp().Data.At(2).Capacitance.Get());
}

TEST_F(SimWindowTest, BreakWhileMonitoringStopsAtTheFirstTick) {
  MakeSim();
  Key(Qt::Key_P);
  FireTimer();
  EXPECT_EQ("0.963 nF", Texts().StatusText(903));
  World->ForceReading(50);

  FireTimer();

  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ("", World->ConverterOwner());
  EXPECT_FALSE(World->Prepared());
  EXPECT_EQ("", Texts().StatusText(901));
  EXPECT_EQ("", Texts().StatusText(903));
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_TRUE(Prompts.Messages.empty());
}

// The shortest interval the auto zero dialog accepts, renewed while monitoring.
TEST_F(SimWindowTest, AutoZeroRenewedOnTheFirstTickOneIntervalAfterTheStart) {
  SimScenario drifting = Quiet();
  drifting.ZeroDriftRaw = 0.8;
  MakeSim(drifting);
  Exp().Options.AutoZero = 1;
  Exp().Options.AutoZeroPeriod.Set(12000);
  Key(Qt::Key_P);
  const std::int32_t started = Control().LastZeroTime();
  const double firstZero = Control().ZeroValue();

  for (int i = 0; i < 60 && Control().LastZeroTime() == started; ++i) FireTimer();

  // Ticks come every 300 ms: the renewal is the first tick at least 12 s after the start.
  const std::int32_t renewed = Control().LastZeroTime();
  ASSERT_NE(started, renewed);
  EXPECT_GE(renewed - started, 12000);
  EXPECT_LT(renewed - started, 12000 + 300);
  EXPECT_NE(firstZero, Control().ZeroValue());
  EXPECT_EQ(RunStateCode::Monitoring, RunState());
}

TEST_F(SimWindowTest, PointAtTheMaximumTimeIsStoredThenTheRunStops) {
  MakeSim();
  Exp().Method.TimeMaxText().Set("1 s");
  Menu().Item(408)->trigger();  // Stop if max time: on
  ASSERT_TRUE(Menu().IsChecked(408));
  Key(Qt::Key_R);

  const int ticks = FireTimers(100);

  EXPECT_EQ(RunStateCode::Stopped, RunState());
  const DataCollection& data = Exp().Data;
  ASSERT_EQ(ticks, data.Count());
  EXPECT_GE(data.At(data.Count() - 1).Time.Get(), 1.0);
  EXPECT_LT(data.At(data.Count() - 2).Time.Get(), 1.0);
  EXPECT_FALSE(Control().ModulesClaimed());
}

TEST_F(SimWindowTest, RecordingStopsByItselfAt16000Points) {
  MakeSim();
  Exp().Method.Damping.Set(0);  // one reading per tick keeps the test quick

  Key(Qt::Key_R);
  const int ticks = FireTimers(16100);

  EXPECT_EQ(16000, ticks);
  EXPECT_EQ(16000, Exp().Data.Count());
  EXPECT_EQ("16000", Texts().StatusText(904));
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_EQ("", Texts().StatusText(901));
}

}  // namespace
