// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/zoom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "examine_setup.h"
#include "graph/recording_canvas.h"

namespace {

// A plot 1000 x 500 at (65, 70)-(1065, 570): 0.1 s and 10 pF per pixel.
class Zoom : public testing::Test {
 protected:
  // Derived fixtures change only the width or the time maximum, so 10 pF per row holds for them
  // too. The time scale is timeMax over plotWidth: 1000 s on 3000 pixels gives a third of a second
  // per pixel.
  explicit Zoom(int plotWidth = 1000, const char* timeMax = "100 s")
      : s(plotWidth, 500, "0", timeMax, "0", "5 nF") {
    s.DrawFrame();
  }
  // Offsets from the plot's top left become canvas coordinates. They are not limited, so negative
  // or oversized values give points outside the plot.
  int X(int dx) const { return s.Plot().Left + dx; }
  int Y(int dy) const { return s.Plot().Top + dy; }
  // A drag and its release; the texts of a zoom taken as the window takes them.
  ZoomResult Drag(int x0, int y0, int x1, int y1) {
    // The first flag says that no run is in progress, the second one of MouseMove that the right
    // button is held. A press, one move and a release give four inverted rectangles in the canvas
    // records.
    zoom.RightButtonDown(canvas, s.Plot(), true, x0, y0);
    zoom.MouseMove(canvas, s.Plot(), true, true, x1, y1);
    const ZoomRelease release = zoom.RightButtonUp(canvas, s.Plot(), true, s.Exp);
    // Only a zoom that went through has its texts taken; after None or Refused the method and the
    // axes must be as they were, which the tests then check.
    if (release.Result == ZoomResult::Zoomed) Take(release.Texts);
    return release.Result;
  }
  // The texts into the method and both axes parsed again from them.
  void Take(const AxisTextBlock& texts) {
    // The texts must be stored first, because ParseAxes works from what the method holds. Undo's
    // texts go the same way.
    SetAxisTexts(s.Exp.Method, texts);
    s.Exp.ParseAxes();
  }
  // Order: time minimum, time maximum, capacitance minimum, capacitance maximum. Only the maximum
  // carries the unit.
  std::vector<std::string> Texts() const {
    return {s.Exp.Method.TimeMinText().Get(), s.Exp.Method.TimeMaxText().Get(),
            s.Exp.Method.CapMinText().Get(), s.Exp.Method.CapMaxText().Get()};
  }

  ExamineSetup s;
  TZoom zoom;
  TRecordingCanvas canvas;
};

// One drag with the texts and axis limits it must give. Low may be greater than High, for a
// mirrored axis. Capacitance limits are in pF although the texts are in nF, so "4.000 nF" stands
// beside 4000.
struct DragCase {
  const char* Name;
  int X0, Y0, X1, Y1;  // from the plot's top left
  std::vector<std::string> Texts;
  double TimeLow, TimeHigh, CapLow, CapHigh;
};

class ZoomDirections : public Zoom, public testing::WithParamInterface<DragCase> {};

// The press corner gives the time minimum and the capacitance maximum, the pointer corner
// the time maximum and the capacitance minimum, unsorted: a drag to the left or upwards
// mirrors that axis.
TEST_P(ZoomDirections, TakesTheLimitsFromTheCorners) {
  // DownRight in numbers: columns 200 and 600 at 0.1 s give 20 and 60 s. Rows count down from 5000
  // pF at the top, so row 100 is 5000 - 1000 = 4000 pF and row 400 is 5000 - 4000 = 1000 pF.
  const DragCase& c = GetParam();
  const AxisTextBlock before = AxisTextsOf(s.Exp.Method);
  EXPECT_EQ(Drag(X(c.X0), Y(c.Y0), X(c.X1), Y(c.Y1)), ZoomResult::Zoomed);
  EXPECT_EQ(Texts(), c.Texts);
  // Exact comparison works because the axes are parsed from the rounded texts and do not keep the
  // raw pixel arithmetic.
  EXPECT_EQ(s.Exp.TimeAxis.Low, c.TimeLow);
  EXPECT_EQ(s.Exp.TimeAxis.High, c.TimeHigh);
  EXPECT_EQ(s.Exp.CapacitanceAxis.Low, c.CapLow);
  EXPECT_EQ(s.Exp.CapacitanceAxis.High, c.CapHigh);
  EXPECT_EQ(s.Exp.TimeAxis.Decimals, 2);  // from the new texts: 20.0 and 60.0
  EXPECT_EQ(s.Exp.CapacitanceAxis.UnitName, "nF");
  EXPECT_TRUE(zoom.Zoomed());
  EXPECT_FALSE(zoom.ZoomDragging());
  // Two sets of texts are kept: the ones from before the zoom, which Undo gives back, and the ones
  // the zoom produced, now in the method.
  EXPECT_EQ(zoom.SavedAxisTexts(), before);
  EXPECT_EQ(zoom.ZoomTexts(), AxisTextsOf(s.Exp.Method));

  // The empty band of the press, erased and drawn again at the pointer, erased at the release.
  const CanvasRect press{X(c.X0), Y(c.Y0), X(c.X0), Y(c.Y0)};
  // The canvas gets the band with its corners sorted, whatever way the drag went, hence min and
  // max. UpLeft, from (600, 400) to (200, 100), is inverted as (200, 100)-(600, 400).
  const CanvasRect band{X(std::min(c.X0, c.X1)), Y(std::min(c.Y0, c.Y1)), X(std::max(c.X0, c.X1)),
                        Y(std::max(c.Y0, c.Y1))};
  // Inverting the same rectangle twice restores the pixels, so each one has to appear in pairs for
  // nothing to stay on the plot.
  EXPECT_EQ(canvas.Inverted, (std::vector<CanvasRect>{press, press, band, band}));
}

INSTANTIATE_TEST_SUITE_P(Drags, ZoomDirections,
                         testing::Values(DragCase{"DownRight",
                                                  200,
                                                  100,
                                                  600,
                                                  400,
                                                  {"20.0", "60.0 s", "1.000", "4.000 nF"},
                                                  20,
                                                  60,
                                                  1000,
                                                  4000},
                                         DragCase{"DownLeft",
                                                  600,
                                                  100,
                                                  200,
                                                  400,
                                                  {"60.0", "20.0 s", "1.000", "4.000 nF"},
                                                  60,
                                                  20,
                                                  1000,
                                                  4000},
                                         DragCase{"UpRight",
                                                  200,
                                                  400,
                                                  600,
                                                  100,
                                                  {"20.0", "60.0 s", "4.000", "1.000 nF"},
                                                  20,
                                                  60,
                                                  4000,
                                                  1000},
                                         DragCase{"UpLeft",
                                                  600,
                                                  400,
                                                  200,
                                                  100,
                                                  {"60.0", "20.0 s", "4.000", "1.000 nF"},
                                                  60,
                                                  20,
                                                  4000,
                                                  1000}),
                         [](const testing::TestParamInfo<DragCase>& info) {
                           return std::string(info.param.Name);
                         });

// Left and Top hold the press corner, Right and Bottom the pointer corner, unsorted. The press
// corner is raised to the left and top edges only, the pointer corner lowered to the right and
// bottom edges only. A press at (-20, -30) therefore gives (0, 0) and (-20, -30), one at (1010,
// 520) gives (1010, 520) and (1000, 500). Each press starts over without a release in between.
TEST_F(Zoom, PressIsMovedOntoThePlotAcrossLeftAndTopOnly) {
  zoom.RightButtonDown(canvas, s.Plot(), true, X(-20), Y(-30));
  EXPECT_EQ(zoom.ZoomRect(), (CanvasRect{X(0), Y(0), X(-20), Y(-30)}));
  zoom.RightButtonDown(canvas, s.Plot(), true, X(1010), Y(520));
  EXPECT_EQ(zoom.ZoomRect(), (CanvasRect{X(1010), Y(520), X(1000), Y(500)}));
  zoom.RightButtonDown(canvas, s.Plot(), true, X(300), Y(200));
  EXPECT_EQ(zoom.ZoomRect(), (CanvasRect{X(300), Y(200), X(300), Y(200)}));
}

// Unlike the press, a move limits the pointer corner at all four edges: (-50, 550) becomes (0,
// 500) and (1200, -70) becomes (1000, 0). The press corner stays put.
TEST_F(Zoom, PointerCornerIsLimitedToThePlot) {
  zoom.RightButtonDown(canvas, s.Plot(), true, X(300), Y(200));
  zoom.MouseMove(canvas, s.Plot(), true, true, X(-50), Y(550));
  EXPECT_EQ(zoom.ZoomRect(), (CanvasRect{X(300), Y(200), X(0), Y(500)}));
  zoom.MouseMove(canvas, s.Plot(), true, true, X(1200), Y(-70));
  EXPECT_EQ(zoom.ZoomRect(), (CanvasRect{X(300), Y(200), X(1000), Y(0)}));
}

TEST_F(Zoom, EveryMoveErasesTheBandDrawnLast) {
  zoom.RightButtonDown(canvas, s.Plot(), true, X(300), Y(200));
  zoom.MouseMove(canvas, s.Plot(), true, true, X(400), Y(250));
  zoom.MouseMove(canvas, s.Plot(), true, true, X(250), Y(100));
  const CanvasRect first{X(300), Y(200), X(400), Y(250)};
  const CanvasRect second{X(250), Y(100), X(300), Y(200)};
  // One rectangle from the press, then an erase and a draw for each of the two moves. Index 2 is
  // the first band drawn, 3 the same band erased, 4 the second band, sorted because the pointer
  // went up and left of the press.
  ASSERT_EQ(canvas.Inverted.size(), 5u);
  EXPECT_EQ(canvas.Inverted[2], first);
  EXPECT_EQ(canvas.Inverted[3], first);
  EXPECT_EQ(canvas.Inverted[4], second);
}

// The pointer position at the release; the press is at (300, 200) in every case.
struct ZeroCase {
  const char* Name;
  int X1, Y1;
};

class ZeroBand : public Zoom, public testing::WithParamInterface<ZeroCase> {};

// A band without width or without height is enough to zoom nothing, since one axis would get two
// equal limits. The drag still ends, so the next move does not continue it.
TEST_P(ZeroBand, ZoomsNothing) {
  const AxisTextBlock before = AxisTextsOf(s.Exp.Method);
  const AxisRange time = s.Exp.TimeAxis;
  EXPECT_EQ(Drag(X(300), Y(200), X(GetParam().X1), Y(GetParam().Y1)), ZoomResult::None);
  EXPECT_EQ(AxisTextsOf(s.Exp.Method), before);
  EXPECT_EQ(s.Exp.TimeAxis.Low, time.Low);
  EXPECT_EQ(s.Exp.TimeAxis.High, time.High);
  EXPECT_FALSE(zoom.Zoomed());
  EXPECT_FALSE(zoom.ZoomDragging());
}

INSTANTIATE_TEST_SUITE_P(Bands, ZeroBand,
                         testing::Values(ZeroCase{"NoMove", 300, 200},
                                         ZeroCase{"VerticalOnly", 300, 400},
                                         ZeroCase{"HorizontalOnly", 600, 200}),
                         [](const testing::TestParamInfo<ZeroCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(Zoom, NothingWhileARunIsInProgress) {
  zoom.RightButtonDown(canvas, s.Plot(), false, X(300), Y(200));
  EXPECT_FALSE(zoom.ZoomDragging());
  zoom.MouseMove(canvas, s.Plot(), false, true, X(400), Y(300));
  EXPECT_TRUE(canvas.Inverted.empty());
  // A drag begun while stopped ends only with a release while stopped.
  zoom.RightButtonDown(canvas, s.Plot(), true, X(300), Y(200));
  zoom.MouseMove(canvas, s.Plot(), true, true, X(400), Y(300));
  // The refused release leaves the drag and its band alone, so the later release zooms with the
  // corners from before.
  EXPECT_EQ(zoom.RightButtonUp(canvas, s.Plot(), false, s.Exp).Result, ZoomResult::None);
  EXPECT_TRUE(zoom.ZoomDragging());
  EXPECT_EQ(zoom.RightButtonUp(canvas, s.Plot(), true, s.Exp).Result, ZoomResult::Zoomed);
}

TEST_F(Zoom, MoveWithoutTheRightButtonDrawsNothing) {
  zoom.RightButtonDown(canvas, s.Plot(), true, X(300), Y(200));
  // Drops the rectangle of the press, so that the check below sees only what the move draws.
  canvas.ClearRecords();
  zoom.MouseMove(canvas, s.Plot(), true, false, X(400), Y(300));
  EXPECT_TRUE(canvas.Inverted.empty());
  EXPECT_EQ(zoom.ZoomRect().Right, X(300));
}

TEST_F(Zoom, SecondZoomKeepsTheTextsOfTheFirstAndUndoRestoresThem) {
  const AxisTextBlock original = AxisTextsOf(s.Exp.Method);
  ASSERT_EQ(Drag(X(200), Y(100), X(600), Y(400)), ZoomResult::Zoomed);  // 20..60 s
  s.DrawFrame();
  ASSERT_EQ(Drag(X(0), Y(0), X(500), Y(250)), ZoomResult::Zoomed);  // 20..40 s
  // The second drag is measured on the zoomed axes: 40 s over 1000 columns puts column 500 at 20 +
  // 20 = 40 s, and 3000 pF over 500 rows puts row 250 at 4000 - 1500 = 2500 pF. The time texts now
  // have two decimals, as the axis got from the first zoom.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"20.00", "40.00 s", "2.500", "4.000 nF"}));
  EXPECT_EQ(zoom.SavedAxisTexts(), original);

  // Undo goes straight back to the texts from before the first zoom, not to the 20..60 s step. It
  // only returns them; the caller must store and parse them. With nothing left to undo it returns
  // no value.
  const std::optional<AxisTextBlock> restored = zoom.Undo();
  ASSERT_TRUE(restored);
  EXPECT_EQ(*restored, original);
  Take(*restored);
  EXPECT_EQ(s.Exp.TimeAxis.Low, 0);
  EXPECT_EQ(s.Exp.TimeAxis.High, 100);
  EXPECT_EQ(s.Exp.CapacitanceAxis.High, 5000);
  EXPECT_FALSE(zoom.Zoomed());
  EXPECT_FALSE(zoom.Undo());
}

// Limits closer than the axis' decimals give equal texts: the method holds them, the axis
// keeps its range.
class NarrowZoom : public Zoom {
 protected:
  NarrowZoom() : Zoom(3000, "1000 s") {}
};

TEST_F(NarrowZoom, EqualTextsKeepTheAxisRange) {
  // Column 300 is 100 s and column 301 is 100.33 s; without decimals both read "100". The band is
  // one pixel wide, so this counts as a zoom, and the capacitance axis does take its new limits.
  EXPECT_EQ(Drag(X(300), Y(100), X(301), Y(400)), ZoomResult::Zoomed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"100", "100 s", "1.000", "4.000 nF"}));
  EXPECT_EQ(s.Exp.TimeAxis.Low, 0);
  EXPECT_EQ(s.Exp.TimeAxis.High, 1000);
  EXPECT_EQ(s.Exp.CapacitanceAxis.Low, 1000);
}

// A limit that would not fit its 20 characters refuses the zoom whole: the method, the axes
// and the zoom state stay, and the band is gone.
class HugeAxis : public Zoom {
 protected:
  explicit HugeAxis(const char* timeMax) : Zoom(1000, timeMax) {}
};

class TwentyOneCharacters : public HugeAxis {
 protected:
  // The right edge is 2e18 s: 19 digits, a space and the unit make 21 characters.
  TwentyOneCharacters() : HugeAxis("2e18 s") {}
};

TEST_F(TwentyOneCharacters, AreRefused) {
  const AxisTextBlock before = AxisTextsOf(s.Exp.Method);
  const AxisRange time = s.Exp.TimeAxis;
  EXPECT_EQ(Drag(X(500), Y(100), X(1000), Y(400)), ZoomResult::Refused);
  EXPECT_EQ(AxisTextsOf(s.Exp.Method), before);
  EXPECT_EQ(s.Exp.TimeAxis.Low, time.Low);
  EXPECT_EQ(s.Exp.TimeAxis.High, time.High);
  // The capacitance limits alone would have fitted, but they are not taken either.
  EXPECT_EQ(s.Exp.CapacitanceAxis.High, 5000);
  EXPECT_FALSE(zoom.Zoomed());
  EXPECT_FALSE(zoom.ZoomDragging());
  ASSERT_EQ(canvas.Inverted.size(), 4u);
  EXPECT_EQ(canvas.Inverted[3], canvas.Inverted[2]);
  // Asked directly for the texts of the zoom rectangle, the function gives none as well.
  EXPECT_FALSE(ZoomTextsFor(zoom.ZoomRect(), s.Plot(), s.Exp));
}

class TwentyCharacters : public HugeAxis {
 protected:
  // The right edge is 1e17 s: 18 digits, a space and the unit make exactly 20 characters, the
  // longest text that fits.
  TwentyCharacters() : HugeAxis("1e17 s") {}
};

TEST_F(TwentyCharacters, Fit) {
  EXPECT_EQ(Drag(X(500), Y(100), X(1000), Y(400)), ZoomResult::Zoomed);
  EXPECT_EQ(s.Exp.Method.TimeMaxText().Get(), "100000000000000000 s");
  EXPECT_EQ(s.Exp.Method.TimeMinText().Get(), "50000000000000000");
}

// --- Double-click regions ---------------------------------------------------------------------

struct ClickCase {
  const char* Name;
  int X, Y;
  DoubleClickActions Expected;
};

class DoubleClickRegions : public testing::TestWithParam<ClickCase> {};

TEST_P(DoubleClickRegions, RouteTheDoubleClick) {
  const CanvasRect plot{65, 70, 1065, 570};
  EXPECT_EQ(DoubleClickAt(plot, GetParam().X, GetParam().Y), GetParam().Expected);
}

// GraphOnly sets just the third flag; the two dialog results set it along with their own.
constexpr DoubleClickActions CapDialog{true, false, true};
constexpr DoubleClickActions TimeDialog{false, true, true};
constexpr DoubleClickActions GraphOnly{false, false, true};
constexpr DoubleClickActions Nothing{false, false, false};

// The points sit on both sides of the borders. The left strip ends at x 64 and covers rows 70 to
// 570, both included. The bottom strip covers columns 65 to 1065 and begins on the frame line at
// 570, which therefore belongs to it, while the left and top frame lines count as plot.
INSTANTIATE_TEST_SUITE_P(
    Points, DoubleClickRegions,
    testing::Values(
        ClickCase{"LeftStrip", 30, 300, CapDialog}, ClickCase{"LeftStripAtTop", 64, 70, CapDialog},
        ClickCase{"LeftStripAtBottom", 0, 570, CapDialog},
        ClickCase{"LeftStripAbovePlot", 30, 69, Nothing},
        ClickCase{"CornerBelowLeft", 30, 571, GraphOnly},
        ClickCase{"BottomStrip", 500, 590, TimeDialog},
        ClickCase{"BottomStripAtLeftEdge", 65, 600, TimeDialog},
        ClickCase{"BottomFrameLineAtRightEdge", 1065, 570, TimeDialog},
        ClickCase{"RightOfBottomStrip", 1066, 600, Nothing}, ClickCase{"Plot", 500, 300, GraphOnly},
        ClickCase{"LeftFrameLine", 65, 300, GraphOnly},
        ClickCase{"TopFrameLine", 500, 70, GraphOnly}, ClickCase{"AbovePlot", 500, 69, Nothing},
        ClickCase{"RightOfPlot", 1066, 300, Nothing}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.Name); });

}  // namespace
