// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/image_canvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "curve_shapes.h"
#include "graph/qt_color.h"
#include "pixel_grid.h"

namespace {

// Draws on small images through the image canvas and reads the result back pixel by pixel. Many
// checks compare two drawings that must agree: a line and its reverse, a figure inverted twice, or
// a batch of points and the same points one by one. A canvas holds its own pen, brush, background,
// clip and current position, and each line starts where the last call left that position. Lines
// leave out their end pixel, and rectangles leave out their right and bottom edges, which the
// expected counts and bounds rely on.
struct LineCase {
  const char* Name;
  CanvasPoint From, To;
};

class LineToEnds : public testing::TestWithParam<LineCase> {};

// Qt leaves out the last pixel in its own drawing order, which for lines going left or up
// is the start point: the canvas must leave out the end point in every direction.
TEST_P(LineToEnds, DrawsTheStartAndLeavesOutTheEnd) {
  const LineCase& c = GetParam();
  QImage image = FilledImage(40, 40, White);
  TImageCanvas canvas(image);
  canvas.SetPen(PenStyle::Solid, Black);
  canvas.MoveTo(c.From.X, c.From.Y);
  canvas.LineTo(c.To.X, c.To.Y);
  EXPECT_EQ(canvas.CurrentPosition(), c.To);
  const PixelSet drawn = PixelsOf(image, Black);
  EXPECT_TRUE(drawn.count({c.From.X, c.From.Y}));
  EXPECT_FALSE(drawn.count({c.To.X, c.To.Y}));
  // A line has one pixel per step along its longer axis. From 2, 3 to 37, 12 that is max(35, 9) =
  // 35 pixels, the start included and the end not.
  const int length = std::max(std::abs(c.To.X - c.From.X), std::abs(c.To.Y - c.From.Y));
  EXPECT_EQ(static_cast<int>(drawn.size()), length);
  EXPECT_EQ(drawn.size() + PixelsOf(image, White).size(), 40u * 40u);  // only the pen colour

  // Drawn back from its end, the line covers the same pixels but the other end point.
  QImage back = FilledImage(40, 40, White);
  TImageCanvas backCanvas(back);
  backCanvas.SetPen(PenStyle::Solid, Black);
  backCanvas.MoveTo(c.To.X, c.To.Y);
  backCanvas.LineTo(c.From.X, c.From.Y);
  // Both directions must choose the same pixels between the ends, so swapping one end point for
  // the other turns the first set into the second.
  PixelSet expected = drawn;
  expected.erase({c.From.X, c.From.Y});
  expected.insert({c.To.X, c.To.Y});
  EXPECT_EQ(PixelsOf(back, Black), expected);

  // On a device whose pixels the canvas cannot read back (a printer; a pixmap here), the
  // line stops short of its end instead: start drawn, end left out, one pixel per step.
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::white);
  // No pen is set here: a new canvas draws with a solid black one.
  TPainterCanvas device(pixmap);
  device.MoveTo(c.From.X, c.From.Y);
  device.LineTo(c.To.X, c.To.Y);
  // Converted to a fixed 32-bit format, because a pixmap's own format depends on the platform.
  const PixelSet onDevice = PixelsOf(pixmap.toImage().convertToFormat(QImage::Format_RGB32), Black);
  EXPECT_TRUE(onDevice.count({c.From.X, c.From.Y}));
  EXPECT_FALSE(onDevice.count({c.To.X, c.To.Y}));
  EXPECT_EQ(static_cast<int>(onDevice.size()), length);
}

// Straight, shallow and steep lines are run in opposite directions, because the pixel to leave out
// changes sides with the direction. OnePixel must leave exactly its start point.
INSTANTIATE_TEST_SUITE_P(
    Directions, LineToEnds,
    testing::Values(LineCase{"Right", {10, 20}, {30, 20}}, LineCase{"Left", {30, 20}, {10, 20}},
                    LineCase{"Down", {20, 5}, {20, 35}}, LineCase{"Up", {20, 35}, {20, 5}},
                    LineCase{"ShallowDownRight", {2, 3}, {37, 12}},
                    LineCase{"ShallowUpLeft", {37, 12}, {2, 3}},
                    LineCase{"SteepUpRight", {5, 38}, {9, 1}},
                    LineCase{"SteepDownLeft", {9, 1}, {5, 38}},
                    LineCase{"Diagonal", {30, 30}, {10, 10}}, LineCase{"OnePixel", {7, 7}, {8, 7}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.Name; });

// A line to its own start has only the end point, which is left out, so nothing is drawn. The null
// pen draws nothing either, but the position must still advance, or the next line would start from
// the wrong place.
TEST(ImageCanvas, ZeroLengthAndNullPenDrawNothingButMove) {
  QImage image = FilledImage(20, 20, White);
  TImageCanvas canvas(image);
  canvas.MoveTo(5, 5);
  canvas.LineTo(5, 5);
  canvas.SetPen(PenStyle::Null, Black);
  canvas.LineTo(15, 12);
  EXPECT_EQ(canvas.CurrentPosition(), (CanvasPoint{15, 12}));
  EXPECT_TRUE(PixelsOf(image, Black).empty());
}

TEST(ImageCanvas, ColoursAreBgrValuesWithTheTopByteIgnored) {
  QImage image = FilledImage(20, 4, White);
  TImageCanvas canvas(image);
  // The lowest byte is red: 0x112233 is red 0x33, green 0x22 and blue 0x11. The 0x02 on top must
  // not reach the image.
  canvas.SetPen(PenStyle::Solid, 0x02112233);
  canvas.MoveTo(0, 1);
  canvas.LineTo(10, 1);
  EXPECT_EQ(image.pixel(3, 1), qRgb(0x33, 0x22, 0x11));
  EXPECT_EQ(ToQColor(0x00112233), QColor(0x33, 0x22, 0x11));
  EXPECT_EQ(ToColorRef(qRgb(0x33, 0x22, 0x11)), 0x00112233u);
}

// A chain of LineTos draws every inner vertex exactly once: in the inverting mode a vertex
// drawn twice would show the background again.
TEST(ImageCanvas, ChainedLineTosDrawEachVertexOnce) {
  // The path does not cross itself, so a white pixel after the drawing, where a vertex should be
  // black, means it was inverted an even number of times. It turns at right angles and on slants,
  // both left and right.
  const std::vector<CanvasPoint> path{{2, 2}, {20, 2}, {20, 15}, {4, 6}, {4, 18}, {25, 18}};
  for (bool asBatch : {false, true}) {
    SCOPED_TRACE(asBatch ? "PolyLineTo" : "LineTo");
    QImage image = FilledImage(30, 20, White);
    TImageCanvas canvas(image);
    canvas.SetInvertMode(true);
    canvas.MoveTo(path[0].X, path[0].Y);
    if (asBatch)
      canvas.PolyLineTo(std::span(path).subspan(1));
    else
      for (std::size_t i = 1; i < path.size(); ++i) canvas.LineTo(path[i].X, path[i].Y);
    const PixelSet drawn = PixelsOf(image, Black);
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
      EXPECT_TRUE(drawn.count({path[i].X, path[i].Y})) << "vertex " << i;
    // The last point of the chain is an end point with no segment starting from it, so it stays
    // undrawn.
    EXPECT_FALSE(drawn.count({25, 18}));
    EXPECT_EQ(drawn.size() + PixelsOf(image, White).size(), 30u * 20u);
  }
}

struct Figure {
  const char* Name;
  std::function<void(Canvas&)> Draw;
};

class InvertTwice : public testing::TestWithParam<Figure> {};

// Inverting is its own undo only if the same pixels are covered both times. The noise background
// makes a colour that was written instead of inverted stand out, which a plain background could
// hide.
TEST_P(InvertTwice, RestoresEveryPixel) {
  const QImage original = NoiseImage(48, 40, 7);
  QImage image = original;
  TImageCanvas canvas(image);
  canvas.SetInvertMode(true);
  canvas.SetBackgroundColor(Green);
  GetParam().Draw(canvas);
  const PixelSet once = Differences(original, image);
  // A figure that drew nothing would pass the second comparison without proving anything.
  EXPECT_FALSE(once.empty());
  for (const auto& [x, y] : once)  // inverted, whatever the pen and brush colours
    ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, ~original.pixel(x, y) & 0xFFFFFFu);
  // The figure sets its pen, brush and clip again itself, so the second drawing covers the same
  // pixels as the first.
  GetParam().Draw(canvas);
  EXPECT_TRUE(Differences(original, image).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Figures, InvertTwice,
    testing::Values(Figure{"Cross",
                           [](Canvas& c) {
                             // The arms cross at 20, 20, which is inverted twice in one drawing
                             // and so looks untouched; it is missing from the changed pixels, not
                             // wrong.
                             c.SetPen(PenStyle::Solid, Red);
                             c.MoveTo(10, 20);
                             c.LineTo(31, 20);
                             c.MoveTo(20, 30);
                             c.LineTo(20, 9);
                           }},
                    Figure{"SlantedLine",
                           [](Canvas& c) {
                             c.MoveTo(3, 37);
                             c.LineTo(44, 2);
                           }},
                    Figure{"RectangleOutline",
                           [](Canvas& c) {
                             // The four sides share corners. Drawn as four full lines, a corner
                             // would be inverted twice and show the background again.
                             c.SetNullBrush();
                             c.Rectangle({5, 6, 30, 25});
                           }},
                    Figure{"FilledRectangle",
                           [](Canvas& c) {
                             // The corners are given the other way round. Outline and filling must
                             // not overlap, or the shared pixels would be inverted back.
                             c.SetBrush(Blue);
                             c.Rectangle({30, 25, 5, 6});
                           }},
                    Figure{"InvertRect",
                           [](Canvas& c) {
                             c.InvertRect({2, 3, 40, 30});
                           }},
                    Figure{"DottedTransparent",
                           [](Canvas& c) {
                             // With a transparent background the gaps stay as they are, so only
                             // the dots appear among the changed pixels.
                             c.SetBackgroundOpaque(false);
                             c.SetPen(PenStyle::Dot, Red);
                             c.MoveTo(0, 10);
                             c.LineTo(47, 10);
                           }},
                    Figure{"ClippedPolyline",
                           [](Canvas& c) {
                             // The points all lie outside the clip, but two of the segments pass
                             // through it and must still be drawn there. The repeated last point
                             // adds a segment without length.
                             c.SetClipRect({10, 10, 30, 30});
                             const CanvasPoint pts[] = {{40, 5}, {20, 38}, {21, 0}, {21, 0}};
                             c.MoveTo(0, 0);
                             c.PolyLineTo(pts);
                           }}),
    [](const testing::TestParamInfo<Figure>& info) { return info.param.Name; });

TEST(ImageCanvas, InvertModeWithAnOpaqueBackgroundInvertsTheGapsToo) {
  QImage image = FilledImage(30, 3, White);
  TImageCanvas canvas(image);
  canvas.SetInvertMode(true);
  canvas.SetPen(PenStyle::Dot, Red);
  canvas.MoveTo(0, 1);
  canvas.LineTo(30, 1);
  // The dots and the opaque gaps are both inverted, so the white row turns black throughout and
  // the pattern cannot be seen.
  EXPECT_EQ(RowText(image, 1, 0, 30, Black, White), std::string(30, '#'));
}

TEST(ImageCanvas, RectangleOutlinesTheInsideAndFillsWithinIt) {
  QImage image = FilledImage(14, 12, White);
  TImageCanvas canvas(image);
  canvas.SetPen(PenStyle::Solid, Black);
  canvas.SetBrush(Red);
  // Sorted, this is 2, 3 to 10, 9 with the right and bottom edges left out. The outline takes
  // columns 2 and 9 and rows 3 and 8, which leaves 6 by 4 pixels for the brush.
  canvas.Rectangle({10, 9, 2, 3});                           // given the other way round
  const std::vector<std::string> expected{"..............",  //
                                          "..............",  //
                                          "..............",  //
                                          "..########....",  //
                                          "..#rrrrrr#....",  //
                                          "..#rrrrrr#....",  //
                                          "..#rrrrrr#....",  //
                                          "..#rrrrrr#....",  //
                                          "..########....",  //
                                          "..............",  //
                                          "..............",  //
                                          ".............."};
  for (int y = 0; y < 12; ++y) {
    std::string row = RowText(image, y, 0, 14, Black, White);
    for (int x = 0; x < 14; ++x)
      if (PixelAt(image, x, y) == Red) row[static_cast<std::size_t>(x)] = 'r';
    EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
  }
}

// Without an outline the filling does not grow into its place on the right and at the bottom: it
// covers columns 2 to 8 and rows 3 to 7, so 7 by 5 pixels instead of 8 by 6.
TEST(ImageCanvas, RectangleWithoutPenFillsOnePixelLess) {
  QImage image = FilledImage(14, 12, White);
  TImageCanvas canvas(image);
  canvas.SetPen(PenStyle::Null, Black);
  canvas.SetBrush(Red);
  canvas.Rectangle({2, 3, 10, 9});
  EXPECT_EQ(BoundsOf(PixelsOf(image, Red)), (CanvasRect{2, 3, 9, 8}));
  EXPECT_EQ(PixelsOf(image, Red).size(), 7u * 5u);
}

TEST(ImageCanvas, NullBrushLeavesTheInside) {
  QImage image = FilledImage(14, 12, Green);
  TImageCanvas canvas(image);
  canvas.SetNullBrush();
  canvas.Rectangle({2, 3, 10, 9});
  // The outline of 8 by 6 pixels with each corner counted once: two full rows of 8 and two columns
  // of the 4 rows between them.
  EXPECT_EQ(PixelsOf(image, Black).size(), 2u * 8u + 2u * 4u);
  EXPECT_EQ(PixelAt(image, 5, 5), Green);
}

struct StyleCase {
  const char* Name;
  PenStyle Style;
  std::string Row;  // '#' pen, 'b' background, '.' untouched
};

class StyledPens : public testing::TestWithParam<StyleCase> {};

TEST_P(StyledPens, ShowTheBackgroundInTheirGapsOnlyWhenOpaque) {
  for (bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "transparent");
    QImage image = FilledImage(40, 3, White);
    TImageCanvas canvas(image);
    canvas.SetPen(GetParam().Style, Red);
    canvas.SetBackgroundColor(Green);
    canvas.SetBackgroundOpaque(opaque);
    canvas.MoveTo(0, 1);
    // The line is 36 pixels long in an image 40 wide, so the last four pixels of each expected row
    // stay untouched.
    canvas.LineTo(36, 1);
    std::string row;
    for (int x = 0; x < 40; ++x) {
      const Color c = PixelAt(image, x, 1);
      // A colour that is none of the three, such as a blend from smoothing, becomes '?' and fails
      // the comparison.
      row += c == Red ? '#' : c == Green ? 'b' : c == White ? '.' : '?';
    }
    std::string expected = GetParam().Row;
    // The pattern of pen pixels stays the same; only the gaps change from the background colour to
    // whatever was there.
    if (!opaque)
      for (char& ch : expected)
        if (ch == 'b') ch = '.';
    EXPECT_EQ(row, expected);
  }
}

// The patterns start afresh at the line's first pixel. Dash is 18 on and 6 off, so 36 pixels hold
// one period and 12 more; DashDot is 9 on, 6 off, 3 on, 6 off.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyledPens,
    testing::Values(
        StyleCase{"Solid", PenStyle::Solid, "####################################...."},
        StyleCase{"Dash", PenStyle::Dash, "##################bbbbbb############...."},
        StyleCase{"Dot", PenStyle::Dot, "###bbb###bbb###bbb###bbb###bbb###bbb...."},
        StyleCase{"DashDot", PenStyle::DashDot, "#########bbbbbb###bbbbbb#########bbb...."},
        StyleCase{"DashDotDot", PenStyle::DashDotDot, "#########bbb###bbb###bbb#########bbb...."}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.Name; });

TEST(ImageCanvas, ClipLimitsDrawingAndTouchedReportsTheChange) {
  QImage image = FilledImage(40, 30, White);
  std::vector<CanvasRect> touched;
  // The callback gets the rectangle a drawing call changed, already cut to the clip and the image.
  TImageCanvas canvas(image, [&](const CanvasRect& r) { touched.push_back(r); });
  canvas.SetClipRect({10, 5, 25, 100});  // reaches below the image
  canvas.MoveTo(0, 10);
  canvas.LineTo(40, 10);
  EXPECT_EQ(BoundsOf(PixelsOf(image, Black)), (CanvasRect{10, 10, 25, 11}));
  ASSERT_EQ(touched.size(), 1u);
  EXPECT_EQ(touched[0], (CanvasRect{10, 10, 25, 11}));

  // The line is not drawn, but the position still moves to 30, 29, and the line after ResetClip
  // starts there.
  canvas.MoveTo(30, 0);
  canvas.LineTo(30, 29);  // entirely outside the clip: nothing drawn, nothing reported
  EXPECT_EQ(touched.size(), 1u);

  canvas.ResetClip();
  canvas.LineTo(30, 2);
  EXPECT_EQ(PixelAt(image, 30, 29), Black);
  ASSERT_EQ(touched.size(), 2u);
  // The rectangle reported may be slightly larger than the change: it includes row 2, although the
  // end point there is left out.
  EXPECT_EQ(touched[1], (CanvasRect{30, 2, 31, 30}));

  // Cut at the image's top left corner, the rectangle from -5, -5 to 3, 4 is reported as starting
  // at 0, 0.
  canvas.InvertRect({-5, -5, 3, 4});
  ASSERT_EQ(touched.size(), 3u);
  EXPECT_EQ(touched[2], (CanvasRect{0, 0, 3, 4}));
}

// The calls to the two canvases alternate on purpose. If pen, clip or position were kept per
// image, the red line would continue from the blue one, in blue or without its clip at column 20.
TEST(ImageCanvas, CanvasesOnOneImageKeepTheirOwnState) {
  QImage image = FilledImage(40, 30, White);
  TImageCanvas live(image);
  TImageCanvas frame(image);
  live.SetPen(PenStyle::Solid, Red);
  live.SetClipRect({0, 0, 20, 30});
  live.MoveTo(0, 5);
  frame.SetPen(PenStyle::Solid, Blue);
  frame.MoveTo(0, 20);
  frame.LineTo(39, 20);
  live.LineTo(39, 5);  // from its own position, in its own pen and clip
  frame.Rectangle({30, 0, 35, 4});
  EXPECT_EQ(BoundsOf(PixelsOf(image, Red)), (CanvasRect{0, 5, 20, 6}));
  // The blue line gives columns 0 to 38 and row 20; the rectangle at the top stretches the bounds
  // up to row 0.
  EXPECT_EQ(BoundsOf(PixelsOf(image, Blue)), (CanvasRect{0, 0, 39, 21}));
  EXPECT_EQ(PixelAt(image, 32, 2), White);  // the frame canvas' brush is its own white
}

TEST(ImageCanvas, FollowsTheImageWhenItIsResized) {
  QImage image = FilledImage(10, 10, White);
  TImageCanvas canvas(image);
  // Assigning gives the same QImage object new pixels and a new size, so a canvas that had kept
  // the old buffer or its 10 by 10 bounds could not draw row 35.
  image = FilledImage(50, 40, White);
  canvas.MoveTo(0, 35);
  canvas.LineTo(49, 35);
  EXPECT_EQ(PixelsOf(image, Black).size(), 49u);
}

TEST(ImageCanvas, SystemColoursComeFromThePalette) {
  QImage image = FilledImage(4, 4, White);
  TImageCanvas canvas(image);
  const QPalette palette = QGuiApplication::palette();
  // The window colour comes from the palette's Base, the background of text fields, and not from
  // its Window entry; the window text accordingly comes from Text.
  EXPECT_EQ(canvas.SystemColor(SystemColorId::Window), ToColorRef(palette.color(QPalette::Base)));
  EXPECT_EQ(canvas.SystemColor(SystemColorId::ButtonFace),
            ToColorRef(palette.color(QPalette::Button)));
  EXPECT_EQ(canvas.SystemColor(SystemColorId::WindowText),
            ToColorRef(palette.color(QPalette::Text)));
}

struct TextCase {
  const char* Name;
  unsigned Align;
  bool InkOnTheRight;
  bool InkAtTheBottom;
};

class DrawTextAlign : public testing::TestWithParam<TextCase> {};

// Text and its opaque cells stay inside the rectangle; the cells sit where the alignment
// puts them.
TEST_P(DrawTextAlign, PlacesTheTextInItsRectangle) {
  const CanvasRect box{20, 10, 220, 50};
  QImage image = FilledImage(240, 60, White);
  TImageCanvas canvas(image);
  canvas.SetBackgroundColor(Green);
  canvas.SetTextColor(Blue);
  // The leading spaces have opaque cells too, so the green area begins before the first visible
  // character.
  canvas.DrawText(box, "   12 nF", GetParam().Align);
  const CanvasRect changed = BoundsOf(Differences(image, FilledImage(240, 60, White)));
  // Empty bounds would mean that nothing was drawn, and the edge checks below would mean nothing.
  ASSERT_NE(changed, CanvasRect{});
  EXPECT_GE(changed.Left, box.Left);
  EXPECT_GE(changed.Top, box.Top);
  EXPECT_LE(changed.Right, box.Right);
  EXPECT_LE(changed.Bottom, box.Bottom);
  // The size of the font is not known here, so the test only asks which edges of the box the cells
  // touch. The text is narrower and lower than 200 by 40, so it cannot touch opposite edges at
  // once.
  const CanvasRect cells = BoundsOf(PixelsOf(image, Green));
  EXPECT_EQ(cells.Right == box.Right, GetParam().InkOnTheRight);
  EXPECT_EQ(cells.Left == box.Left, !GetParam().InkOnTheRight);
  EXPECT_EQ(cells.Bottom == box.Bottom, GetParam().InkAtTheBottom);
  EXPECT_EQ(cells.Top == box.Top, !GetParam().InkAtTheBottom);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, DrawTextAlign,
    testing::Values(TextCase{"LeftTop", AlignLeft | AlignTop, false, false},
                    TextCase{"RightTop", AlignRight | AlignTop, true, false},
                    TextCase{"RightBottom", AlignRight | AlignBottom, true, true}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.Name; });

TEST(ImageCanvas, TextIsClippedToItsRectangleAndTransparentWithoutCells) {
  QImage image = FilledImage(120, 40, White);
  TImageCanvas canvas(image);
  canvas.SetBackgroundColor(Green);
  canvas.DrawText({10, 10, 40, 30}, "a label far too long for its box", AlignLeft);
  const CanvasRect changed = BoundsOf(Differences(image, FilledImage(120, 40, White)));
  EXPECT_GE(changed.Left, 10);
  EXPECT_LE(changed.Right, 40);
  // The text is wider than its 30 pixels, so the cells must run right up to the box's edge and
  // stop there.
  EXPECT_EQ(BoundsOf(PixelsOf(image, Green)).Right, 40);

  QImage clear = FilledImage(120, 40, White);
  TImageCanvas transparent(clear);
  transparent.SetBackgroundColor(Green);
  transparent.SetBackgroundOpaque(false);
  transparent.DrawText({10, 10, 110, 30}, "100 s", AlignLeft);
  // With a transparent background no cell is painted, while the characters themselves must still
  // change the image.
  EXPECT_TRUE(PixelsOf(clear, Green).empty());
  EXPECT_FALSE(Differences(clear, FilledImage(120, 40, White)).empty());
}

// The batch of a whole curve must leave exactly the pixels of one LineTo per point, also
// where it merges the runs of points on one pixel column.
struct CurveCase {
  const char* Name;
  PenStyle Style;
  bool Invert;
  std::function<std::vector<CanvasPoint>(std::mt19937&)> Make;
  friend void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.Name; }
};

// A random walk of 16100 points over 1193 columns, so 13 or 14 points fall on each column, the
// case where runs are merged. The integer division keeps x between 66 and 1258, and x never goes
// back.
std::vector<CanvasPoint> Noise(std::mt19937& rng) {
  std::normal_distribution<double> step(0, 6);
  std::vector<CanvasPoint> pts;
  double y = 400;
  for (int i = 0; i < 16100; ++i) {
    y += step(rng);
    pts.push_back({66 + i * 1193 / 16100, static_cast<int>(y)});
  }
  return pts;
}

// About one point in five moves to the next column, so runs of several points are common. Of the
// rare values of r, 0 steps back three columns, 1 and 2 take the row limits, and 3 repeats the
// last point exactly, giving a segment without length.
std::vector<CanvasPoint> Jumps(std::mt19937& rng) {
  std::uniform_int_distribution<int> row(-200, 1000), pick(0, 99);
  std::vector<CanvasPoint> pts;
  int x = 66;
  for (int i = 0; i < 6000; ++i) {
    const int r = pick(rng);
    if (r > 80) ++x;
    if (r == 0) x -= 3;  // time going back, as in an edited file
    int y = row(rng);
    if (r == 1) y = -32000;
    if (r == 2) y = 32000;
    if (r == 3 && !pts.empty()) y = pts.back().Y;
    pts.push_back({x, y});
  }
  return pts;
}

// Each point lies 1 to 40 columns after the one before, so no column holds two of them and there
// is no run to merge.
std::vector<CanvasPoint> Sparse(std::mt19937& rng) {
  std::uniform_int_distribution<int> dx(1, 40), row(60, 790);
  std::vector<CanvasPoint> pts;
  for (int x = 66; x < 1259; x += dx(rng)) pts.push_back({x, row(rng)});
  return pts;
}

// Only the last run of a curve can end on a pixel no segment draws: every other run is left
// by a segment that starts there.
TEST(ImageCanvas, ACurveEndingOnAColumnLeavesOutItsLastPoint) {
  const CanvasPoint pts[] = {{20, 10}, {20, 15}, {20, 4}, {20, 25}};
  QImage image = FilledImage(30, 30, White);
  TImageCanvas canvas(image);
  // The way to column 20 gives 10 pixels, from 10 to 19. On the column the points swing between
  // rows 4 and 25: row 4 is drawn because a segment starts there, row 25 only ends one, which
  // leaves rows 4 to 24, 21 pixels.
  canvas.MoveTo(10, 10);
  canvas.PolyLineTo(pts);
  const PixelSet drawn = PixelsOf(image, Black);
  EXPECT_TRUE(drawn.count({20, 4}));
  EXPECT_TRUE(drawn.count({20, 24}));
  EXPECT_FALSE(drawn.count({20, 25}));
  EXPECT_EQ(drawn.size(), 10u + 21u);
}

class PolyLineToPixels : public testing::TestWithParam<CurveCase> {};

TEST_P(PolyLineToPixels, AreThoseOfOneLineToPerPoint) {
  const CurveCase& c = GetParam();
  // The fixed seed gives the same curve in every run, so a difference can be reproduced.
  std::mt19937 rng(11);
  const std::vector<CanvasPoint> pts = c.Make(rng);
  const QImage background = NoiseImage(1280, 800, 3);
  QImage batch = background, single = background;
  TImageCanvas a(batch), b(single);
  // Both canvases need exactly the same state; otherwise the comparison would measure the setup
  // and not the batch.
  for (TImageCanvas* canvas : {&a, &b}) {
    canvas->SetClipRect({65, 70, 1260, 775});
    canvas->SetPen(c.Style, Red);
    canvas->SetBackgroundColor(Green);
    canvas->SetInvertMode(c.Invert);
    canvas->MoveTo(100, 100);
  }
  // Three batches with moves between them, as separate curves would come.
  const std::size_t third = pts.size() / 3;
  for (std::size_t part = 0; part < 3; ++part) {
    const std::span<const CanvasPoint> piece(pts.data() + part * third, third);
    // Each piece starts with a move on both canvases, so no segment joins it to the piece before.
    a.MoveTo(piece[0].X, piece[0].Y);
    b.MoveTo(piece[0].X, piece[0].Y);
    a.PolyLineTo(piece.subspan(1));
    for (const CanvasPoint& p : piece.subspan(1)) b.LineTo(p.X, p.Y);
  }
  // The position must agree too, since a line drawn after the batch would start from it.
  EXPECT_EQ(a.CurrentPosition(), b.CurrentPosition());
  EXPECT_TRUE(Differences(batch, single).empty())
      << Differences(batch, single).size() << " pixels differ";
  EXPECT_FALSE(Differences(batch, background).empty());
}

// Dotted and inverted curves are the strict cases. An opaque gap can paint over an earlier dot, so
// the order counts, and a pixel inverted twice shows the background again, so it counts how often
// each one is covered.
INSTANTIATE_TEST_SUITE_P(
    Curves, PolyLineToPixels,
    testing::Values(CurveCase{"Noise", PenStyle::Solid, false, Noise},
                    CurveCase{"JumpsAndClampedRows", PenStyle::Solid, false, Jumps},
                    CurveCase{"Sparse", PenStyle::Solid, false, Sparse},
                    CurveCase{"DottedJumps", PenStyle::Dot, false, Jumps},
                    CurveCase{"InvertedNoise", PenStyle::Solid, true, Noise},
                    CurveCase{"NoiseFillingTheHeight", PenStyle::Solid, false, curve_shapes::Noise},
                    CurveCase{"Zigzag", PenStyle::Solid, false, curve_shapes::Zigzag},
                    CurveCase{"Steps", PenStyle::Solid, false, curve_shapes::Steps},
                    CurveCase{"OffThePlot", PenStyle::Solid, false, curve_shapes::OffThePlot},
                    CurveCase{"ThreeHundredPoints", PenStyle::Solid, false, curve_shapes::Sparse},
                    CurveCase{"Dense", PenStyle::Solid, false, curve_shapes::Dense},
                    CurveCase{"Reversed", PenStyle::Solid, false, curve_shapes::Reversed}),
    [](const testing::TestParamInfo<CurveCase>& info) { return info.param.Name; });

}  // namespace
