// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/slope_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "examine_setup.h"
#include "graph/recording_canvas.h"
#include "records/real6.h"
#include "units/number_text.h"

namespace {

// The least-squares slope by the centred two-pass formula, in long double: a different road
// to the same line than the normal equations.
struct Reference {
  long double Slope, MeanC, MeanT;
};

Reference ReferenceFit(const DataCollection& data, int lo, int hi) {
  long double mt = 0, mc = 0;
  for (int k = lo; k <= hi; ++k) {
    mt += data.At(k).Time.Get();
    mc += data.At(k).Capacitance.Get();
  }
  const int m = hi - lo + 1;
  mt /= m;
  mc /= m;
  long double sxy = 0, sxx = 0;
  for (int k = lo; k <= hi; ++k) {
    const long double dt = data.At(k).Time.Get() - mt;
    sxy += dt * (data.At(k).Capacitance.Get() - mc);
    sxx += dt * dt;
  }
  return {sxy / sxx, mc, mt};
}

// A recording: count points every `period` seconds from t0, the capacitance on a line of
// `slope` from c0 with normal noise; times and values stored as Real6.
DataCollection Recording(double t0, double period, int count, double slope, double c0, double noise,
                         unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> n(0, 1);
  DataCollection data;
  for (int k = 0; k < count; ++k) {
    const double t = t0 + k * period;
    data.Add(TDataPoint(t, c0 + slope * (t - t0) + noise * n(rng)));
  }
  return data;
}

struct FitCase {
  const char* Name;
  std::function<DataCollection()> Make;
};

class FitAgainstReference : public testing::TestWithParam<FitCase> {};

// Late in a day-long run the normal equations lose most of their digits; the shown slope
// must still be right in its third decimal, and far closer than that.
TEST_P(FitAgainstReference, AgreesWithTheCentredFit) {
  const DataCollection data = GetParam().Make();
  const int last = data.Count() - 1;
  const Reference ref = ReferenceFit(data, 0, last);
  const double r = static_cast<double>(ref.Slope);
  // The case must not sit on a rounding boundary of the third decimal.
  ASSERT_GT(std::fabs(std::fabs(r * 1000 - std::trunc(r * 1000)) - 0.5), 1e-3) << r;

  for (const auto& [first, second] : {std::pair{0, last}, std::pair{last, 0}}) {
    const std::optional<SlopeFit> fit = FitSlope(data, first, second);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->Slope, r, 1e-5);
    EXPECT_EQ(FormatFixed(fit->Slope, 3), FormatFixed(r, 3));
    EXPECT_NEAR(fit->MeanCapacitance, static_cast<double>(ref.MeanC), 1e-9 * ref.MeanC);
    EXPECT_NEAR(fit->MeanTime, static_cast<double>(ref.MeanT), 1e-9 * ref.MeanT);
    EXPECT_NEAR(fit->Intercept, static_cast<double>(ref.MeanC - ref.Slope * ref.MeanT),
                1e-5 * std::fabs(ref.MeanT));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, FitAgainstReference,
    testing::Values(
        FitCase{"ExactLine", [] { return Recording(1, 1, 100, 2, 1002, 0); }},
        // The second row is the first pivot: every time below a second.
        FitCase{"TimesBelowOneSecond", [] { return Recording(0.1, 0.1, 5, 3.21, 1000, 0.2); }},
        FitCase{"NoisyEarly", [] { return Recording(0.1, 0.1, 1000, 3.21, 1000, 5); }},
        FitCase{"TwoNeighboursLate", [] { return Recording(88000, 6, 2, 12.345, 4000, 0); }},
        FitCase{"TenPointsLate", [] { return Recording(88000, 6, 10, 1.5, 4000, 0.5); }},
        FitCase{"LateDayEverySixSeconds",
                [] { return Recording(86000, 6, 667, 1.234, 4000, 2, 3); }},
        FitCase{"LateDayFullCollection",
                [] { return Recording(86000, 0.1, DataCollection::ProgramLimit, 0.5, 4000, 1); }},
        FitCase{"WholeDay",
                [] { return Recording(6, 6, DataCollection::ProgramLimit, 0.02, 2000, 1, 2); }},
        FitCase{"Falling", [] { return Recording(10, 0.5, 400, -4.321, 4000, 3); }}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.Name); });

TEST(FitSlope, TwoNeighboursGiveTheirDifferenceQuotient) {
  DataCollection data;
  data.Add(TDataPoint(10, 1000));
  data.Add(TDataPoint(12.5, 1010));
  const std::optional<SlopeFit> fit = FitSlope(data, 1, 0);
  ASSERT_TRUE(fit);
  EXPECT_DOUBLE_EQ(fit->Slope, 4);
  EXPECT_DOUBLE_EQ(fit->Intercept, 960);
}

TEST(FitSlope, DegenerateStretchesGiveNoLine) {
  DataCollection data;
  data.Add(TDataPoint(0, 1000));
  data.Add(TDataPoint(0, 2000));
  data.Add(TDataPoint(5, 2000));
  EXPECT_FALSE(FitSlope(data, 0, 1));  // every time 0: a zero pivot
  EXPECT_FALSE(FitSlope(data, 2, 2));  // the same point twice
  EXPECT_TRUE(FitSlope(data, 0, 2));
}

TEST(SlopeText, FixedUnitsAndDecimals) {
  EXPECT_EQ(SlopeText({12.345, 0, 4567.8, 123.4}), "12.345 pF/s   4.5678 nF   123.4 s");
  EXPECT_EQ(SlopeText({-0.25, 0, 980, 0.04}), "-0.250 pF/s   0.9800 nF   0.0 s");
}

// --- The Ctrl-click on the graph -------------------------------------------------------------

struct SlopeCase {
  const char* Name;
  const char *TimeMin, *TimeMax, *CapMin, *CapMax;
  std::function<void(ExamineSetup&)> Fill;
  int First, Second;
  const char *Time, *Capacitance, *Index;
  std::optional<std::string> Slope;  // none: 905 keeps its text
};

void Line2T(ExamineSetup& s) {
  for (int t = 1; t <= 100; ++t) s.Add(t, 2 * t + 1000);
}

class CtrlClick : public testing::TestWithParam<SlopeCase> {};

// A plain pick at the first point, then a Ctrl-click at the second, on a plot of 1200
// pixels: at least ten pixels between points.
TEST_P(CtrlClick, ShowsTheSecondPointAndTheSlope) {
  const SlopeCase& c = GetParam();
  ExamineSetup s(1200, 500, c.TimeMin, c.TimeMax, c.CapMin, c.CapMax);
  c.Fill(s);
  s.DrawFrame();
  TRecordingCanvas canvas;
  const int y = s.Plot().Top + 50;
  ASSERT_EQ(LeftButtonDown(s.View, s.Exp, canvas, true, s.XOf(c.First), y, {}).Kind,
            ClickKind::Pick);
  ASSERT_EQ(s.View.Picking.PickIndex, c.First);
  const LeftClickResult r =
      LeftButtonDown(s.View, s.Exp, canvas, true, s.XOf(c.Second), y, {true, false});
  EXPECT_EQ(r.Kind, ClickKind::Slope);
  EXPECT_EQ(s.View.Picking.SecondIndex, c.Second);
  EXPECT_EQ(r.Readout.Time, c.Time);
  EXPECT_EQ(r.Readout.Capacitance, c.Capacitance);
  EXPECT_EQ(r.Readout.Index, c.Index);
  EXPECT_EQ(r.Readout.Slope, c.Slope);
  EXPECT_TRUE(s.View.Picking.SecondCrossShown);
  EXPECT_TRUE(s.View.Picking.PickCrossShown);
  EXPECT_EQ(s.View.Picking.PickIndex, c.First);
  EXPECT_EQ(s.View.Picking.SecondCross, (CanvasPoint{s.XOf(c.Second), s.YOf(c.Second)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtrlClick,
    testing::Values(SlopeCase{"ExactLine", "0", "120 s", "0", "5 nF", Line2T, 0, 99, "100.0 s",
                              "1.200 nF", "99", "2.000 pF/s   1.1010 nF   50.5 s"},
                    SlopeCase{"LaterPointFirst", "0", "120 s", "0", "5 nF", Line2T, 99, 0, "1.0 s",
                              "1.002 nF", "0", "2.000 pF/s   1.1010 nF   50.5 s"},
                    SlopeCase{"Neighbours", "0", "120 s", "0", "5 nF",
                              [](ExamineSetup& s) {
                                for (int t = 1; t <= 100; ++t) s.Add(t, 1000 + t * t);
                              },
                              10, 11, "12.0 s", "1.144 nF", "11",
                              "23.000 pF/s   1.1325 nF   11.5 s"},
                    SlopeCase{"SamePointTwice", "0", "120 s", "0", "5 nF", Line2T, 40, 40, "41.0 s",
                              "1.082 nF", "40", std::nullopt},
                    SlopeCase{"Falling", "0", "120 s", "0", "5 nF",
                              [](ExamineSetup& s) {
                                for (int t = 2; t <= 102; ++t) s.Add(t, 4000 - 1.5 * t);
                              },
                              100, 0, "2.0 s", "3.997 nF", "0", "-1.500 pF/s   3.9220 nF   52.0 s"},
                    SlopeCase{"MinutesAndMicrofarads", "0", "2 min", "0", "0.005 uF", Line2T, 0, 99,
                              "1.667 min", "0.0012 uF", "99", "2.000 pF/s   1.1010 nF   50.5 s"}),
    [](const testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.Name); });

class SlopeSeries : public testing::Test {
 protected:
  SlopeSeries() : s(1200, 500, "0", "120 s", "0", "5 nF") {
    Line2T(s);
    s.DrawFrame();
    LeftButtonDown(s.View, s.Exp, canvas, true, s.XOf(0), 100, {});
  }
  LeftClickResult CtrlAt(int index) {
    canvas.ClearRecords();
    return LeftButtonDown(s.View, s.Exp, canvas, true, s.XOf(index), 100, {true, false});
  }
  ExamineSetup s;
  TRecordingCanvas canvas;
};

// Each Ctrl-click erases the second cross of the one before and draws its own; the pick
// cross is left alone.
TEST_F(SlopeSeries, MovesTheSecondCross) {
  CtrlAt(50);
  const CanvasPoint before = s.View.Picking.SecondCross;
  CtrlAt(70);
  ASSERT_EQ(canvas.Lines.size(), 4u);
  EXPECT_EQ(canvas.Lines[0].From, (CanvasPoint{before.X - 10, before.Y}));
  EXPECT_EQ(canvas.Lines[2].From, (CanvasPoint{s.XOf(70) - 10, s.YOf(70)}));
  for (const RecordedLine& l : canvas.Lines) {
    EXPECT_TRUE(l.Invert);
    EXPECT_EQ(l.Clip, s.Plot());
  }
}

// The same point as the pick after a result: 902..904 show it, 905 keeps the result.
TEST_F(SlopeSeries, SamePointKeepsTheEarlierResult) {
  EXPECT_TRUE(CtrlAt(50).Readout.Slope);
  const LeftClickResult r = CtrlAt(0);
  EXPECT_EQ(r.Readout.Index, "0");
  EXPECT_FALSE(r.Readout.Slope);
  EXPECT_TRUE(s.View.Picking.SecondCrossShown);
}

// A Shift-click after an analysis corrects the first point; the second cross stays.
TEST_F(SlopeSeries, ShiftAfterwardsCorrectsTheFirstPoint) {
  CtrlAt(50);
  const LeftClickResult r = s.Press(canvas, s.XOf(50), s.Plot().Bottom - 200, {false, true});
  EXPECT_EQ(r.Kind, ClickKind::Correct);
  EXPECT_EQ(r.Correction->Index, 0);
  EXPECT_EQ(s.Exp.Data.At(0).Capacitance.Get(), 2000);
  EXPECT_TRUE(s.View.Picking.SecondCrossShown);
}

TEST(AnalyseSlope, ZeroPivotLeavesTheResultField) {
  ExamineSetup s(1200, 500, "0", "120 s", "0", "5 nF");
  s.Add(0, 1000);
  s.Add(0, 1100);
  s.DrawFrame();
  TRecordingCanvas canvas;
  const ReadoutUpdate r = AnalyseSlope(s.View, s.Exp, canvas, 0, 1);
  EXPECT_EQ(r.Index, "1");
  EXPECT_EQ(r.Capacitance, "1.100 nF");
  EXPECT_FALSE(r.Slope);
  EXPECT_TRUE(s.View.Picking.SecondCrossShown);
}

}  // namespace
