// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/pick_cross.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "experiment/experiment.h"
#include "units/number_text.h"

namespace {

constexpr int CrossArm = 10;

}  // namespace

int ToCrossCoordinate(int v) {
  // A point far off the axes lies far outside the plot either way, so saturating keeps its
  // cross invisible instead of wrapping it onto the plot.
  return std::clamp(v, int{std::numeric_limits<std::int16_t>::min()},
                    int{std::numeric_limits<std::int16_t>::max()});
}

void DrawCross(Canvas& dc, int x, int y) {
  dc.MoveTo(x - CrossArm, y);
  dc.LineTo(x + CrossArm, y);
  dc.MoveTo(x, y + CrossArm);
  dc.LineTo(x, y - CrossArm);
}

void PrepareCrossCanvas(Canvas& client, const CanvasRect& plot) {
  client.SetClipRect(plot);
  client.SetInvertMode(true);
  // In the inverting mode only the pen's style matters.
  client.SetPen(PenStyle::Solid, 0x00000000);
}

std::string ReadoutText(double value, const AxisRange& axis) {
  // The number is written whole: the status field has room for it, and a cut number would
  // read as a different value.
  std::string text = FormatFixed(axis.InUnit(value), axis.Decimals);
  text += ' ';
  text += axis.UnitName;
  return text;
}

CanvasPoint CrossPosition(const TGraphView& view, const Experiment& experiment,
                          const TDataPoint& point) {
  return {
      ToCrossCoordinate(view.TimeToX(point.Time.Get(), experiment.TimeAxis)),
      ToCrossCoordinate(view.CapacitanceToY(point.Capacitance.Get(), experiment.CapacitanceAxis))};
}
