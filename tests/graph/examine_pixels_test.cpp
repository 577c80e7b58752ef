// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Picking, correction and the zoom band as the screen shows them: through TImageCanvas on a
// back buffer painted by the graph, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "examine_setup.h"
#include "graph/image_canvas.h"
#include "graph/point_picking.h"
#include "graph/slope_analysis.h"
#include "graph/zoom.h"
#include "pixel_grid.h"

namespace {

constexpr ClickKeys Ctrl{true, false};
constexpr ClickKeys Shift{false, true};

Color Inverted(Color c) { return c ^ 0x00FFFFFFu; }

// The pixels a cross at (x, y) covers inside the plot.
PixelSet CrossPixels(const QImage& like, const CanvasRect& plot, int x, int y) {
  QImage image = FilledImage(like.width(), like.height(), 0);
  TImageCanvas canvas(image);
  PrepareCrossCanvas(canvas, plot);
  DrawCross(canvas, x, y);
  return PixelsOf(image, White);
}

// The pixels of a polyline through `points` inside the plot.
PixelSet PolylinePixels(const QImage& like, const CanvasRect& plot,
                        const std::vector<CanvasPoint>& points) {
  QImage image = FilledImage(like.width(), like.height(), 0);
  TImageCanvas canvas(image);
  canvas.SetClipRect(plot);
  canvas.SetPen(PenStyle::Solid, White);
  canvas.MoveTo(points.front().X, points.front().Y);
  for (std::size_t i = 1; i < points.size(); ++i) canvas.LineTo(points[i].X, points[i].Y);
  return PixelsOf(image, White);
}

// Sixty points, one a second from 0.5 s, zigzagging over a plot of 600 x 400 pixels (10 per
// second); the capacitance axis as given.
class ExaminePixels : public testing::Test {
 protected:
  void Build(const char* capMin = "0", const char* capMax = "5 nF") {
    s.emplace(600, 400, "0", "60 s", capMin, capMax);
    for (int k = 0; k < 59; ++k) s->Add(0.5 + k, 2500 + 1500 * std::sin(k * 0.7));
    image = FilledImage(ClientWidthFor(600), ClientHeightFor(400), 0);
    image = FilledImage(image.width(), image.height(),
                        TImageCanvas(image).SystemColor(SystemColorId::Window));
    TImageCanvas canvas(image);
    s->View.PaintGraph(canvas, canvas, s->Exp);
    painted = image;
  }
  // Each operation on a fresh canvas of the client area, as the window hands it over.
  LeftClickResult Click(int x, int y, ClickKeys keys = {}) {
    TImageCanvas canvas(image);
    return s->Press(canvas, x, y, keys);
  }
  LeftClickResult ClickPoint(int index, ClickKeys keys = {}) {
    return Click(s->XOf(index), s->Plot().Top + 30, keys);
  }
  PixelSet CrossAt(int index) const {
    return CrossPixels(image, s->Plot(), s->XOf(index), s->YOf(index));
  }
  // The changed pixels are exactly `expected`, each inverted.
  void ExpectInvertedExactly(const PixelSet& expected) const {
    EXPECT_EQ(Differences(painted, image), expected);
    for (const auto& [x, y] : expected)
      ASSERT_EQ(PixelAt(image, x, y), Inverted(PixelAt(painted, x, y))) << x << "," << y;
  }

  std::optional<ExamineSetup> s;
  QImage image;
  QImage painted;
};

TEST_F(ExaminePixels, CrossesRestoreTheBufferByteForByte) {
  Build();
  ClickPoint(10);
  ExpectInvertedExactly(CrossAt(10));

  ClickPoint(30);  // the first cross goes
  ExpectInvertedExactly(CrossAt(30));
  const QImage picked = image;

  ClickPoint(45, Ctrl);
  PixelSet both = CrossAt(30);
  both.merge(CrossAt(45));
  ExpectInvertedExactly(both);

  ClickPoint(30);  // erases both, draws the pick again
  EXPECT_TRUE(image == picked);

  ClickPoint(30, Ctrl);  // the second cross over the first cancels it
  EXPECT_TRUE(image == painted);
}

// Near the plot's edges part of a cross is clipped away; what is drawn is inverted, and
// drawing it again restores every pixel, inside the plot and out.
TEST_F(ExaminePixels, CrossOnTheEdgesRestoresNoise) {
  Build();
  const CanvasRect plot = s->Plot();
  const QImage noise = NoiseImage(image.width(), image.height(), 5);
  for (const CanvasPoint at :
       {CanvasPoint{plot.Left + 3, plot.Top + 4}, CanvasPoint{plot.Right - 2, plot.Bottom - 1},
        CanvasPoint{plot.Left, plot.Top}, CanvasPoint{-1, -1}}) {
    image = noise;
    TImageCanvas canvas(image);
    PrepareCrossCanvas(canvas, plot);
    DrawCross(canvas, at.X, at.Y);
    for (const auto& [x, y] : Differences(noise, image)) {
      ASSERT_TRUE(x >= plot.Left && x < plot.Right && y >= plot.Top && y < plot.Bottom);
      ASSERT_EQ(PixelAt(image, x, y), Inverted(PixelAt(noise, x, y)));
    }
    DrawCross(canvas, at.X, at.Y);
    EXPECT_EQ(std::memcmp(image.constBits(), noise.constBits(), noise.sizeInBytes()), 0)
        << at.X << "," << at.Y;
  }
}

struct CorrectionPixelCase {
  const char* Name;
  int Index;
  bool Mirrored;
  int Height;  // pointer row above the plot's bottom
};

class CorrectionPixels : public ExaminePixels,
                         public testing::WithParamInterface<CorrectionPixelCase> {};

// After a Shift-click: the new segments in the line colour, what is left of the old ones in
// the plot background, the cross at the pointer inverted, every other pixel as painted.
TEST_P(CorrectionPixels, RedrawsTheNeighbouringSegments) {
  const CorrectionPixelCase& c = GetParam();
  c.Mirrored ? Build("5 nF", "0 nF") : Build();
  const int i = c.Index;
  const int first = std::max(i - 1, 0);
  const int last = std::min(i + 1, s->Exp.Data.Count() - 1);
  auto around = [&] {
    std::vector<CanvasPoint> points;
    for (int k = first; k <= last; ++k) points.push_back({s->XOf(k), s->YOf(k)});
    return points;
  };
  const PixelSet oldSegments = PolylinePixels(image, s->Plot(), around());
  const std::string before =
      ReadoutText(s->Exp.Data.At(i).Capacitance.Get(), s->Exp.CapacitanceAxis);

  const LeftClickResult pick = ClickPoint(i);
  const int y = s->Plot().Bottom - c.Height;
  const LeftClickResult r = Click(s->XOf(i), y, Shift);
  ASSERT_EQ(r.Kind, ClickKind::Correct);
  ASSERT_EQ(s->YOf(i), y);  // the point now lies at the pointer's height
  EXPECT_EQ(pick.Readout.Capacitance, before);
  EXPECT_FALSE(r.Readout.Capacitance);
  EXPECT_EQ(r.Readout.Index,
            ReadoutText(s->Exp.Data.At(i).Capacitance.Get(), s->Exp.CapacitanceAxis));
  EXPECT_NE(r.Readout.Index, before);

  const PixelSet newSegments = PolylinePixels(image, s->Plot(), around());
  const PixelSet cross = CrossPixels(image, s->Plot(), s->XOf(i), y);
  int segmentPixels = 0;
  for (int py = 0; py < image.height(); ++py) {
    for (int px = 0; px < image.width(); ++px) {
      const std::pair<int, int> p{px, py};
      Color expected = PixelAt(painted, px, py);
      if (newSegments.count(p)) {
        expected = ExamineLineColor;
        ++segmentPixels;
      } else if (oldSegments.count(p)) {
        expected = ExamineBackground;
      } else if (cross.count(p)) {
        expected = Inverted(expected);
      }
      ASSERT_EQ(PixelAt(image, px, py), expected) << px << "," << py;
    }
  }
  EXPECT_GT(segmentPixels, 10);
}

INSTANTIATE_TEST_SUITE_P(Points, CorrectionPixels,
                         testing::Values(CorrectionPixelCase{"First", 0, false, 300},
                                         CorrectionPixelCase{"Middle", 29, false, 50},
                                         CorrectionPixelCase{"Last", 58, false, 250},
                                         CorrectionPixelCase{"MirroredFirst", 0, true, 300},
                                         CorrectionPixelCase{"MirroredMiddle", 29, true, 50},
                                         CorrectionPixelCase{"MirroredLast", 58, true, 250}),
                         [](const testing::TestParamInfo<CorrectionPixelCase>& info) {
                           return std::string(info.param.Name);
                         });

struct BandCase {
  const char* Name;
  int X0, Y0, X1, Y1, X2, Y2;  // press, a first pointer corner, the last; from the top left
};

class ZoomBand : public ExaminePixels, public testing::WithParamInterface<BandCase> {};

// The band covers the rectangle between its corners whichever way it is dragged; every move
// erases the band before; the release leaves the painted graph.
TEST_P(ZoomBand, InvertsTheRectangleBetweenTheCorners) {
  Build();
  const BandCase& c = GetParam();
  const CanvasRect plot = s->Plot();
  const int l = plot.Left, t = plot.Top;
  TZoom zoom;
  auto band = [&](int x0, int y0, int x1, int y1) {
    PixelSet pixels;
    for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x) pixels.insert({l + x, t + y});
    return pixels;
  };
  auto canvas = [&] { return TImageCanvas(image); };

  TImageCanvas press = canvas();
  zoom.RightButtonDown(press, plot, true, l + c.X0, t + c.Y0);
  EXPECT_TRUE(image == painted);
  TImageCanvas move1 = canvas();
  zoom.MouseMove(move1, plot, true, true, l + c.X1, t + c.Y1);
  ExpectInvertedExactly(band(c.X0, c.Y0, c.X1, c.Y1));
  TImageCanvas move2 = canvas();
  zoom.MouseMove(move2, plot, true, true, l + c.X2, t + c.Y2);
  ExpectInvertedExactly(band(c.X0, c.Y0, c.X2, c.Y2));
  TImageCanvas release = canvas();
  const bool empty = c.X0 == c.X2 || c.Y0 == c.Y2;
  EXPECT_EQ(zoom.RightButtonUp(release, plot, true, s->Exp).Result,
            empty ? ZoomResult::None : ZoomResult::Zoomed);
  EXPECT_TRUE(image == painted);
}

INSTANTIATE_TEST_SUITE_P(Drags, ZoomBand,
                         testing::Values(BandCase{"DownRight", 100, 80, 150, 90, 400, 300},
                                         BandCase{"DownLeft", 400, 80, 450, 200, 100, 300},
                                         BandCase{"UpRight", 100, 300, 50, 350, 400, 80},
                                         BandCase{"UpLeft", 400, 300, 500, 100, 100, 80},
                                         BandCase{"ZeroSize", 200, 200, 300, 250, 200, 200},
                                         BandCase{"ZeroWidth", 200, 200, 300, 250, 200, 350}),
                         [](const testing::TestParamInfo<BandCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
