// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The curve written straight into the image against the painter's own lines: for every
// kind of segment the batch (PolyLineTo, which writes the pixels itself on a 32-bit image)
// must leave exactly the pixels of the LineTo calls (a painter line each).
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graph/image_canvas.h"
#include "pixel_grid.h"

namespace {

bool SamePixels(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.format() == b.format() &&
         std::memcmp(a.constBits(), b.constBits(), static_cast<std::size_t>(a.sizeInBytes())) == 0;
}

// Draws the polyline from `start` through `points` once as a batch and once a LineTo per
// point, on copies of `background`, with the clip given (none: the whole image).
struct Drawn {
  QImage Batch;
  QImage Single;
};

Drawn DrawBoth(const QImage& background, CanvasPoint start, const std::vector<CanvasPoint>& points,
               const CanvasRect* clip = nullptr) {
  Drawn d{background.copy(), background.copy()};
  TImageCanvas batch(d.Batch);
  TImageCanvas single(d.Single);
  for (TImageCanvas* canvas : {&batch, &single}) {
    canvas->SetPen(PenStyle::Solid, Red);
    if (clip) canvas->SetClipRect(*clip);
    canvas->MoveTo(start.X, start.Y);
  }
  batch.PolyLineTo(points);
  for (const CanvasPoint& p : points) single.LineTo(p.X, p.Y);
  return d;
}

std::string Describe(CanvasPoint from, CanvasPoint to) {
  return "(" + std::to_string(from.X) + "," + std::to_string(from.Y) + ") to (" +
         std::to_string(to.X) + "," + std::to_string(to.Y) + ")";
}

// Every direction and slope of short segments, both ends inside the image: steep and
// shallow lines, diagonals, single steps, the axis-parallel ones.
TEST(RasterPolyline, EveryShortSegmentHasThePaintersPixels) {
  const QImage background = NoiseImage(100, 100, 1);
  const CanvasPoint from{50, 50};
  int failures = 0;
  for (int dy = -40; dy <= 40; ++dy) {
    for (int dx = -40; dx <= 40; ++dx) {
      const CanvasPoint to{from.X + dx, from.Y + dy};
      const Drawn d = DrawBoth(background, from, {to});
      if (!SamePixels(d.Batch, d.Single) && failures++ < 10)
        ADD_FAILURE() << Describe(from, to) << ": " << Differences(d.Batch, d.Single).size()
                      << " pixels differ";
    }
  }
  EXPECT_EQ(failures, 0);
}

// The join of two neighbouring columns, the commonest segment of a dense curve, at every
// length a tall plot can give: the raster engine's truncated slope decides, length by
// length, in which column the far end's row falls.
TEST(RasterPolyline, NeighbourColumnJoinsOfEveryLengthHaveThePaintersPixels) {
  constexpr int Rows = 2100;
  const QImage background = NoiseImage(6, 2 * Rows + 4, 2);
  int failures = 0;
  for (const int dx : {1, -1}) {
    for (int dy = -Rows; dy <= Rows; ++dy) {
      const CanvasPoint from{2, Rows + 2};
      const CanvasPoint to{2 + dx, Rows + 2 + dy};
      const Drawn d = DrawBoth(background, from, {to});
      if (!SamePixels(d.Batch, d.Single) && failures++ < 10)
        ADD_FAILURE() << Describe(from, to) << ": " << Differences(d.Batch, d.Single).size()
                      << " pixels differ";
    }
  }
  EXPECT_EQ(failures, 0);
}

// Long segments anywhere in a window-sized image, with a plot's clip: some end outside the
// clip (still written, pixel by pixel clipped), some outside the image (left to the
// painter, which clips them itself).
TEST(RasterPolyline, LongSegmentsInAndOutOfTheClipHaveThePaintersPixels) {
  const QImage background = NoiseImage(400, 300, 3);
  const CanvasRect clip{65, 70, 380, 275};
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> x(-30, 430), y(-30, 330), far(0, 19);
  int failures = 0;
  for (int i = 0; i < 600; ++i) {
    CanvasPoint from{x(rng), y(rng)};
    CanvasPoint to{x(rng), y(rng)};
    if (far(rng) == 0) to.Y = far(rng) < 10 ? -32000 : 32000;
    const Drawn d = DrawBoth(background, from, {to}, &clip);
    if (!SamePixels(d.Batch, d.Single) && failures++ < 10)
      ADD_FAILURE() << Describe(from, to) << ": " << Differences(d.Batch, d.Single).size()
                    << " pixels differ";
  }
  EXPECT_EQ(failures, 0);
}

// A curve that comes back over columns it has drawn (time going back, a reversed axis)
// gathers more than one run in a column; the pixels stay those of the LineTo calls.
TEST(RasterPolyline, ACurveComingBackOverItsColumnsHasThePaintersPixels) {
  const QImage background = NoiseImage(300, 200, 5);
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> row(5, 195), step(-3, 3);
  std::vector<CanvasPoint> points;
  int x = 150;
  for (int i = 0; i < 3000; ++i) {
    x = std::clamp(x + step(rng), 5, 295);
    points.push_back({x, row(rng)});
  }
  const CanvasRect clip{20, 20, 280, 180};
  const Drawn d = DrawBoth(background, {150, 100}, points, &clip);
  EXPECT_TRUE(SamePixels(d.Batch, d.Single))
      << Differences(d.Batch, d.Single).size() << " pixels differ";
}

}  // namespace
