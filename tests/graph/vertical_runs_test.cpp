// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/vertical_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "curve_shapes.h"

namespace {

// A set of pixels: collected in any order, compared once sorted (fast enough for the
// sanitizer build, unlike a node-based set).
class Pixels {
 public:
  void insert(std::pair<int, int> p) {
    Keys.push_back((static_cast<std::int64_t>(p.first) << 32) ^
                   static_cast<std::uint32_t>(p.second));
  }
  friend bool operator==(Pixels a, Pixels b) { return a.Sorted() == b.Sorted(); }

 private:
  std::vector<std::int64_t> Sorted() {
    std::sort(Keys.begin(), Keys.end());
    Keys.erase(std::unique(Keys.begin(), Keys.end()), Keys.end());
    return Keys;
  }
  std::vector<std::int64_t> Keys;
};
using Kind = PolylinePiece::Kind;

// A plain 1-pixel rasterizer standing in for the real one: Bresenham from `from` (drawn) to
// `to` (not drawn). Like every such rasterizer it draws a vertical line as exactly the rows
// between its ends, which is all the merge relies on.
void Segment(Pixels& out, CanvasPoint from, CanvasPoint to) {
  int x = from.X, y = from.Y;
  const int dx = std::abs(to.X - x), sx = x < to.X ? 1 : -1;
  const int dy = -std::abs(to.Y - y), sy = y < to.Y ? 1 : -1;
  int err = dx + dy;
  while (x != to.X || y != to.Y) {
    out.insert({x, y});
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

Pixels PointByPoint(CanvasPoint start, const std::vector<CanvasPoint>& points) {
  Pixels out;
  CanvasPoint from = start;
  for (const CanvasPoint& p : points) Segment(out, from, p), from = p;
  return out;
}

Pixels FromPieces(const std::vector<PolylinePiece>& pieces) {
  Pixels out;
  for (const PolylinePiece& piece : pieces) {
    if (piece.Type == Kind::Segment) {
      EXPECT_NE(piece.From.X, piece.To.X) << "segments only join different columns";
      Segment(out, piece.From, piece.To);
    } else {
      EXPECT_EQ(piece.From.X, piece.To.X);
      EXPECT_LE(piece.From.Y, piece.To.Y);
      for (int y = piece.From.Y; y <= piece.To.Y; ++y) out.insert({piece.From.X, y});
    }
  }
  return out;
}

struct RunCase {
  const char* Name;
  CanvasPoint Start;
  std::vector<CanvasPoint> Points;
  std::vector<PolylinePiece> Expected;
};

class MergeCases : public testing::TestWithParam<RunCase> {};

TEST_P(MergeCases, GivesThePiecesAndThePixelsOfTheLineTos) {
  const RunCase& c = GetParam();
  std::vector<PolylinePiece> pieces{{Kind::Column, {9, 9}, {9, 9}}};  // replaced, not kept
  MergeVerticalRuns(c.Start, c.Points, pieces);
  EXPECT_EQ(pieces, c.Expected);
  EXPECT_EQ(FromPieces(pieces), PointByPoint(c.Start, c.Points));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCases,
    testing::Values(
        RunCase{"Empty", {3, 3}, {}, {}},
        RunCase{"OneSegment", {3, 3}, {{8, 5}}, {{Kind::Segment, {3, 3}, {8, 5}}}},
        // Up to 9, down to 2: row 2 is reached only at the end, so it is left to the
        // segment that leaves the column.
        RunCase{"LastIsTheLowestRow",
                {10, 5},
                {{10, 9}, {10, 2}, {11, 3}},
                {{Kind::Column, {10, 3}, {10, 9}}, {Kind::Segment, {10, 2}, {11, 3}}}},
        RunCase{
            "LastIsTheHighestRow", {10, 5}, {{10, 2}, {10, 9}}, {{Kind::Column, {10, 2}, {10, 8}}}},
        // 5 -> 9 -> 5 -> 9: row 9 was a start row before, so it is drawn.
        RunCase{"LastRowDrawnEarlier",
                {10, 5},
                {{10, 9}, {10, 5}, {10, 9}},
                {{Kind::Column, {10, 5}, {10, 9}}}},
        RunCase{"LastRowInside", {4, 0}, {{4, 8}, {4, 3}}, {{Kind::Column, {4, 0}, {4, 8}}}},
        RunCase{"SamePointRepeated",
                {4, 4},
                {{4, 4}, {4, 4}, {6, 4}},
                {{Kind::Segment, {4, 4}, {6, 4}}}},
        RunCase{"ZeroLengthThenMove",
                {4, 4},
                {{4, 4}, {4, 6}, {4, 6}},
                {{Kind::Column, {4, 4}, {4, 5}}}},
        RunCase{"RunsOnSeveralColumns",
                {0, 0},
                {{0, 4}, {1, 2}, {1, 7}, {1, 1}, {3, 1}},
                {{Kind::Column, {0, 0}, {0, 3}},
                 {Kind::Segment, {0, 4}, {1, 2}},
                 {Kind::Column, {1, 2}, {1, 7}},
                 {Kind::Segment, {1, 1}, {3, 1}}}},
        RunCase{"ClampedRows",
                {5, 100},
                {{5, -32000}, {5, 32000}, {6, 0}},
                {{Kind::Column, {5, -32000}, {5, 31999}}, {Kind::Segment, {5, 32000}, {6, 0}}}}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.Name; });

// Awkward curves: noise, steep jumps, many points per column, repeats, time going back,
// clamped rows. The merged pieces must cover exactly the pixels of the LineTo calls.
TEST(MergeVerticalRuns, AwkwardCurvesKeepEveryPixel) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, 99);
    std::normal_distribution<double> noise(0, seed % 4 == 0 ? 40.0 : 3.0);
    std::vector<CanvasPoint> points;
    int x = 0;
    double y = 50;
    for (int i = 0; i < 400; ++i) {
      const int r = pick(rng);
      if (r < 60) {
        // stay on the column
      } else if (r < 90) {
        ++x;
      } else if (r < 95) {
        x += 3;
      } else {
        x -= 1;
      }
      y += noise(rng);
      int row = static_cast<int>(y);
      if (pick(rng) < 3) row = pick(rng) < 50 ? -600 : 600;  // far off, like clamped rows
      if (pick(rng) < 5 && !points.empty()) row = points.back().Y;
      points.push_back({x, row});
    }
    std::vector<PolylinePiece> pieces;
    MergeVerticalRuns({0, 50}, points, pieces);
    EXPECT_EQ(FromPieces(pieces), PointByPoint({0, 50}, points)) << "seed " << seed;
    EXPECT_LT(pieces.size(), points.size()) << "seed " << seed;
  }
}

struct ShapeCase {
  const char* Name;
  std::vector<CanvasPoint> (*Make)(std::mt19937&);
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }
};

class MergedShapes : public testing::TestWithParam<ShapeCase> {};

// The shapes of whole runs on a window-sized plot: the merged pieces keep every pixel.
TEST_P(MergedShapes, KeepEveryPixel) {
  std::mt19937 rng(9);
  const std::vector<CanvasPoint> points = GetParam().Make(rng);
  const CanvasPoint start{curve_shapes::Left + 1, 400};
  std::vector<PolylinePiece> pieces;
  MergeVerticalRuns(start, points, pieces);
  EXPECT_TRUE(FromPieces(pieces) == PointByPoint(start, points));
  EXPECT_LE(pieces.size(), points.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MergedShapes,
                         testing::Values(ShapeCase{"Noise", curve_shapes::Noise},
                                         ShapeCase{"Walk", curve_shapes::Walk},
                                         ShapeCase{"Zigzag", curve_shapes::Zigzag},
                                         ShapeCase{"Steps", curve_shapes::Steps},
                                         ShapeCase{"OffThePlot", curve_shapes::OffThePlot},
                                         ShapeCase{"Sparse", curve_shapes::Sparse},
                                         ShapeCase{"Dense", curve_shapes::Dense},
                                         ShapeCase{"Reversed", curve_shapes::Reversed}),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                           return info.param.Name;
                         });

}  // namespace
