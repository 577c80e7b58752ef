// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/raster_polyline.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Empty = INT_MAX;  // Top of a column without rows (its Bottom is INT_MIN)
constexpr int Band = 16;        // columns written together: one cache line of pixels

bool InsideImage(const RasterImage& image, CanvasPoint p) {
  return p.X >= 0 && p.X < image.Width && p.Y >= 0 && p.Y < image.Height;
}

// The minor coordinate of the first pixel of a line, in 16.16 fixed point: the start
// coordinate, moved back half a step for the square cap of the first pixel and forward to
// the middle of that pixel's row (or column), as the raster engine rounds those moves.
std::int64_t FirstPosition(int start, std::int64_t step) {
  return (std::int64_t{start} << 16) - (step >> 1) + (((step > 0 ? 64 : 32) * step) >> 6);
}

// Sixteen int32 lanes in four vectors of four, for the band writes.
using Lanes = std::int32_t __attribute__((vector_size(16)));

Lanes Load(const void* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(void* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

CanvasRect TRasterPolyline::Draw(const RasterImage& image, const CanvasRect& clip,
                                 std::uint32_t pixel, CanvasPoint start,
                                 std::span<const CanvasPoint> points,
                                 std::vector<RasterSegment>& forPainter) {
  Image = image;
  Clip = clip;
  Pixel = pixel;
  const std::size_t columns = static_cast<std::size_t>(std::max(clip.Right - clip.Left, 0));
  Top.assign(columns, Empty);
  Bottom.assign(columns, INT_MIN);
  Written = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};

  // The segments within one column are gathered by the rows their ends reach: the path
  // from the column's first point covers every row between the lowest and the highest
  // start of a segment, and towards its last point all rows but that point's own (drawn
  // only when a segment starts there). A vertical line is the rows between its ends
  // wherever they lie, so these need no painter even far outside the image.
  CanvasPoint last = start;
  int low = start.Y;
  int high = start.Y;
  bool vertical = false;
  auto flushColumn = [&] {
    if (!vertical) return;
    const int a = last.Y < low ? last.Y + 1 : low;
    const int b = last.Y > high ? last.Y - 1 : high;
    AddRun(last.X, a, b);
  };
  for (const CanvasPoint& to : points) {
    if (to.X == last.X) {
      if (to.Y != last.Y) {
        low = std::min(low, last.Y);
        high = std::max(high, last.Y);
        vertical = true;
        last = to;
      }
      continue;
    }
    flushColumn();
    if (InsideImage(image, last) && InsideImage(image, to))
      Segment(last, to);
    else
      forPainter.push_back({last, to});
    last = to;
    low = high = to.Y;
    vertical = false;
  }
  flushColumn();
  WriteGathered();
  if (Written.Left > Written.Right) return {};
  return {Written.Left, Written.Top, Written.Right + 1, Written.Bottom + 1};
}

void TRasterPolyline::Segment(CanvasPoint from, CanvasPoint to) {
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  if (std::abs(dy) > std::abs(dx)) {
    // Steep: one pixel per row from the upper end to the lower one, both ends included.
    const CanvasPoint top = dy > 0 ? from : to;
    const CanvasPoint bottom = dy > 0 ? to : from;
    const int rows = bottom.Y - top.Y;
    const int across = bottom.X - top.X;
    // The end point is left out, if it is where the line's last pixel in its row fell.
    auto run = [&](int x, int first, int last) {
      if (x == to.X) {
        if (first == to.Y) ++first;
        if (last == to.Y) --last;
      }
      if (first <= last) AddRun(x, first, last);
    };
    if (across == 1 || across == -1) {
      // The join of two neighbouring columns: every row but one stays in one column.
      const std::int64_t share = 65536 / rows;
      const std::int64_t rest = 65536 - share * rows;
      if (across == 1) {
        // Rows above the lower end in the upper end's column; the lower end's row too when
        // the truncated step falls short of the next column there.
        const bool shortOfEnd = (share + 1) / 2 < rest;
        run(top.X, top.Y, bottom.Y - (shortOfEnd ? 0 : 1));
        if (!shortOfEnd) run(bottom.X, bottom.Y, bottom.Y);
      } else {
        // The upper end's row in its column, every row below in the lower end's.
        run(top.X, top.Y, top.Y);
        run(bottom.X, top.Y + 1, bottom.Y);
      }
      return;
    }
    const std::int64_t step = (std::int64_t{across} << 16) / rows;  // truncated
    const std::int64_t x0 = FirstPosition(top.X, step);
    int k = 0;
    while (k <= rows) {
      const int column = static_cast<int>((x0 + k * step) >> 16);
      // The last row index still in this column.
      std::int64_t end = rows;
      if (step > 0) {
        const std::int64_t need = (std::int64_t{column + 1} << 16) - x0;
        end = (need + step - 1) / step - 1;
      } else if (step < 0) {
        end = (x0 - (std::int64_t{column} << 16)) / -step;
      }
      const int kEnd = static_cast<int>(std::min<std::int64_t>(end, rows));
      run(column, top.Y + k, top.Y + kEnd);
      k = kEnd + 1;
    }
    return;
  }
  // Shallow (diagonals included): one pixel per column from the left end to the right one.
  const CanvasPoint left = dx > 0 ? from : to;
  const CanvasPoint right = dx > 0 ? to : from;
  const int columns = right.X - left.X;
  const std::int64_t step = (std::int64_t{right.Y - left.Y} << 16) / columns;
  std::int64_t y = FirstPosition(left.Y, step);
  for (int k = 0; k <= columns; ++k, y += step) {
    const int x = left.X + k;
    const int row = static_cast<int>(y >> 16);
    if (x == to.X && row == to.Y) continue;
    AddRun(x, row, row);
  }
}

void TRasterPolyline::AddRun(int x, int first, int last) {
  if (x < Clip.Left || x >= Clip.Right) return;
  int a = std::max(std::min(first, last), Clip.Top);
  int b = std::min(std::max(first, last), Clip.Bottom - 1);
  if (a > b) return;
  const std::size_t i = static_cast<std::size_t>(x - Clip.Left);
  int& top = Top[i];
  int& bottom = Bottom[i];
  if (top > bottom) {
    top = a;
    bottom = b;
  } else if (a <= bottom + 1 && b >= top - 1) {
    top = std::min(top, a);
    bottom = std::max(bottom, b);
  } else {
    // Apart from the rows gathered so far (a curve that comes back to a column).
    WriteColumn(x, a, b);
  }
}

void TRasterPolyline::Wrote(int left, int top, int right, int bottom) {
  Written = {std::min(Written.Left, left), std::min(Written.Top, top),
             std::max(Written.Right, right), std::max(Written.Bottom, bottom)};
}

void TRasterPolyline::WriteColumn(int x, int top, int bottom) {
  Wrote(x, top, x, bottom);
  std::uint32_t* p = Image.Bits + static_cast<std::ptrdiff_t>(top) * Image.Stride + x;
  for (int y = top; y <= bottom; ++y, p += Image.Stride) *p = Pixel;
}

void TRasterPolyline::WriteGathered() {
  const int columns = static_cast<int>(Top.size());
  const Lanes colour = {static_cast<std::int32_t>(Pixel), static_cast<std::int32_t>(Pixel),
                        static_cast<std::int32_t>(Pixel), static_cast<std::int32_t>(Pixel)};
  for (int b = 0; b < columns; b += Band) {
    const int n = std::min(Band, columns - b);
    int low = Empty;
    int high = INT_MIN;
    long pixels = 0;
    for (int c = b; c < b + n; ++c) {
      const int top = Top[static_cast<std::size_t>(c)];
      const int bottom = Bottom[static_cast<std::size_t>(c)];
      if (top > bottom) continue;
      low = std::min(low, top);
      high = std::max(high, bottom);
      pixels += bottom - top + 1;
    }
    if (low > high) continue;
    Wrote(Clip.Left + b, low, Clip.Left + b + n - 1, high);
    std::uint32_t* row =
        Image.Bits + static_cast<std::ptrdiff_t>(low) * Image.Stride + Clip.Left + b;
    if (pixels < 4L * (high - low + 1)) {
      // Short runs at different heights: a band's rows would mostly be passed over.
      for (int c = b; c < b + n; ++c) {
        const int top = Top[static_cast<std::size_t>(c)];
        const int bottom = Bottom[static_cast<std::size_t>(c)];
        if (top <= bottom) WriteColumn(Clip.Left + c, top, bottom);
      }
    } else if (n == Band) {
      Lanes tops[4];
      Lanes bottoms[4];
      int allFrom = INT_MIN;  // the rows every column of the band covers
      int allTo = INT_MAX;
      for (int q = 0; q < 4; ++q) {
        tops[q] = Load(&Top[static_cast<std::size_t>(b + 4 * q)]);
        bottoms[q] = Load(&Bottom[static_cast<std::size_t>(b + 4 * q)]);
      }
      for (int c = b; c < b + Band; ++c) {
        allFrom = std::max(allFrom, Top[static_cast<std::size_t>(c)]);
        allTo = std::min(allTo, Bottom[static_cast<std::size_t>(c)]);
      }
      // The rows a few ahead are fetched meanwhile: a band goes down the image a cache line
      // per row, which the processor would not guess.
      constexpr int Ahead = 8;
      const std::ptrdiff_t ahead = Ahead * Image.Stride;
      for (int y = low; y <= high; ++y, row += Image.Stride) {
        if (y + Ahead <= high) __builtin_prefetch(row + ahead, 1);
        if (y >= allFrom && y <= allTo) {
          for (int q = 0; q < 4; ++q) Store(row + 4 * q, colour);
          continue;
        }
        const Lanes at = {y, y, y, y};
        for (int q = 0; q < 4; ++q) {
          const Lanes inside = (tops[q] <= at) & (at <= bottoms[q]);
          const Lanes old = Load(row + 4 * q);
          Store(row + 4 * q, (old & ~inside) | (colour & inside));
        }
      }
    } else {
      for (int y = low; y <= high; ++y, row += Image.Stride) {
        for (int c = 0; c < n; ++c) {
          const std::size_t i = static_cast<std::size_t>(b + c);
          if (Top[i] <= y && y <= Bottom[i]) row[c] = Pixel;
        }
      }
    }
  }
}
