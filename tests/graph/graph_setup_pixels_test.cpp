// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph setup dialog's sample graph, drawn on a QImage and read pixel by pixel.

#include <gtest/gtest.h>

#include <set>

#include "graph/graph_setup_block.h"
#include "graph/image_canvas.h"
#include "pixel_grid.h"

namespace {

constexpr Color Paper = 0x00C0C0C0;  // the dialog around the sample
constexpr Color Grey = 0x00808080;

class SampleGraph : public ::testing::Test {
 protected:
  // The dialog's client area, 180 x 114 dialog units.
  void Draw(int markType = MarkDot, Color line = Red, Color mark = Grey, Color background = White) {
    Block = GraphSetupOf(DefaultOptionsRecord());
    Block.MarkType.Set(static_cast<std::int16_t>(markType));
    Block.LineColor.Set(line);
    Block.MarkColor.Set(mark);
    Block.BackgroundColor.Set(background);
    Image = FilledImage(360, 228, Paper);
    TImageCanvas canvas(Image);
    DrawGraphSample(canvas, Block);
  }

  GraphSetupBlock Block;
  QImage Image;
};

TEST_F(SampleGraph, DefaultsDrawABlackBoxFilledWhiteAndNothingOutsideIt) {
  Draw();
  EXPECT_EQ(BoundsOf(Differences(Image, FilledImage(360, 228, Paper))), SampleBox);
  const std::string top(98, '#');
  EXPECT_EQ(RowText(Image, 38, 136, 234, Black, White), top);
  EXPECT_EQ(RowText(Image, 127, 136, 234, Black, White), top);
  EXPECT_EQ(ColumnText(Image, 136, 38, 128, Black, White), std::string(90, '#'));
  EXPECT_EQ(ColumnText(Image, 233, 38, 128, Black, White), std::string(90, '#'));
  EXPECT_EQ(PixelAt(Image, 140, 45), White);  // between the lines
  EXPECT_EQ(PixelAt(Image, 230, 124), White);
}

struct MarkCase {
  const char* Name;
  int MarkType;
  int On;      // pixels drawn of each period of the pen's pattern, from the line's start
  int Period;  // 0: a null pen
  friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.Name; }
};

class SampleMarks : public SampleGraph, public ::testing::WithParamInterface<MarkCase> {};

// Every pixel of the three rows (x 137 to 232) and the three columns (y 39 to 126), except
// where the curve or a crossing line covers it, is the mark colour where the pattern draws
// and the background elsewhere.
TEST_P(SampleMarks, ThreeLinesEachWayInTheMarkTypeAndColour) {
  const MarkCase& c = GetParam();
  Draw(c.MarkType);
  const auto expected = [&c](int offset) {
    return c.Period && offset % c.Period < c.On ? Grey : White;
  };
  const std::set<int> rows = {61, 83, 105}, columns = {161, 185, 209};
  for (int y : rows) {
    for (int x = 137; x <= 232; ++x) {
      if (columns.count(x) || PixelAt(Image, x, y) == Red) continue;
      EXPECT_EQ(PixelAt(Image, x, y), expected(x - 137)) << x << ", " << y;
    }
  }
  for (int x : columns) {
    for (int y = 39; y <= 126; ++y) {
      if (rows.count(y) || PixelAt(Image, x, y) == Red) continue;
      EXPECT_EQ(PixelAt(Image, x, y), expected(y - 39)) << x << ", " << y;
    }
  }
  // The lines stop short of the outline, and there are no others.
  EXPECT_EQ(PixelAt(Image, 136, 105), Black);
  EXPECT_EQ(PixelAt(Image, 185, 127), Black);
  for (const auto& [x, y] : PixelsOf(Image, Grey)) {
    EXPECT_TRUE(rows.count(y) || columns.count(x)) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, SampleMarks,
                         ::testing::Values(MarkCase{"None", MarkNone, 0, 0},
                                           MarkCase{"Dots", MarkDot, 3, 6},
                                           MarkCase{"Dashes", MarkDash, 18, 24},
                                           MarkCase{"Solid", MarkSolid, 1, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SampleGraph, SineWaveOfAmplitude30RisingFirstOverTheMarks) {
  Draw(MarkSolid);
  const PixelSet curve = PixelsOf(Image, Red);
  // From x = 137 to 232 (the last point is not drawn), 30 pixels up and down from y = 83.
  EXPECT_EQ(BoundsOf(curve), (CanvasRect{137, 53, 233, 114}));
  for (int x = 137; x <= 232; ++x) {
    bool found = false;
    for (int y = 53; y < 114 && !found; ++y) found = curve.count({x, y}) != 0;
    EXPECT_TRUE(found) << "column " << x;
  }
  // Each point i at (137 + i, 83 - R(30 sin(i / 15))): a few of them, worked out by hand.
  EXPECT_TRUE(curve.count({137, 83}));   // the start
  EXPECT_TRUE(curve.count({160, 53}));   // i = 23: 29.92 -> 30
  EXPECT_TRUE(curve.count({208, 113}));  // i = 71: -29.99 -> -30
  EXPECT_TRUE(curve.count({232, 81}));   // i = 95: 1.503 -> 2
  // Rising first: the first quarter wave lies above the middle.
  for (const auto& [x, y] : curve) {
    if (x < 160) {
      EXPECT_LE(y, 83) << "x " << x;
    }
  }
  // The curve is drawn last: where it crosses the middle mark line it stays red.
  EXPECT_EQ(PixelAt(Image, 184, 83), Red);  // i = 47: 0.25 -> 0
}

TEST_F(SampleGraph, TakesItsColoursFromTheBlock) {
  constexpr Color Yellow = 0x0000FFFF;
  Draw(MarkSolid, Blue, Green, Yellow);
  EXPECT_EQ(PixelAt(Image, 140, 45), Yellow);
  EXPECT_EQ(PixelAt(Image, 150, 105), Green);
  EXPECT_EQ(PixelAt(Image, 137, 83), Blue);
  EXPECT_EQ(PixelAt(Image, 136, 38), Black);
  EXPECT_TRUE(PixelsOf(Image, Red).empty());
  EXPECT_TRUE(PixelsOf(Image, White).empty());
}

}  // namespace
