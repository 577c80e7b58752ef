// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/vertical_runs.h"

#include <algorithm>
#include <cstddef>

namespace {

// True when the LineTo segment from row a to row b on one column covers row y (its start
// row is drawn, its end row is not).
bool SegmentCovers(int a, int b, int y) {
  if (a < b) return y >= a && y < b;
  if (a > b) return y <= a && y > b;
  return false;
}

}  // namespace

void MergeVerticalRuns(CanvasPoint start, std::span<const CanvasPoint> points,
                       std::vector<PolylinePiece>& out) {
  out.clear();
  const std::size_t n = points.size();
  auto at = [&](std::size_t i) -> const CanvasPoint& { return i == 0 ? start : points[i - 1]; };

  std::size_t i = 0;  // first path point of the current run (path point 0 is start)
  while (i <= n) {
    const CanvasPoint& first = at(i);
    std::size_t j = i;
    int low = first.Y;
    int high = first.Y;
    while (j < n && at(j + 1).X == first.X) {
      ++j;
      low = std::min(low, at(j).Y);
      high = std::max(high, at(j).Y);
    }
    if (j > i) {
      // Every row between the extremes is crossed or left by some segment of the run; only
      // the row of the run's last point can be missing, when the run reaches it at its end
      // and nowhere before.
      const int last = at(j).Y;
      bool lastCovered = false;
      for (std::size_t k = i; k < j && !lastCovered; ++k)
        lastCovered = SegmentCovers(at(k).Y, at(k + 1).Y, last);
      if (lastCovered) {
        out.push_back({PolylinePiece::Kind::Column, {first.X, low}, {first.X, high}});
      } else if (low < high) {
        if (last == high)
          out.push_back({PolylinePiece::Kind::Column, {first.X, low}, {first.X, high - 1}});
        else
          out.push_back({PolylinePiece::Kind::Column, {first.X, low + 1}, {first.X, high}});
      }
    }
    if (j < n) out.push_back({PolylinePiece::Kind::Segment, at(j), at(j + 1)});
    i = j + 1;
  }
}
