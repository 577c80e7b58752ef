// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/point_picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "examine_setup.h"
#include "graph/recording_canvas.h"
#include "records/real6.h"

namespace {

// A plot 1024 pixels wide: the time under column x is low + (x - 65) / 1024 * (high - low),
// exact for the axes below.
constexpr CanvasRect WidePlot{65, 70, 65 + 1024, 570};

// Sets the limits alone, which is enough for looking up a time. The readout tests parse axis texts
// instead, because they also need a unit and decimals.
AxisRange TimeAxis(double low, double high) {
  AxisRange a;
  a.Low = low;
  a.High = high;
  return a;
}

// The times must be given in ascending order, since the lookup under test halves its way through
// them. The capacitance is the same for each point and plays no part in the choice.
DataCollection PointsAt(const std::vector<double>& times) {
  DataCollection data;
  for (double t : times) data.Add(TDataPoint(t, 1000));
  return data;
}

// With limits 0 and 2, column 256 stands for 256 / 1024 * 2 = 0.5, exactly halfway between points
// at 0 and 1. Columns 255 and 257 fall just to either side of it.
struct IndexCase {
  const char* Name;
  std::vector<double> Times;
  double Low, High;  // time axis
  int Column;        // x - left
  int Expected;
};

class IndexAtXCases : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexAtXCases, PicksTheNearestPoint) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(
      IndexAtX(PointsAt(c.Times), WidePlot, TimeAxis(c.Low, c.High), WidePlot.Left + c.Column),
      c.Expected);
}

// On an exact tie the index where the halving ended stays: for two points that is the later
// one, for three points the middle one from either side (a non-strict neighbour test would
// move to the outer point).
INSTANTIATE_TEST_SUITE_P(
    Small, IndexAtXCases,
    testing::Values(IndexCase{"OnePointLeftOfIt", {5}, 0, 10, 1, 0},
                    IndexCase{"OnePointRightOfIt", {5}, 0, 10, 1023, 0},
                    IndexCase{"TwoPointsLeftOfTheFirst", {0, 1}, -2, 2, 1, 0},
                    IndexCase{"TwoPointsRightOfTheLast", {0, 1}, -2, 2, 1023, 1},
                    IndexCase{"TwoPointsJustBeforeHalfway", {0, 1}, 0, 2, 255, 0},
                    IndexCase{"TwoPointsHalfway", {0, 1}, 0, 2, 256, 1},
                    IndexCase{"TwoPointsJustAfterHalfway", {0, 1}, 0, 2, 257, 1},
                    IndexCase{"ThreePointsFirstHalfway", {0, 1, 2}, 0, 2, 256, 1},
                    IndexCase{"ThreePointsSecondHalfway", {0, 1, 2}, 0, 2, 768, 1},
                    IndexCase{"ThreePointsNearTheLast", {0, 1, 2}, 0, 2, 769, 2}),
    [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.Name); });

// Index of the nearest time by a full scan; -1 when two are equally near.
int NearestByScan(const DataCollection& data, double t) {
  // Starts from point 0, so the collection must not be empty.
  int best = 0;
  bool tie = false;
  for (int i = 1; i < data.Count(); ++i) {
    const double d = std::fabs(data.At(i).Time.Get() - t);
    const double e = std::fabs(data.At(best).Time.Get() - t);
    // A strictly nearer point also cancels a tie found among farther ones; a tie counts only if it
    // is at the smallest distance.
    if (d < e) {
      best = i;
      tie = false;
    } else if (d == e) {
      tie = true;
    }
  }
  return tie ? -1 : best;
}

// A full collection with uneven steps: every column of the plot picks the nearest point,
// which a search with fewer halvings or a single-sided neighbour test misses.
TEST(IndexAtX, FullCollectionPicksTheNearestAtEveryColumn) {
  // The fixed seed makes a failing column reproducible. Steps of at least 0.05 keep the times
  // rising and distinct.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> step(0.05, 0.15);
  std::vector<double> times;
  double t = 0.1;
  for (int i = 0; i < DataCollection::ProgramLimit; ++i) {
    // The stored time is rounded to what a Real6 can hold, so `times` agrees with the collection.
    // The running `t` stays unrounded, so rounding errors do not add up over the points.
    times.push_back(RoundReal6(t));
    t += step(rng);
  }
  const DataCollection data = PointsAt(times);
  const AxisRange axis = TimeAxis(times[8000] - 3, times[8000] + 3);  // about 60 points
  int checked = 0;
  // Includes the right edge, so 1025 columns are tried.
  for (int x = WidePlot.Left; x <= WidePlot.Right; ++x) {
    // The divisor 1024.0 keeps the fraction; an integer division would give 0 for each column but
    // the last.
    const double at = RoundReal6(axis.Low + (x - WidePlot.Left) / 1024.0 * (axis.High - axis.Low));
    const int expected = NearestByScan(data, at);
    // A tie has no single right answer, so the column is skipped. The count below lets at most 24
    // of the 1025 columns go this way, so the test cannot pass by skipping nearly everything.
    if (expected < 0) continue;
    ASSERT_EQ(IndexAtX(data, WidePlot, axis, x), expected) << "column " << x;
    ++checked;
  }
  EXPECT_GT(checked, 1000);
}

// The axis reaches well past the data on both sides. Column 1 is about -97.9, before the first
// time of 0.1, and the last inner column is about 1997.9, after the last time. The search must
// stop at the end indexes there and not step outside the collection.
TEST(IndexAtX, FullCollectionEnds) {
  std::vector<double> times;
  for (int i = 0; i < DataCollection::ProgramLimit; ++i) times.push_back(RoundReal6((i + 1) * 0.1));
  const DataCollection data = PointsAt(times);
  const AxisRange axis = TimeAxis(-100, 2000);
  EXPECT_EQ(IndexAtX(data, WidePlot, axis, WidePlot.Left + 1), 0);
  EXPECT_EQ(IndexAtX(data, WidePlot, axis, WidePlot.Right - 1), DataCollection::ProgramLimit - 1);
  EXPECT_EQ(IndexAtX(data, WidePlot, axis, WidePlot.Left), 0);
}

// Halfway between two of 16100 points at whole seconds, the result is one of the two.
TEST(IndexAtX, FullCollectionHalfwayTiesPickOneOfTheTwo) {
  std::vector<double> times;
  for (int i = 0; i < DataCollection::ProgramLimit; ++i) times.push_back(i);
  const DataCollection data = PointsAt(times);
  const AxisRange axis = TimeAxis(8000, 8512);  // half a second per column
  // Odd columns are the halfway ones: column 3 is 8001.5 s, and 3 / 2 truncates to 1, so `before`
  // is 8001. Index and time are equal here because point i lies at i seconds.
  for (int column = 1; column < 1024; column += 2) {
    const int before = 8000 + column / 2;
    const int picked = IndexAtX(data, WidePlot, axis, WidePlot.Left + column);
    ASSERT_TRUE(picked == before || picked == before + 1) << "column " << column << ": " << picked;
  }
}

// Value is in seconds or picofarads whatever unit the axis shows: 90 on an axis in minutes reads
// 1.50 min, and 2345.6 on one in nanofarads reads 2.346 nF.
struct ReadoutCase {
  const char* Name;
  const char *Min, *Max;
  bool Time;
  double Value;
  const char* Expected;
};

class ReadoutTexts : public testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutTexts, InTheAxisUnitAndDecimals) {
  const ReadoutCase& c = GetParam();
  AxisRange axis;
  const AxisTexts texts = MakeAxisTexts(c.Min, c.Max);
  // Parsing fills the axis with the unit and decimals that the readout uses. If it fails, the test
  // stops here, as a comparison against a half-filled axis would mean nothing.
  ASSERT_TRUE(c.Time ? ParseTimeText(axis, texts) : ParseCapacitanceText(axis, texts));
  EXPECT_EQ(ReadoutText(c.Value, axis), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ReadoutTexts,
    testing::Values(ReadoutCase{"Seconds", "0", "100 s", true, 12.5, "12.5 s"},
                    ReadoutCase{"Nanofarads", "0", "5 nF", false, 2345.6, "2.346 nF"},
                    ReadoutCase{"NoDecimals", "0", "1000 s", true, 12.5, "13 s"},
                    ReadoutCase{"Minutes", "0", "10 min", true, 90, "1.50 min"},
                    ReadoutCase{"Microfarads", "0", "0.01 uF", false, 4567.8, "0.0046 uF"},
                    ReadoutCase{"Negative", "-1 nF", "4 nF", false, -250, "-0.250 nF"},
                    ReadoutCase{"FirstPoint", "0", "100 s", true, 0, "0.0 s"}),
    [](const testing::TestParamInfo<ReadoutCase>& info) { return std::string(info.param.Name); });

// --- The dispatch of a left-button press ----------------------------------------------------

struct DispatchCase {
  // The defaults describe a plain click well inside the plot, with measuring stopped, points
  // present and no pick shown. A table entry names just what differs, and its designators must
  // follow the order of these members.
  const char* Name;
  bool Stopped = true;
  bool Points = true;
  bool PickShown = false;
  bool SlopeOn = true;
  ClickKeys Keys{};
  int Dx = 300, Dy = 200;  // from the plot's top left
  ClickKind Expected = ClickKind::Pick;
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, ChoosesTheResponse) {
  const DispatchCase& c = GetParam();
  ExamineSetup s(700, 500, "0", "100 s", "0", "5 nF");
  if (c.Points) s.Add(50, 2000);
  s.Exp.Options.SlopeAnalysis.Set(c.SlopeOn ? SlopeAnalysisOn : 0);
  s.DrawFrame();
  s.View.Picking.PickCrossShown = c.PickShown;
  EXPECT_EQ(
      LeftClickKind(s.View, s.Exp, c.Stopped, s.Plot().Left + c.Dx, s.Plot().Top + c.Dy, c.Keys),
      c.Expected);
}

constexpr ClickKeys Ctrl{true, false};
constexpr ClickKeys Shift{false, true};
constexpr ClickKeys Both{true, true};

// Without a shown pick, Ctrl and Shift fall back to a plain pick. With one, Ctrl asks for the
// slope and wins over Shift while the slope option is on; with the option off, both keys together
// correct the point and Ctrl alone picks. Clicks on the four frame lines are ignored, so the
// usable columns run from 1 to 699 and the rows from 1 to 499.
INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    testing::Values(
        DispatchCase{.Name = "PlainWithoutPick"},
        DispatchCase{.Name = "PlainWithPick", .PickShown = true},
        DispatchCase{
            .Name = "CtrlWithPick", .PickShown = true, .Keys = Ctrl, .Expected = ClickKind::Slope},
        DispatchCase{.Name = "CtrlOptionOff", .PickShown = true, .SlopeOn = false, .Keys = Ctrl},
        DispatchCase{.Name = "CtrlWithoutPick", .Keys = Ctrl},
        DispatchCase{.Name = "ShiftWithPick",
                     .PickShown = true,
                     .Keys = Shift,
                     .Expected = ClickKind::Correct},
        DispatchCase{.Name = "ShiftWithoutPick", .Keys = Shift},
        DispatchCase{
            .Name = "BothWithPick", .PickShown = true, .Keys = Both, .Expected = ClickKind::Slope},
        DispatchCase{.Name = "BothOptionOff",
                     .PickShown = true,
                     .SlopeOn = false,
                     .Keys = Both,
                     .Expected = ClickKind::Correct},
        DispatchCase{.Name = "Running", .Stopped = false, .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "RunningWithPickShift",
                     .Stopped = false,
                     .PickShown = true,
                     .Keys = Shift,
                     .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "NoPoints", .Points = false, .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "LeftFrameLine", .Dx = 0, .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "RightFrameLine", .Dx = 700, .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "TopFrameLine", .Dy = 0, .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "BottomFrameLine", .Dy = 500, .Expected = ClickKind::Ignored},
        DispatchCase{.Name = "JustInsideTopLeft", .Dx = 1, .Dy = 1},
        DispatchCase{.Name = "JustInsideBottomRight", .Dx = 699, .Dy = 499},
        DispatchCase{.Name = "AbovePlot", .Dy = -30, .Expected = ClickKind::Ignored}),
    [](const testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.Name); });

// --- Picks and corrections through the recording canvas --------------------------------------

// Ten points, one every 10 s from 5 s, on a plot 1000 x 500: 10 pixels per second, 0.1 pixel
// per picofarad.
class Picking : public testing::Test {
 protected:
  Picking() : s(1000, 500, "0", "100 s", "0", "5 nF") {
    for (int i = 0; i < 10; ++i) s.Add(5 + 10 * i, 1000 + 200 * i);
    s.DrawFrame();
  }
  LeftClickResult Click(int x, int y, ClickKeys keys = {}) {
    canvas.ClearRecords();
    return s.Press(canvas, x, y, keys);
  }
  int ColumnOf(double time) const { return s.Plot().Left + static_cast<int>(time * 10); }

  ExamineSetup s;
  TRecordingCanvas canvas;
};

TEST_F(Picking, PlainPickShowsThePointAndItsCross) {
  const LeftClickResult r = Click(ColumnOf(33), 300);  // nearest: 35 s, index 3
  EXPECT_EQ(r.Kind, ClickKind::Pick);
  EXPECT_EQ(r.Readout.Time, "35.0 s");
  EXPECT_EQ(r.Readout.Capacitance, "1.600 nF");
  EXPECT_EQ(r.Readout.Index, "3");
  // An empty text here means the slope field is to be cleared. A field that is to keep its text is
  // left unset, as the correction test shows.
  EXPECT_EQ(r.Readout.Slope, "");
  const PickState& p = s.View.Picking;
  EXPECT_TRUE(p.PickCrossShown);
  EXPECT_FALSE(p.SecondCrossShown);
  EXPECT_EQ(p.PickIndex, 3);
  EXPECT_EQ(p.PickCross, (CanvasPoint{s.XOf(3), s.YOf(3)}));
  // The old cross at (-1, -1), then the new one; inverting, clipped to the plot.
  ASSERT_EQ(canvas.Lines.size(), 4u);
  EXPECT_EQ(canvas.Lines[0].From, (CanvasPoint{-11, -1}));
  EXPECT_EQ(canvas.Lines[0].To, (CanvasPoint{9, -1}));
  EXPECT_EQ(canvas.Lines[2].From, (CanvasPoint{p.PickCross.X - 10, p.PickCross.Y}));
  EXPECT_EQ(canvas.Lines[2].To, (CanvasPoint{p.PickCross.X + 10, p.PickCross.Y}));
  EXPECT_EQ(canvas.Lines[3].From, (CanvasPoint{p.PickCross.X, p.PickCross.Y + 10}));
  EXPECT_EQ(canvas.Lines[3].To, (CanvasPoint{p.PickCross.X, p.PickCross.Y - 10}));
  for (const RecordedLine& l : canvas.Lines) {
    EXPECT_TRUE(l.Invert);
    EXPECT_EQ(l.Clip, s.Plot());
    EXPECT_NE(l.Style, PenStyle::Null);
  }
}

// Drawing an inverted cross a second time restores the pixels below it, so both old crosses must
// be drawn again at their exact places. That makes two lines for each old cross and two for the
// new one, six in all.
TEST_F(Picking, PlainPickAfterSlopeErasesBothCrosses) {
  Click(ColumnOf(15), 300);
  // Copied now, because the later clicks overwrite the pick state.
  const CanvasPoint first = s.View.Picking.PickCross;
  Click(ColumnOf(75), 300, Ctrl);
  const CanvasPoint second = s.View.Picking.SecondCross;
  ASSERT_TRUE(s.View.Picking.SecondCrossShown);
  const LeftClickResult r = Click(ColumnOf(45), 300);
  EXPECT_EQ(r.Readout.Slope, "");
  EXPECT_FALSE(s.View.Picking.SecondCrossShown);
  ASSERT_EQ(canvas.Lines.size(), 6u);
  EXPECT_EQ(canvas.Lines[0].From, (CanvasPoint{first.X - 10, first.Y}));
  EXPECT_EQ(canvas.Lines[2].From, (CanvasPoint{second.X - 10, second.Y}));
}

TEST_F(Picking, FrameDrawingClearsThePick) {
  Click(ColumnOf(15), 300);
  Click(ColumnOf(75), 300, Ctrl);
  s.DrawFrame();
  EXPECT_FALSE(s.View.Picking.PickCrossShown);
  EXPECT_FALSE(s.View.Picking.SecondCrossShown);
  EXPECT_EQ(s.View.Picking.PickCross, (CanvasPoint{-1, -1}));
  // So Shift and Ctrl pick again.
  EXPECT_EQ(Click(ColumnOf(45), 300, Shift).Kind, ClickKind::Pick);
}

TEST_F(Picking, CrossOfAFarPointStaysWithinSixteenBits) {
  s.Exp.ChangePoint(4, WriteReal6(1e30));
  Click(ColumnOf(45), 300);
  EXPECT_EQ(s.View.Picking.PickCross.Y, -32768);
}

struct CorrectionCase {
  const char* Name;
  int Index;
  int Segments;  // segments through the point
};

// Picking already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Correction : public Picking, public testing::WithParamInterface<CorrectionCase> {};

// The correction erases the segments to the neighbours in the background colour, stores the
// value at the pointer's height and draws the segments again in the line colour.
TEST_P(Correction, StoresTheValueAtThePointerAndRedrawsTheSegments) {
  const int index = GetParam().Index;
  const LeftClickResult pick = Click(s.XOf(index), 300);
  const int y = s.Plot().Bottom - 321;  // 3210 pF
  const LeftClickResult r = Click(s.XOf(index) + 3, y, Shift);

  EXPECT_EQ(r.Kind, ClickKind::Correct);
  EXPECT_EQ(s.Exp.Data.At(index).Capacitance.Get(), 3210);
  EXPECT_EQ(s.Exp.Data.At(index).Time.Get(), 5 + 10 * index);
  ASSERT_TRUE(r.Correction);
  EXPECT_EQ(r.Correction->Index, index);
  EXPECT_EQ(r.Correction->Previous.Get(), 1000 + 200 * index);
  EXPECT_EQ(r.Correction->Corrected.Get(), 3210);
  EXPECT_EQ(r.Readout.Index, "3.210 nF");
  EXPECT_FALSE(r.Readout.Time);
  EXPECT_FALSE(r.Readout.Capacitance);  // 903 keeps the value from before
  EXPECT_FALSE(r.Readout.Slope);
  EXPECT_EQ(pick.Readout.Capacitance, ReadoutText(1000 + 200 * index, s.Exp.CapacitanceAxis));
  EXPECT_EQ(s.View.Picking.PickCross, (CanvasPoint{s.XOf(index), y}));
  EXPECT_TRUE(s.View.Picking.PickCrossShown);
  EXPECT_EQ(s.View.Picking.PickIndex, index);

  // Two inverted crosses, then the segments: first in the background, then in the line colour.
  std::vector<RecordedLine> segments;
  for (const RecordedLine& l : canvas.Lines)
    if (!l.Invert) segments.push_back(l);
  ASSERT_EQ(canvas.Lines.size() - segments.size(), 4u);
  const int n = GetParam().Segments;
  ASSERT_EQ(segments.size(), static_cast<std::size_t>(2 * n));
  const int from = std::max(index - 1, 0);
  for (int k = 0; k < n; ++k) {
    const RecordedLine& erase = segments[static_cast<std::size_t>(k)];
    const RecordedLine& draw = segments[static_cast<std::size_t>(n + k)];
    EXPECT_EQ(erase.PenColor, ExamineBackground);
    EXPECT_EQ(draw.PenColor, ExamineLineColor);
    EXPECT_EQ(erase.Clip, s.Plot());
    EXPECT_EQ(erase.From.X, s.XOf(from + k));
    EXPECT_EQ(draw.From.X, s.XOf(from + k));
    EXPECT_EQ(erase.To.X, s.XOf(from + k + 1));
  }
  // The erased segments meet at the old height, the new ones at the pointer's.
  auto heightAtPoint = [&](const RecordedLine& first) {
    return index == 0 ? first.From.Y : first.To.Y;
  };
  EXPECT_EQ(heightAtPoint(segments[0]), s.Plot().Bottom - (100 + 20 * index));
  EXPECT_EQ(heightAtPoint(segments[static_cast<std::size_t>(n)]), y);
}

INSTANTIATE_TEST_SUITE_P(Points, Correction,
                         testing::Values(CorrectionCase{"First", 0, 1},
                                         CorrectionCase{"Middle", 4, 2},
                                         CorrectionCase{"Last", 9, 1}),
                         [](const testing::TestParamInfo<CorrectionCase>& info) {
                           return std::string(info.param.Name);
                         });

// A capacitance axis given with the greater value first shows it at the bottom; the value at
// the pointer is the one that axis shows there.
TEST(CorrectionMirrored, TakesTheValueTheMirroredAxisShows) {
  ExamineSetup s(1000, 500, "0", "100 s", "5 nF", "0 nF");
  s.Add(50, 1000);
  s.DrawFrame();
  TRecordingCanvas canvas;
  s.Press(canvas, s.XOf(0), 300, {});
  const int y = s.Plot().Bottom - 100;  // a fifth of the way up from 5 nF to 0
  const LeftClickResult r = s.Press(canvas, s.XOf(0), y, Shift);
  EXPECT_EQ(s.Exp.Data.At(0).Capacitance.Get(), 4000);
  EXPECT_EQ(r.Readout.Index, "4.000 nF");
  EXPECT_EQ(s.YOf(0), y);
}

// The picking only reads the points: the correction is handed back for the window to store
// through the experiment, which tells the recording journal.
TEST(CorrectionValue, HandedBackNotStored) {
  ExamineSetup s(1000, 500, "0", "100 s", "0", "5 nF");
  s.Add(50, 1000);
  s.DrawFrame();
  TRecordingCanvas canvas;
  LeftButtonDown(s.View, s.Exp, canvas, true, s.XOf(0), 300, {});
  const LeftClickResult r =
      LeftButtonDown(s.View, s.Exp, canvas, true, s.XOf(0), s.Plot().Bottom - 300, Shift);
  ASSERT_TRUE(r.Correction);
  EXPECT_EQ(r.Correction->Corrected.Get(), 3000);
  EXPECT_EQ(r.Readout.Index, "3.000 nF");
  EXPECT_EQ(s.Exp.Data.At(0).Capacitance.Get(), 1000);
}

TEST(CorrectionValue, HeldAsAReal6) {
  ExamineSetup s(1000, 300, "0", "100 s", "0", "1 nF");  // 1000 / 300 pF per pixel
  s.Add(50, 100);
  s.DrawFrame();
  TRecordingCanvas canvas;
  s.Press(canvas, s.XOf(0), 200, {});
  s.Press(canvas, s.XOf(0), s.Plot().Bottom - 1, Shift);
  EXPECT_EQ(s.Exp.Data.At(0).Capacitance.Get(), RoundReal6(1000.0 / 300.0));
}

}  // namespace
