// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph as the screen shows it: TGraphView drawing through TImageCanvas on a back
// buffer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>

#include "graph/graph_view.h"
#include "graph/image_canvas.h"
#include "graph_setup.h"
#include "pixel_grid.h"

namespace {

constexpr Color MarkColor = 0x00808080;
constexpr Color PlotBackground = 0x00E0FFFF;
constexpr Color LineColor = 0x000000FF;

class GraphPixels : public testing::Test {
 protected:
  // A back buffer of the client area in the window colour, as the window clears it.
  void Build(int width, int height, double timeLow, double timeHigh, double capLow, double capHigh,
             int markType = MarkDot, int partition = 10) {
    g.emplace(width, height, timeLow, timeHigh, capLow, capHigh, markType, partition);
    g->Exp.Options.MarkColor.Set(MarkColor);
    g->Exp.Options.BackgroundColor.Set(PlotBackground);
    g->Exp.Options.LineColor.Set(LineColor);
    image = FilledImage(width, height, 0);
    window = TImageCanvas(image).SystemColor(SystemColorId::Window);
    image = FilledImage(width, height, window);
    blank = image;
  }
  void Frame() {
    TImageCanvas canvas(image);
    g->View.DrawGraphFrame(canvas, g->Exp);
  }
  // The points of `data` into the experiment, then the repaint.
  void Paint(const DataCollection& data) {
    g->Exp.ReplaceData(data);
    TImageCanvas canvas(image);
    g->View.PaintGraph(canvas, canvas, g->Exp);
  }
  // The canvas a run holds: clipped to the plot, with the data pen.
  TImageCanvas LiveCanvas() {
    TImageCanvas live(image);
    live.SetClipRect(g->View.PlotRect());
    live.SetPen(PenStyle::Solid, LineColor);
    return live;
  }
  CanvasRect Plot() const { return g->View.PlotRect(); }

  // Columns (or rows) inside the plot holding more than `atLeast` mark-coloured pixels.
  std::set<int> MarkColumns(int atLeast) const {
    std::map<int, int> count;
    for (const auto& [x, y] : PixelsOf(image, MarkColor))
      if (y > Plot().Top && y < Plot().Bottom - 1) ++count[x];
    std::set<int> out;
    for (const auto& [x, n] : count)
      if (n > atLeast) out.insert(x - Plot().Left);
    return out;
  }
  std::set<int> MarkRows(int atLeast) const {
    std::map<int, int> count;
    for (const auto& [x, y] : PixelsOf(image, MarkColor))
      if (x > Plot().Left && x < Plot().Right - 1) ++count[y];
    std::set<int> out;
    for (const auto& [y, n] : count)
      if (n > atLeast) out.insert(Plot().Bottom - y);
    return out;
  }

  std::optional<GraphSetup> g;
  QImage image;
  QImage blank;
  Color window = 0;
};

TEST_F(GraphPixels, HundredSecondsOnSevenHundredPixels) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 0, 100, 1000, 6000);
  Frame();
  // No zero line at the left edge; the marks every 70 pixels from it.
  EXPECT_EQ(MarkColumns(100), (std::set<int>{70, 140, 210, 280, 350, 420, 490, 560, 630}));
  // The dots show the plot background in their gaps, from the top row (over the frame).
  EXPECT_EQ(
      ColumnText(image, Plot().Left + 70, Plot().Top, Plot().Top + 13, MarkColor, PlotBackground),
      "###...###...#");
  EXPECT_EQ(ColumnText(image, Plot().Left + 1, Plot().Top + 1, Plot().Top + 13, MarkColor,
                       PlotBackground),
            "............");
}

TEST_F(GraphPixels, MinusOneToFourNanofaradsWithFiveParts) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 10, 110, -1000, 4000, MarkDot, 5);
  Frame();
  // Rows counted from the bottom: the zero line 100 up, marks 200, 300, 400; none on the
  // frame rows.
  EXPECT_EQ(MarkRows(100), (std::set<int>{100, 200, 300, 400}));
  // The solid zero line, crossed by the later dotted verticals: 400 rows below their start
  // they are in a gap, which paints the plot background.
  std::string zeroRow(700, '#');
  for (int x : {140, 280, 420, 560}) zeroRow[static_cast<std::size_t>(x)] = '.';
  EXPECT_EQ(
      RowText(image, Plot().Bottom - 100, Plot().Left, Plot().Right, MarkColor, PlotBackground),
      zeroRow);
  EXPECT_EQ(PixelAt(image, Plot().Left + 1, Plot().Top), Black);
  EXPECT_EQ(PixelAt(image, Plot().Left + 1, Plot().Bottom - 1), Black);
}

TEST_F(GraphPixels, MarkTypeNoneLeavesOnlyTheZeroLines) {
  Build(ClientWidthFor(700), ClientHeightFor(500), -50, 50, -1000, 4000, MarkNone);
  Frame();
  for (int y = Plot().Top + 1; y < Plot().Bottom - 1; ++y) {
    for (int x = Plot().Left + 1; x < Plot().Right - 1; ++x) {
      const Color c = PixelAt(image, x, y);
      const bool onZero = x == Plot().Left + 350 || y == Plot().Top + 400;
      ASSERT_EQ(c, onZero ? MarkColor : PlotBackground) << x << "," << y;
    }
  }
}

struct SmallCase {
  int Width, Height;
};

class SmallClient : public GraphPixels, public testing::WithParamInterface<SmallCase> {};

// The plot keeps its minimum size; what lies beyond the client area is clipped away.
TEST_P(SmallClient, KeepsTheMinimumPlot) {
  // Zero outside both ranges and no marks: only the frame and the background.
  Build(GetParam().Width, GetParam().Height, 10, 110, 10, 5010, MarkNone);
  Frame();
  EXPECT_EQ(Plot(), (CanvasRect{65, 70, 100, 80}));
  if (GetParam().Width >= 100 && GetParam().Height >= 80) {
    EXPECT_EQ(RowText(image, 70, 65, 100, Black, PlotBackground), std::string(35, '#'));
    EXPECT_EQ(PixelAt(image, 99, 75), Black);
    EXPECT_EQ(PixelAt(image, 98, 75), PlotBackground);
  }
  if (GetParam().Width > 100) {
    EXPECT_EQ(PixelAt(image, 100, 75), window);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallClient, testing::Values(SmallCase{110, 100}, SmallCase{100, 80}, SmallCase{60, 50}),
    [](const testing::TestParamInfo<SmallCase>& info) {
      return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
    });

TEST_F(GraphPixels, ToolStripEndsAtThirteenHundred) {
  Build(1400, 300, 0, 100, 0, 5000);
  Frame();
  const Color face = TImageCanvas(image).SystemColor(SystemColorId::ButtonFace);
  EXPECT_EQ(PixelAt(image, 540, 22), Black);
  EXPECT_EQ(PixelAt(image, 541, 30), face);
  EXPECT_EQ(PixelAt(image, 1298, 30), face);
  EXPECT_EQ(PixelAt(image, 1299, 30), Black);
  EXPECT_EQ(PixelAt(image, 1300, 30), window);
  EXPECT_EQ(PixelAt(image, 1299, 46), Black);
  EXPECT_EQ(PixelAt(image, 1299, 47), window);
}

TEST_F(GraphPixels, NothingOutsideThePlotTheStripAndTheLabels) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 0, 100, 0, 5000);
  Frame();
  const CanvasRect p = Plot();
  const CanvasRect allowed[] = {p,
                                WindowToolStrip,
                                {p.Left, p.Bottom, p.Left + 65, p.Bottom + 20},
                                {p.Right - 65, p.Bottom, p.Right, p.Bottom + 20},
                                {0, p.Bottom - 10, p.Left - 2, p.Bottom + 10},
                                {0, p.Top - 10, p.Left - 2, p.Top + 10}};
  std::vector<int> inked(4, 0);
  for (const auto& [x, y] : Differences(image, blank)) {
    bool inside = false;
    for (const CanvasRect& r : allowed)
      inside = inside || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
    ASSERT_TRUE(inside) << x << "," << y;
    for (int i = 0; i < 4; ++i) {
      const CanvasRect& r = allowed[2 + i];
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom &&
          !(y >= p.Top && y < p.Bottom && x >= p.Left))
        ++inked[static_cast<std::size_t>(i)];
    }
  }
  for (int i = 0; i < 4; ++i) EXPECT_GT(inked[static_cast<std::size_t>(i)], 0) << "label " << i;
}

// Plot 700 x 500 over 0..100 s and 0..5000 pF: 7 pixels per second, 0.1 per picofarad.
TEST_F(GraphPixels, PointsOnTheEdgesAreSkippedAndAPointComingBackIsJoined) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 0, 100, 0, 5000);
  Frame();
  TImageCanvas live = LiveCanvas();
  for (const auto& [t, c] :
       {std::pair{0.0, 1000.0}, {10.0, 1000.0}, {100.0, 2000.0}, {150.0, 2000.0}, {20.0, 3000.0}})
    g->View.PlotPoint(live, t, c, g->Exp);
  const PixelSet red = PixelsOf(image, LineColor);
  const CanvasRect bounds = BoundsOf(red);
  EXPECT_EQ(bounds.Left, 135);
  EXPECT_EQ(bounds.Bottom, 471);
  EXPECT_EQ(bounds.Top, 271);
  EXPECT_LE(bounds.Right, 206);
  EXPECT_TRUE(red.count({135, 470}));
  EXPECT_FALSE(red.count({205, 270}));
}

TEST_F(GraphPixels, ACapacitanceFarAboveTheAxisIsClampedAndClipped) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 0, 100, 0, 5000);
  Frame();
  TImageCanvas live = LiveCanvas();
  g->View.PlotPoint(live, 10, 1000, g->Exp);
  g->View.PlotPoint(live, 11, 1e30, g->Exp);
  const CanvasRect bounds = BoundsOf(PixelsOf(image, LineColor));
  EXPECT_EQ(bounds.Top, Plot().Top);  // up to the edge of the plot, not beyond
  EXPECT_EQ(bounds.Bottom, 471);
  EXPECT_GE(bounds.Left, 135);
  EXPECT_LE(bounds.Right, 143);
  for (int y = 0; y < Plot().Top; ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_NE(PixelAt(image, x, y), LineColor);
}

TEST_F(GraphPixels, ASinglePointDrawsNothing) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 0, 100, 0, 5000);
  Paint(DataCollection());
  const QImage frameOnly = image;
  DataCollection one;
  one.Add(TDataPoint(50, 2500));
  Paint(one);
  EXPECT_TRUE(Differences(image, frameOnly).empty());
}

TEST_F(GraphPixels, AfterARepaintTheNextLivePointOnlyMoves) {
  Build(ClientWidthFor(700), ClientHeightFor(500), 0, 100, 0, 5000);
  DataCollection data;
  data.Add(TDataPoint(10, 1000));
  data.Add(TDataPoint(20, 2000));
  Paint(data);
  EXPECT_TRUE(g->View.PenUp);
  const QImage painted = image;
  TImageCanvas live = LiveCanvas();
  g->View.PlotPoint(live, 30, 3000, g->Exp);
  EXPECT_TRUE(Differences(image, painted).empty());
  g->View.PlotPoint(live, 40, 2000, g->Exp);
  EXPECT_FALSE(Differences(image, painted).empty());
}

// A full run of noisy data with steep jumps, points before, on and beyond the edges and far
// off the axis: the repaint (one batch, runs on a column merged) leaves exactly the pixels
// of the live curve drawn point by point.
TEST_F(GraphPixels, TheRepaintedCurveIsTheLiveCurve) {
  Build(1280, 800, 0, 16100, 0, 5000);
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0, 15);
  std::uniform_int_distribution<int> pick(0, 999);
  DataCollection data;
  double c = 2500;
  for (int i = 0; i < DataCollection::ProgramLimit; ++i) {
    c += noise(rng);
    double value = c;
    double time = i - 20.0;
    const int r = pick(rng);
    if (r < 5) value = c + 1e9;
    if (r >= 5 && r < 10) value = -1e9;
    if (r >= 10 && r < 20) value = c + (r - 15) * 400.0;
    if (r == 20) time = 17000;
    data.Add(TDataPoint(time, value));
  }
  Paint(data);
  const QImage repainted = image;

  Paint(DataCollection());
  TImageCanvas live = LiveCanvas();
  g->View.PenUp = true;
  for (const TDataPoint& p : data.All())
    g->View.PlotPoint(live, p.Time.Get(), p.Capacitance.Get(), g->Exp);
  const PixelSet diff = Differences(image, repainted);
  EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ";
  EXPECT_GT(PixelsOf(image, LineColor).size(), 10000u);
}

// Data shapes of a whole run, each with its axes: the repaint (one batch, written straight
// into the image) must leave exactly the pixels of the live curve drawn point by point, one
// painter line each.
struct ShapeCase {
  const char* Name;
  double TimeLow, TimeHigh, CapLow, CapHigh;
  std::function<DataCollection()> Make;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }
};

DataCollection Generated(int count, const std::function<TDataPoint(int, std::mt19937&)>& point) {
  std::mt19937 rng(7);
  DataCollection data;
  for (int i = 0; i < count; ++i) data.Add(point(i, rng));
  return data;
}

DataCollection NoiseFillingTheHeight() {
  return Generated(DataCollection::ProgramLimit, [](int i, std::mt19937& rng) {
    return TDataPoint(i + 0.5, std::uniform_real_distribution<double>(0, 5000)(rng));
  });
}

// One second and one picofarad per pixel: each point one column on and one row up or down.
DataCollection Zigzag() {
  return Generated(1300, [](int i, std::mt19937&) { return TDataPoint(i, 300.0 + i % 2); });
}

// Flat stretches with jumps of a few hundred rows between them.
DataCollection Steps() {
  return Generated(DataCollection::ProgramLimit, [](int i, std::mt19937&) {
    return TDataPoint(i + 0.5, 400.0 + 450.0 * ((i / 700) % 10));
  });
}

// Points before, on and beyond both time edges, far above and below the axis, and back.
DataCollection OffThePlot() {
  return Generated(DataCollection::ProgramLimit, [](int i, std::mt19937& rng) {
    const int r = std::uniform_int_distribution<int>(0, 99)(rng);
    double time = i * 1.1 - 800;
    double value = 2500 + 2000 * std::sin(i / 500.0);
    if (r < 3) value = r == 0 ? 1e30 : -1e30;
    if (r >= 3 && r < 6) value = r == 3 ? 9000 : -4000;
    if (r == 6) time = 0;
    if (r == 7) time = 16100;
    return TDataPoint(time, value);
  });
}

DataCollection SparseRun() {
  return Generated(300, [](int i, std::mt19937& rng) {
    return TDataPoint(i * 53.0 + 10, std::uniform_real_distribution<double>(0, 5000)(rng));
  });
}

// Every point within half a second on a 160 s axis: a handful of columns.
DataCollection Dense() {
  return Generated(DataCollection::ProgramLimit, [](int i, std::mt19937& rng) {
    return TDataPoint(50 + i * (0.5 / DataCollection::ProgramLimit),
                      std::uniform_real_distribution<double>(0, 5000)(rng));
  });
}

DataCollection WalkWithSpikes() {
  double c = 500;
  return Generated(DataCollection::ProgramLimit, [c](int i, std::mt19937& rng) mutable {
    c = std::clamp(c + 0.2 + std::normal_distribution<double>(0, 8)(rng), 0.0, 5000.0);
    return TDataPoint(i + 0.5, i % 1000 == 999 ? c + 3000 : c);
  });
}

DataCollection SmoothCurve() {
  return Generated(DataCollection::ProgramLimit, [](int i, std::mt19937&) {
    return TDataPoint(i + 0.5, 2500 + 1800 * std::sin(i / 1900.0));
  });
}

class RepaintShapes : public GraphPixels, public testing::WithParamInterface<ShapeCase> {};

TEST_P(RepaintShapes, TheRepaintedCurveIsTheLiveCurve) {
  const ShapeCase& c = GetParam();
  Build(1280, 800, c.TimeLow, c.TimeHigh, c.CapLow, c.CapHigh);
  const DataCollection data = c.Make();
  Paint(data);
  const QImage repainted = image;

  Paint(DataCollection());
  TImageCanvas live = LiveCanvas();
  g->View.PenUp = true;
  for (const TDataPoint& p : data.All())
    g->View.PlotPoint(live, p.Time.Get(), p.Capacitance.Get(), g->Exp);
  const PixelSet diff = Differences(image, repainted);
  EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ";
  EXPECT_GT(PixelsOf(image, LineColor).size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RepaintShapes,
    testing::Values(ShapeCase{"NoiseFillingTheHeight", 0, 16100, 0, 5000, NoiseFillingTheHeight},
                    ShapeCase{"Zigzag", 0, 1195, 0, 705, Zigzag},
                    ShapeCase{"Steps", 0, 16100, 0, 5000, Steps},
                    ShapeCase{"PointsOffThePlot", 0, 16100, 0, 5000, OffThePlot},
                    ShapeCase{"Sparse", 0, 16100, 0, 5000, SparseRun},
                    ShapeCase{"DenseInAFewColumns", 0, 160, 0, 5000, Dense},
                    ShapeCase{"ReversedAxes", 16100, 0, 5000, 0, WalkWithSpikes},
                    ShapeCase{"WalkWithSpikes", 0, 16100, 0, 5000, WalkWithSpikes},
                    ShapeCase{"SmoothCurve", 0, 16100, 0, 5000, SmoothCurve}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.Name; });

// The frame is kept between repaints; whatever it is drawn from changes, the next repaint
// must show what a repaint from scratch shows (a new view on a new back buffer), even over
// a plot that other drawing has scribbled on meanwhile.
struct FrameChange {
  const char* Name;
  std::function<void(GraphSetup&)> Apply;
  friend void PrintTo(const FrameChange& c, std::ostream* os) { *os << c.Name; }
};

class KeptFrame : public GraphPixels, public testing::WithParamInterface<FrameChange> {};

TEST_P(KeptFrame, IsNeverStale) {
  Build(900, 600, 0, 100, 0, 5000);
  DataCollection data;
  for (int i = 0; i < 400; ++i) data.Add(TDataPoint(i * 0.25, 2500 + 1500 * std::sin(i / 30.0)));
  // Two repaints: the second one keeps the frame, the third would put it back.
  Paint(data);
  Paint(data);
  // Other drawing inside the plot, which the frame paints over.
  TImageCanvas scribble(image);
  scribble.SetPen(PenStyle::Solid, 0x00123456);
  scribble.MoveTo(Plot().Left, Plot().Top);
  scribble.LineTo(Plot().Right - 1, Plot().Bottom - 1);
  scribble.SetBrush(0x00654321);
  scribble.Rectangle({300, 200, 400, 260});

  GetParam().Apply(*g);
  Paint(data);

  GraphSetup fresh = *g;
  fresh.View = TGraphView();
  fresh.View.SetLayout({g->View.ToolStrip(), g->View.PlotRect()});
  QImage scratch = FilledImage(image.width(), image.height(), window);
  TImageCanvas canvas(scratch);
  fresh.View.PaintGraph(canvas, canvas, fresh.Exp);
  const PixelSet diff = Differences(image, scratch);
  EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptFrame,
    testing::Values(
        FrameChange{"Nothing", [](GraphSetup&) {}},
        // Over the whole of the strip before, which a repaint does not erase.
        FrameChange{"ToolStrip",
                    [](GraphSetup& s) {
                      s.View.SetLayout({{530, 20, 1310, 49}, s.View.PlotRect()});
                    }},
        FrameChange{"TimeAxis", [](GraphSetup& s) { s.SetAxes(-20, 80, 0, 5000); }},
        FrameChange{"CapacitanceAxis", [](GraphSetup& s) { s.SetAxes(0, 100, -1000, 4000); }},
        FrameChange{"AxisTexts", [](GraphSetup& s) { s.Exp.Method.TimeMaxText().Set("2 min"); }},
        FrameChange{"MarkType", [](GraphSetup& s) { s.Exp.Options.MarkType.Set(1); }},
        FrameChange{"Partition", [](GraphSetup& s) { s.Exp.Options.AxisPartition.Set(7); }},
        FrameChange{"MarkColor", [](GraphSetup& s) { s.Exp.Options.MarkColor.Set(0x00FF8000); }},
        FrameChange{"Background",
                    [](GraphSetup& s) { s.Exp.Options.BackgroundColor.Set(0x00C0FFC0); }},
        FrameChange{"LineColor", [](GraphSetup& s) { s.Exp.Options.LineColor.Set(0x00008000); }}),
    [](const testing::TestParamInfo<FrameChange>& info) { return info.param.Name; });

// A size change gives the window a new buffer of the new size (or of the same size again).
TEST_F(GraphPixels, AKeptFrameFollowsASizeChange) {
  Build(900, 600, 0, 100, 0, 5000);
  DataCollection data;
  for (int i = 0; i < 400; ++i) data.Add(TDataPoint(i * 0.25, 2500 + 1500 * std::sin(i / 30.0)));
  Paint(data);
  Paint(data);
  for (const auto& [w, h] : {std::pair{700, 500}, {900, 600}, {900, 600}, {60, 50}, {900, 600}}) {
    image = FilledImage(w, h, window);
    g->View.SetLayout(WindowLayoutFor(w, h));
    Paint(data);
    Paint(data);
    TGraphView fresh;
    fresh.SetLayout(WindowLayoutFor(w, h));
    QImage scratch = FilledImage(w, h, window);
    TImageCanvas canvas(scratch);
    fresh.PaintGraph(canvas, canvas, g->Exp);
    const PixelSet diff = Differences(image, scratch);
    EXPECT_TRUE(diff.empty()) << w << "x" << h << ": " << diff.size() << " pixels differ";
  }
}

// The tool strip takes its face from the palette: a new palette must show after a repaint.
TEST_F(GraphPixels, AKeptFrameFollowsAPaletteChange) {
  Build(1400, 300, 0, 100, 0, 5000);
  Paint(DataCollection());
  Paint(DataCollection());
  const QPalette before = QGuiApplication::palette();
  QPalette changed = before;
  changed.setColor(QPalette::Button, QColor(10, 200, 30));
  QGuiApplication::setPalette(changed);
  Paint(DataCollection());
  const Color face = PixelAt(image, 600, 30);
  QGuiApplication::setPalette(before);
  EXPECT_EQ(face, 0x001EC80Au);
}

}  // namespace
