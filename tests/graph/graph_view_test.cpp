// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/graph_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph_math.h"
#include "graph/recording_canvas.h"
#include "graph_setup.h"
#include "records/real6.h"

namespace {

// Checks how the graph view draws its frame and turns measured points into pixels, using a
// recording canvas that keeps each call with the pen, clip and mode in force. DrawGraphFrame has
// to run first, because it stores the scales that TimeToX, CapacitanceToY and PlotPoint use. PenUp
// carries a curve from one PlotPoint call to the next: while it is set, the next point inside the
// plot is a move, otherwise a line. PaintGraph joins both steps and is held to the same calls as
// PlotPoint. A client area of 785 by 595 gives a plot from 65, 70 to 765, 570.
constexpr Color MarkColor = 0x00808080;
constexpr Color LineColor = 0x000000FF;
constexpr Color PlotBackground = 0x00F0FFFF;

// Lines of one pen: the columns of the vertical ones, or the rows of the horizontal ones,
// relative to `origin`, in the order drawn.
std::vector<int> Columns(const TRecordingCanvas& c, PenStyle style, int origin) {
  // Zero lines and mark lines share the mark colour, so the style is what tells them apart. Lines
  // in another colour are left out.
  std::vector<int> out;
  for (const RecordedLine& l : c.Lines)
    if (l.Style == style && l.PenColor == MarkColor && l.From.X == l.To.X)
      out.push_back(l.From.X - origin);
  return out;
}

// A line counts as horizontal when both its ends share a row. The drawing order is kept, so a test
// also sees in which direction the marks were counted.
std::vector<int> Rows(const TRecordingCanvas& c, PenStyle style, int origin) {
  std::vector<int> out;
  for (const RecordedLine& l : c.Lines)
    if (l.Style == style && l.PenColor == MarkColor && l.From.Y == l.To.Y)
      out.push_back(l.From.Y - origin);
  return out;
}

// The limits may run backwards, which makes a scale negative: 700 pixels from 100 down to 0 give
// 700 / -100 = -7 pixels per second.
struct ScaleCase {
  const char* Name;
  int PlotWidth, PlotHeight;
  double TimeLow, TimeHigh, CapLow, CapHigh;
  double XScale, YScale;
};

class Scales : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scales, AreStoredAsReal6) {
  const ScaleCase& c = GetParam();
  // The setup takes the size of the client area, so the wanted plot size is converted first.
  GraphSetup g(ClientWidthFor(c.PlotWidth), ClientHeightFor(c.PlotHeight), c.TimeLow, c.TimeHigh,
               c.CapLow, c.CapHigh);
  TRecordingCanvas canvas;
  // Drawing the frame is what computes the scales; what it records is not looked at here.
  g.View.DrawGraphFrame(canvas, g.Exp);
  // Compared exactly, without a tolerance, so the expected value must itself be rounded to Real6:
  // 500 / 5000 = 0.1 has no finite binary form.
  EXPECT_EQ(g.View.XScale(), c.XScale);
  EXPECT_EQ(g.View.YScale(), c.YScale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scales,
    testing::Values(ScaleCase{"Exact", 700, 500, 0, 100, -1000, 4000, 7.0, RoundReal6(0.1)},
                    ScaleCase{"Mirrored", 700, 500, 100, 0, 5000, 0, -7.0, -RoundReal6(0.1)},
                    // 1195 / 16100 and 705 / 5000 are not Real6 values: both are rounded once.
                    ScaleCase{"Rounded", 1195, 705, 0, 16100, 0, 5000,
                              RoundReal6Wide(1195.0L / 16100.0L), RoundReal6(0.141)}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.Name; });

// Both rectangles must come from SetLayout unchanged, whatever the client area of 2000 by 900
// would have given. The strip is recorded before the plot, and each has its own fill: the canvas's
// button face colour for the strip, the background option for the plot.
TEST(DrawGraphFrame, DrawsTheToolStripThenThePlotRectangle) {
  GraphSetup g(2000, 900, 0, 100, 0, 5000);
  g.Exp.Options.BackgroundColor.Set(PlotBackground);
  // Wherever the owner puts them.
  g.View.SetLayout({{600, 30, 1000, 52}, {70, 80, 1900, 860}});
  TRecordingCanvas canvas;
  canvas.ButtonFaceColor = 0x00A0B0C0;
  g.View.DrawGraphFrame(canvas, g.Exp);
  ASSERT_EQ(canvas.Rectangles.size(), 2u);
  const RecordedRectangle& strip = canvas.Rectangles[0];
  EXPECT_EQ(strip.Rect, (CanvasRect{600, 30, 1000, 52}));
  EXPECT_EQ(strip.Style, PenStyle::Solid);
  EXPECT_EQ(strip.PenColor, 0u);
  EXPECT_EQ(strip.Brush, std::optional<Color>(0x00A0B0C0));
  const RecordedRectangle& plot = canvas.Rectangles[1];
  EXPECT_EQ(plot.Rect, (CanvasRect{70, 80, 1900, 860}));
  EXPECT_EQ(g.View.PlotRect(), plot.Rect);
  EXPECT_EQ(plot.Style, PenStyle::Solid);
  EXPECT_EQ(plot.PenColor, 0u);
  EXPECT_EQ(plot.Brush, std::optional<Color>(PlotBackground));
  EXPECT_FALSE(plot.Invert);
  EXPECT_FALSE(plot.Clip.has_value());
}

// A canvas may arrive with a clip, inverting, transparent text and white text left on it. The
// frame has to undo all four before it draws; with the 5 by 5 clip still set, for example, nothing
// of the plot rectangle could appear.
TEST(DrawGraphFrame, StartsFromTheStateOfAFreshDeviceContext) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  TRecordingCanvas canvas;
  canvas.SetClipRect({0, 0, 5, 5});
  canvas.SetInvertMode(true);
  canvas.SetBackgroundOpaque(false);
  canvas.SetTextColor(0x00FFFFFF);
  // Drops the records of the calls above but keeps the state they set, which the frame must then
  // override.
  canvas.ClearRecords();
  g.View.DrawGraphFrame(canvas, g.Exp);
  for (const RecordedRectangle& r : canvas.Rectangles) {
    EXPECT_FALSE(r.Invert);
    EXPECT_FALSE(r.Clip.has_value());
  }
  for (const RecordedText& t : canvas.Texts) {
    EXPECT_TRUE(t.Opaque);
    EXPECT_EQ(t.TextColor, 0u);
  }
}

TEST(DrawGraphFrame, ClearsThePickState) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  // Both crosses start as shown at real positions, so the resets checked below cannot pass by
  // default values alone.
  g.View.Picking = {{100, 200}, true, {300, 400}, true};
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  EXPECT_EQ(g.View.Picking.PickCross, (CanvasPoint{-1, -1}));
  EXPECT_EQ(g.View.Picking.SecondCross, (CanvasPoint{-1, -1}));
  EXPECT_FALSE(g.View.Picking.PickCrossShown);
  EXPECT_FALSE(g.View.Picking.SecondCrossShown);
}

// A partition of n puts a mark at every nth part of the plot: 700 pixels in 10 parts give a step
// of 70. Marks that would fall on the frame are not expected, so 10 parts counted from an edge
// give 9 lines.
struct MarkCase {
  const char* Name;
  int PlotWidth, PlotHeight;
  double TimeLow, TimeHigh, CapLow, CapHigh;
  int Partition;
  std::vector<int> ZeroColumns;  // relative to left
  std::vector<int> ZeroRows;     // relative to top
  std::vector<int> MarkColumns;  // relative to left, in drawing order
  std::vector<int> MarkRows;     // relative to top, in drawing order
};

class MarkLines : public testing::TestWithParam<MarkCase> {};

// With -1000 to 4000 pF over 500 pixels the zero row lies 4000 * 0.1 = 400 below the top; the
// marks go down to 450 first, then up from 350 to 50. On the time axis those right of the zero
// column come first, then those left of it. With no zero in the range, counting starts at the left
// and top edges.
TEST_P(MarkLines, AreCountedFromTheZeroLines) {
  const MarkCase& c = GetParam();
  GraphSetup g(ClientWidthFor(c.PlotWidth), ClientHeightFor(c.PlotHeight), c.TimeLow, c.TimeHigh,
               c.CapLow, c.CapHigh, MarkDot, c.Partition);
  g.Exp.Options.MarkColor.Set(MarkColor);
  g.Exp.Options.BackgroundColor.Set(PlotBackground);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  const CanvasRect plot = g.View.PlotRect();
  // The marks use the dot pen here, so solid lines in the mark colour are the zero lines. A mark
  // drawn again at the zero position would show up as an extra entry in the dotted lists.
  EXPECT_EQ(Columns(canvas, PenStyle::Solid, plot.Left), c.ZeroColumns);
  EXPECT_EQ(Rows(canvas, PenStyle::Solid, plot.Top), c.ZeroRows);
  EXPECT_EQ(Columns(canvas, PenStyle::Dot, plot.Left), c.MarkColumns);
  EXPECT_EQ(Rows(canvas, PenStyle::Dot, plot.Top), c.MarkRows);
  for (const RecordedLine& l : canvas.Lines) {
    // Full height or full width of the plot; the gaps show the plot background.
    if (l.From.X == l.To.X) {
      EXPECT_EQ(l.From.Y, plot.Top);
      EXPECT_EQ(l.To.Y, plot.Bottom);
    } else {
      EXPECT_EQ(l.From.X, plot.Left);
      EXPECT_EQ(l.To.X, plot.Right);
    }
    EXPECT_EQ(l.Background, PlotBackground);
    EXPECT_TRUE(l.Opaque);
  }
}

// In the last case the offsets 70.5, 211.5 and 352.5 become 70, 212 and 352. The offset is rounded
// before the plot's left edge is added: 65 + 70.5 = 135.5 would round to 136, one column further
// right.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkLines,
    testing::Values(
        // Time 0 is the left edge: no vertical zero line.
        MarkCase{"TimeFromZero",
                 700,
                 500,
                 0,
                 100,
                 -1000,
                 4000,
                 10,
                 {},
                 {400},
                 {70, 140, 210, 280, 350, 420, 490, 560, 630},
                 {450, 350, 300, 250, 200, 150, 100, 50}},
        // -1 nF .. 4 nF: zero 100 pixels above the bottom, marks both ways, none on the frame.
        MarkCase{"CapacitanceAroundZero",
                 700,
                 500,
                 0,
                 100,
                 -1000,
                 4000,
                 5,
                 {},
                 {400},
                 {140, 280, 420, 560},
                 {300, 200, 100}},
        MarkCase{"ZeroOutsideTheRange",
                 700,
                 500,
                 10,
                 110,
                 1000,
                 6000,
                 10,
                 {},
                 {},
                 {70, 140, 210, 280, 350, 420, 490, 560, 630},
                 {50, 100, 150, 200, 250, 300, 350, 400, 450}},
        MarkCase{"TimeZeroInside",
                 700,
                 500,
                 -50,
                 50,
                 0,
                 5000,
                 10,
                 {350},
                 {},
                 {420, 490, 560, 630, 280, 210, 140, 70},
                 {450, 400, 350, 300, 250, 200, 150, 100, 50}},
        // The zero column equal to `right` is kept and counted down from.
        MarkCase{"Mirrored",
                 700,
                 500,
                 100,
                 0,
                 5000,
                 0,
                 10,
                 {},
                 {},
                 {630, 560, 490, 420, 350, 280, 210, 140, 70},
                 {50, 100, 150, 200, 250, 300, 350, 400, 450}},
        // A step of 70.5 pixels: the halves round to even.
        MarkCase{"HalvesRoundToEven",
                 705,
                 500,
                 0,
                 100,
                 0,
                 5000,
                 10,
                 {},
                 {},
                 {70, 141, 212, 282, 352, 423, 494, 564, 634},
                 {450, 400, 350, 300, 250, 200, 150, 100, 50}}),
    [](const testing::TestParamInfo<MarkCase>& info) { return info.param.Name; });

// A mark type and the pen it selects. Types 0 to 5 have fixed pens, and the two values tried
// outside that range, 9 and -1, fall back to the solid one.
struct PenCase {
  int MarkType;
  PenStyle Expected;
};

class MarkPen : public testing::TestWithParam<PenCase> {};

TEST_P(MarkPen, FollowsTheMarkType) {
  GraphSetup g(785, 595, 10, 110, 1000, 6000, GetParam().MarkType);
  g.Exp.Options.MarkColor.Set(MarkColor);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  // Ten parts leave 9 marks on each axis, 9 + 9 = 18. The null pen gives the same count, because
  // its lines are still sent to the canvas.
  ASSERT_EQ(canvas.Lines.size(), 18u);  // no zero lines in this range
  for (const RecordedLine& l : canvas.Lines) EXPECT_EQ(l.Style, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Types, MarkPen,
                         testing::Values(PenCase{0, PenStyle::Solid}, PenCase{1, PenStyle::Dash},
                                         PenCase{2, PenStyle::Dot}, PenCase{3, PenStyle::DashDot},
                                         PenCase{4, PenStyle::DashDotDot},
                                         PenCase{5, PenStyle::Null}, PenCase{9, PenStyle::Solid},
                                         PenCase{-1, PenStyle::Solid}));

// The zero lines have a solid pen of their own, independent of the mark type. They stay at column
// 50 * 7 = 350 and row 4000 * 0.1 = 400, counted from the plot's left edge 65 and top 70.
TEST(DrawGraphFrame, MarkTypeNoneKeepsTheZeroLines) {
  GraphSetup g(785, 595, -50, 50, -1000, 4000, MarkNone);
  g.Exp.Options.MarkColor.Set(MarkColor);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  EXPECT_EQ(Columns(canvas, PenStyle::Solid, 65), std::vector<int>{350});
  EXPECT_EQ(Rows(canvas, PenStyle::Solid, 70), std::vector<int>{400});
}

class DamagedPartition : public testing::TestWithParam<int> {};

// A partition the dialog would refuse, read from a damaged settings file: the frame is drawn
// without mark lines instead of dividing by zero or looping without end.
TEST_P(DamagedPartition, DrawsNoMarkLines) {
  // Neither range contains zero, so an empty list of lines below means that no mark line was
  // drawn, without zero lines to allow for.
  GraphSetup g(785, 595, 10, 110, 1000, 6000, MarkDot, GetParam());
  g.Exp.Options.MarkColor.Set(MarkColor);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  EXPECT_TRUE(canvas.Lines.empty());
  // The four axis labels do not depend on the partition and must still appear.
  EXPECT_EQ(canvas.Texts.size(), 4u);
}

// -32768 is the lowest signed 16-bit value and has no positive counterpart in that type, so taking
// the absolute value would not make it usable.
INSTANTIATE_TEST_SUITE_P(Values, DamagedPartition, testing::Values(0, -1, -32768));

// Steps below half a pixel: the loops still end (a mark may land on the frame or on the row
// just below it, where the classic program put it too).
// Equal limits are refused by the axis parser; should they come anyway, the scales saturate
// at the largest Real6 and every pixel computation saturates instead of overflowing.
TEST(DrawGraphFrame, EqualAxisLimitsSaturateTheScales) {
  // Both spans are zero, so 700 and 500 pixels have nothing to be divided by.
  GraphSetup g(785, 595, 5, 5, 20, 20);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  EXPECT_EQ(g.View.XScale(), Real6Max);
  EXPECT_EQ(g.View.YScale(), Real6Max);
  EXPECT_EQ(canvas.Texts.size(), 4u);
  g.View.PlotPoint(canvas, 6, 21, g.Exp);    // far right: skipped
  g.View.PlotPoint(canvas, 5, 1e30, g.Exp);  // x == left: skipped
  // Neither point was drawn, so the pen stays up and the next point inside the plot would begin
  // with a move.
  EXPECT_TRUE(g.View.PenUp);
}

// Even a client area of 0 by 0 gives a plot of 35 by 10 pixels. 255 parts then make steps of about
// 0.14 and 0.04 pixels, so many marks share a pixel, and a loop that relied on the rounded
// position moving on could stand still.
TEST(DrawGraphFrame, FinePartitionOnTheSmallestPlotEnds) {
  GraphSetup g(0, 0, 0, 100, 0, 5000, MarkDot, 255);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  const CanvasRect plot = g.View.PlotRect();
  EXPECT_EQ(plot, (CanvasRect{65, 70, 100, 80}));
  EXPECT_FALSE(canvas.Lines.empty());
  for (const RecordedLine& l : canvas.Lines) {
    // Right and Bottom are allowed as well, since with steps this small the last mark can round
    // onto the frame.
    EXPECT_GE(l.From.X, plot.Left);
    EXPECT_LE(l.From.X, plot.Right);
    EXPECT_GE(l.From.Y, plot.Top);
    EXPECT_LE(l.From.Y, plot.Bottom);
  }
}

// The padding is a fixed number of spaces, not a fill to a fixed length: "-1 nF" and "4 nF" both
// get 13 in front. Only the label at the left end of the time axis is padded behind.
TEST(DrawGraphFrame, LabelsArePaddedInTheirRectangles) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  g.Exp.Method.TimeMinText().Set("0");
  g.Exp.Method.TimeMaxText().Set("100 s");
  g.Exp.Method.CapMinText().Set("-1 nF");
  g.Exp.Method.CapMaxText().Set("4 nF");
  TRecordingCanvas canvas;
  canvas.WindowColor = 0x00EEDDCC;
  g.View.DrawGraphFrame(canvas, g.Exp);
  ASSERT_EQ(canvas.Texts.size(), 4u);
  struct Label {
    CanvasRect Rect;
    std::string Text;
    unsigned Align;
  };
  // In drawing order: both time labels below the plot, then the lower and upper capacitance labels
  // beside it. The capacitance boxes are 20 pixels high, centred on the plot's edges at 570 and
  // 70, and end 2 pixels before its left edge.
  const std::vector<Label> expected{
      {{65, 570, 130, 590}, "0" + std::string(15, ' '), AlignLeft | AlignTop},
      {{700, 570, 765, 590}, std::string(14, ' ') + "100 s", AlignRight | AlignTop},
      {{0, 560, 63, 580}, std::string(13, ' ') + "-1 nF", AlignRight | AlignTop},
      {{0, 60, 63, 80}, std::string(13, ' ') + "4 nF", AlignRight | AlignTop}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(canvas.Texts[i].Rect, expected[i].Rect);
    EXPECT_EQ(canvas.Texts[i].Text, expected[i].Text);
    EXPECT_EQ(canvas.Texts[i].Align, expected[i].Align);
    EXPECT_EQ(canvas.Texts[i].Background, 0x00EEDDCCu);
    EXPECT_TRUE(canvas.Texts[i].Opaque);
    EXPECT_EQ(canvas.Texts[i].TextColor, 0u);
  }
}

TEST(DrawGraphFrame, AnAxisTextWithoutItsNulIsCutToTwentyCharacters) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  // Fills the whole array, so no zero byte is left to end the text and the reader has to stop by
  // its own limit.
  std::fill(std::begin(g.Exp.Method.TimeTexts.Max.Bytes),
            std::end(g.Exp.Method.TimeTexts.Max.Bytes), 'x');
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  ASSERT_EQ(canvas.Texts.size(), 4u);
  EXPECT_EQ(canvas.Texts[1].Text, std::string(14, ' ') + std::string(20, 'x'));
}

// Plot 700 x 500 over 0..100 s and 0..5000 pF: 7 pixels per second, 0.1 per picofarad.
class PlotPointTest : public testing::Test {
 protected:
  // The frame goes to a canvas of its own, so that dc holds nothing but the calls made by
  // PlotPoint. Drawing it also sets the scales the points are mapped with.
  PlotPointTest() : g(785, 595, 0, 100, 0, 5000) { g.View.DrawGraphFrame(frame, g.Exp); }
  void Plot(double time, double cap) { g.View.PlotPoint(dc, time, cap, g.Exp); }
  GraphSetup g;
  TRecordingCanvas frame;
  TRecordingCanvas dc;
};

// A skipped point does not lift the pen, so the curve goes straight on from the last point drawn.
// Time 10 at 1000 pF is x = 65 + 70 = 135, y = 570 - 100 = 470; time 20 at 3000 pF is 205, 270.
TEST_F(PlotPointTest, SkipsTheEdgesAndJoinsAPointComingBack) {
  Plot(0, 1000);  // x == left
  EXPECT_TRUE(g.View.PenUp);
  Plot(10, 1000);  // first point inside: a move
  EXPECT_FALSE(g.View.PenUp);
  Plot(100, 2000);  // x == right
  Plot(150, 2000);  // beyond the axis
  Plot(20, 3000);   // back inside: joined to the last point drawn
  EXPECT_EQ(dc.Calls, (std::vector<std::string>{"MoveTo 135 470", "LineTo 205 270"}));
}

// PlotPoint sets neither pen nor clip, so whoever calls it must do so first, as PaintGraph does. A
// call besides the move and the line would break the exact comparison.
TEST_F(PlotPointTest, DrawsWithTheCanvasStateItIsGiven) {
  dc.SetPen(PenStyle::Dash, 0x00123456);
  dc.SetClipRect({1, 2, 3, 4});
  dc.ClearRecords();
  Plot(10, 1000);
  Plot(20, 1000);
  EXPECT_EQ(dc.Calls, (std::vector<std::string>{"MoveTo 135 470", "LineTo 205 470"}));
  ASSERT_EQ(dc.Lines.size(), 1u);
  EXPECT_EQ(dc.Lines[0].Style, PenStyle::Dash);
  EXPECT_EQ(dc.Lines[0].Clip, (CanvasRect{1, 2, 3, 4}));
}

struct ClampCase {
  double Capacitance;
  int Y;
};

class PlotPointClamp : public PlotPointTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(PlotPointClamp, KeepsRowsWithinSixteenBits) {
  // The first point is only a move; the second one makes the line whose end row is checked.
  Plot(10, 1000);
  Plot(20, GetParam().Capacitance);
  ASSERT_EQ(dc.Lines.size(), 1u);
  EXPECT_EQ(dc.Lines[0].To, (CanvasPoint{205, GetParam().Y}));
}

// Rows are held between -32000 and 32000. 2500 pF gives 570 - 250 = 320; 325690 pF gives 570 -
// 32569 = -31999, just inside, and 325700 pF reaches -32000 exactly.
INSTANTIATE_TEST_SUITE_P(Values, PlotPointClamp,
                         testing::Values(ClampCase{2500, 320}, ClampCase{1e12, -32000},
                                         ClampCase{-1e12, 32000}, ClampCase{Real6Max, -32000},
                                         ClampCase{-Real6Max, 32000}, ClampCase{325700, -32000},
                                         ClampCase{325690, -31999}));

TEST(PlotPoint, RoundsHalvesToEven) {
  // One pixel per second and per picofarad.
  GraphSetup g(785, 595, 0, 700, 0, 500);
  TRecordingCanvas canvas;
  g.View.DrawGraphFrame(canvas, g.Exp);
  // The offset is rounded alone, then added to the edge: 2.5 becomes 2 and 65 + 2 = 67, 3.5
  // becomes 4 and gives 69. Rounding 67.5 and 68.5 instead would give 68 twice.
  EXPECT_EQ(g.View.TimeToX(2.5, g.Exp.TimeAxis), 67);
  EXPECT_EQ(g.View.TimeToX(3.5, g.Exp.TimeAxis), 69);
  EXPECT_EQ(g.View.CapacitanceToY(2.5, g.Exp.CapacitanceAxis), 568);
  EXPECT_EQ(g.View.CapacitanceToY(3.5, g.Exp.CapacitanceAxis), 566);
  // Columns are not held to the 16-bit limits. An offset too large for an int has to saturate,
  // since converting such a double directly is undefined in C++.
  EXPECT_EQ(g.View.TimeToX(-1e38, g.Exp.TimeAxis), std::numeric_limits<int>::min());
}

TEST_F(PlotPointTest, MapsWithTheScalesOfTheLastFrame) {
  // The axis passed in changes at once, but the scale does not until the next frame; then 700 /
  // 200 = 3.5 pixels per second puts time 50 at 175.
  g.Exp.TimeAxis.High = 200;  // not drawn yet: still 7 pixels per second
  EXPECT_EQ(g.View.TimeToX(50, g.Exp.TimeAxis), 65 + 350);
  g.View.DrawGraphFrame(frame, g.Exp);
  EXPECT_EQ(g.View.TimeToX(50, g.Exp.TimeAxis), 65 + 175);
}

// Times and capacitances that meet every rule of the walk: before the axis, on both edges,
// beyond the axis and back, far above and below, repeated.
DataCollection AwkwardData() {
  DataCollection data;
  // 0.5 twice gives two rows in one column, and 1e9 and -1e9 reach both row limits. 99.9 is offset
  // 699.3, so column 764, the last one inside. 60 and 60.07 both round to offset 420 and row 310,
  // so the last segment has no length.
  const double samples[][2] = {{0, 100},    {-5, 200}, {0.5, 300}, {0.5, 4000},  {1, 1e9},
                               {1.2, -1e9}, {100, 50}, {120, 60},  {99.9, 70},   {99.9, 70},
                               {50, 2500},  {0, 10},   {60, 2600}, {60.07, 2601}};
  for (const auto& s : samples) data.Add(TDataPoint(s[0], s[1]));
  return data;
}

TEST(PaintGraph, DrawsEveryPointAsPlotPointWould) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  g.Exp.Options.LineColor.Set(LineColor);
  g.Exp.ReplaceData(AwkwardData());

  TRecordingCanvas expected;
  g.View.DrawGraphFrame(expected, g.Exp);
  // Only the scales from this frame are wanted; its own calls must not enter the comparison.
  expected.ClearRecords();
  g.View.PenUp = true;
  for (const TDataPoint& p : g.Exp.Data.All())
    g.View.PlotPoint(expected, p.Time.Get(), p.Capacitance.Get(), g.Exp);

  TRecordingCanvas frame;
  TRecordingCanvas dc;
  // Set wrongly on purpose: if PaintGraph did not lift the pen itself, its curve would begin with
  // a LineTo instead of a MoveTo.
  g.View.PenUp = false;
  g.View.PaintGraph(frame, dc, g.Exp);
  EXPECT_TRUE(g.View.PenUp);
  ASSERT_GE(dc.Calls.size(), 2u);
  EXPECT_EQ(dc.Calls[0], "SetClipRect 65 70 765 570");
  EXPECT_EQ(dc.Calls[1], "SetPen Solid 0x000000ff");
  // Behind the clip and the pen, the calls must match the point by point drawing one for one, in
  // the same order.
  EXPECT_EQ(std::vector<std::string>(dc.Calls.begin() + 2, dc.Calls.end()), expected.Calls);
  EXPECT_EQ(frame.Rectangles.size(), 2u);  // the frame went to its own canvas
  for (const RecordedLine& l : dc.Lines) {
    EXPECT_EQ(l.Clip, g.View.PlotRect());
    EXPECT_EQ(l.PenColor, LineColor);
  }
}

TEST(PaintGraph, OnOneCanvasTheCurveIsClippedAndTheFrameIsNot) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  g.Exp.ReplaceData(AwkwardData());
  TRecordingCanvas canvas;
  canvas.SetClipRect(g.View.PlotRect());  // left over from an earlier paint
  // With one canvas for both, the order matters: the frame must drop the old clip before the
  // labels, which lie outside the plot, and the curve must set it again afterwards.
  g.View.PaintGraph(canvas, canvas, g.Exp);
  EXPECT_EQ(canvas.Texts.size(), 4u);
  for (const RecordedText& t : canvas.Texts) EXPECT_FALSE(t.Clip.has_value());
  EXPECT_FALSE(canvas.Lines.empty());
  EXPECT_EQ(canvas.Lines.back().Clip, g.View.PlotRect());
  EXPECT_TRUE(g.View.PenUp);
}

// Moves and DataLines count what reaches the curve's canvas: n points inside the plot make one
// move and n - 1 lines, and points on or beyond the edges add nothing.
struct CurveCase {
  const char* Name;
  std::vector<std::array<double, 2>> Samples;
  int Moves;
  int DataLines;
};

class PaintGraphCurves : public testing::TestWithParam<CurveCase> {};

TEST_P(PaintGraphCurves, MovesOnceAndLeavesThePenUp) {
  GraphSetup g(785, 595, 0, 100, 0, 5000);
  g.Exp.Options.LineColor.Set(LineColor);
  for (const auto& s : GetParam().Samples) g.Exp.StorePoint(TDataPoint(s[0], s[1]));
  TRecordingCanvas frame, dc;
  g.View.PaintGraph(frame, dc, g.Exp);
  // Matches calls that begin with "MoveTo". The frame is on the other canvas, so its moves and
  // lines are not counted.
  const auto moves = std::count_if(dc.Calls.begin(), dc.Calls.end(),
                                   [](const std::string& c) { return c.rfind("MoveTo", 0) == 0; });
  EXPECT_EQ(moves, GetParam().Moves);
  EXPECT_EQ(static_cast<int>(dc.Lines.size()), GetParam().DataLines);
  EXPECT_TRUE(g.View.PenUp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaintGraphCurves,
    testing::Values(CurveCase{"Empty", {}, 0, 0}, CurveCase{"SinglePoint", {{{50, 2500}}}, 1, 0},
                    CurveCase{"OnlyOnTheEdges", {{{0, 1}}, {{100, 2}}, {{200, 3}}}, 0, 0},
                    CurveCase{"ThreeInside", {{{10, 1}}, {{20, 2}}, {{30, 3}}}, 1, 2}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.Name; });

}  // namespace
