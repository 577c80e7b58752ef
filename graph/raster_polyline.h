// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A 1-pixel solid polyline written straight into a 32-bit image, with exactly the pixels
// that Qt's raster engine gives the painter canvas' LineTo calls (an aliased cosmetic pen
// with square caps, the end pixel of each line put back as it was), but without a painter
// call per segment and in the order memory is laid out.
//
// Qt draws a 1-pixel line between integer points with a fixed-point digital
// differential analyser: along the major axis one pixel per row (steep lines) or per
// column, from end to end, the minor coordinate stepped by the slope in 16.16 fixed point,
// truncated. The truncation can put the pixel of the far end one step short of the end
// point, and which one it is follows from the arithmetic below, not from the ideal line;
// the tests compare every case with what the painter draws. A line with an end outside
// the image is first clipped in floating point by Qt, which moves its start; such lines
// are handed back for the painter.
//
// The segments are gathered per pixel column as one row interval each (a polyline that
// moves along the time axis draws one contiguous run per column), then the columns are
// written sixteen at a time, a band of one cache line per row. A segment that would leave
// a gap in its column's interval is written at once instead.
//
// Single-threaded; the image is borrowed for the call.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "graph/canvas.h"

// The pixels of a 32-bit image: Width x Height, each row Stride pixels after the previous.
struct RasterImage {
  std::uint32_t* Bits = nullptr;
  std::ptrdiff_t Stride = 0;
  int Width = 0;
  int Height = 0;
};

struct RasterSegment {
  CanvasPoint From;
  CanvasPoint To;
};

class TRasterPolyline {
 public:
  // The largest image whose coordinates the fixed-point arithmetic holds.
  static constexpr int MaxSide = 16384;

  // Draws the LineTo calls from `start` through `points` in `pixel` (the value written into
  // the image), clipped to `clip` (inside the image). Appends to `forPainter` the segments
  // with an end outside the image, which the caller draws with the painter; their pixels
  // and these never depend on the order they are drawn in. image at most MaxSide wide and
  // high. Returns a rectangle holding every pixel it wrote (empty if none); the segments
  // for the painter are not in it.
  CanvasRect Draw(const RasterImage& image, const CanvasRect& clip, std::uint32_t pixel,
                  CanvasPoint start, std::span<const CanvasPoint> points,
                  std::vector<RasterSegment>& forPainter);

 private:
  void Segment(CanvasPoint from, CanvasPoint to);
  // Rows first..last (either order) of column x, clipped.
  void AddRun(int x, int first, int last);
  void WriteColumn(int x, int top, int bottom);
  void WriteGathered();
  // Notes pixels written in [left, right] x [top, bottom].
  void Wrote(int left, int top, int right, int bottom);

  RasterImage Image;
  CanvasRect Clip;
  std::uint32_t Pixel = 0;
  // Per column of the clip: the gathered rows (Top > Bottom: none).
  std::vector<int> Top;
  std::vector<int> Bottom;
  CanvasRect Written;  // inclusive bounds of the pixels written (Left > Right: none)
};
