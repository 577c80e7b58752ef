// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Shortening a long 1-pixel polyline without changing its pixels. A curve of thousands of
// points on a plot a thousand pixels wide puts many consecutive points on one pixel column;
// the vertical segments between them only ever cover a contiguous run of rows, so each such
// run can be drawn as one column. The segments between columns are kept as they are.

#include <span>
#include <vector>

#include "graph/canvas.h"

struct PolylinePiece {
  enum class Kind { Column, Segment };
  Kind Type = Kind::Segment;
  // Column: the pixels (From.X, From.Y .. To.Y), both ends drawn, From.Y <= To.Y.
  // Segment: a line from From (drawn) to To (not drawn), as LineTo draws it.
  CanvasPoint From;
  CanvasPoint To;
  friend bool operator==(const PolylinePiece&, const PolylinePiece&) = default;
};

// Replaces out with the pieces of the polyline that LineTo draws from `start` through
// `points`. Drawn in one colour with the copy raster mode and a solid pen, the pieces cover
// exactly the pixels of the LineTo calls, in any order, for every rasterizer that draws a
// vertical line as exactly the rows between its ends. Not valid for the inverting mode
// (overlaps would cancel) or for styled pens (the dash phase restarts per line).
void MergeVerticalRuns(CanvasPoint start, std::span<const CanvasPoint> points,
                       std::vector<PolylinePiece>& out);
