// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/point_picking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "experiment/experiment.h"
#include "graph/graph_math.h"
#include "graph/pick_cross.h"
#include "graph/slope_analysis.h"
#include "units/number_text.h"

namespace {

// Turns a left-button press on the drawn graph into a picked point, a corrected value or a slope
// measurement. LeftButtonDown gets the kind of press from LeftClickKind, runs Pick, EditPointValue
// or AnalyseSlope, and returns the texts. Successive presses are linked by view.Picking: a
// correction or a slope needs PickCrossShown, which Pick sets together with PickIndex. Crosses are
// drawn inverting, so a remembered position must match the one on screen for the next draw to
// erase it.
constexpr int Halvings = 14;

void DrawCrossAt(Canvas& dc, const CanvasPoint& p) { DrawCross(dc, p.X, p.Y); }

// PlotPoint for the point, at `capacitance`, and its existing neighbours, from a raised
// pen: the up to two segments that meet at the point.
void PlotAround(TGraphView& view, const Experiment& experiment, Canvas& dc, int index,
                const Real6& capacitance) {
  const DataCollection& data = experiment.Data;
  const int last = data.Count() - 1;
  view.PenUp = true;
  // The bounds clip at the ends of the data: index 0 visits points 0 and 1 only, which gives one
  // segment.
  for (int k = std::max(index - 1, 0); k <= std::min(index + 1, last); ++k) {
    const TDataPoint& p = data.At(k);
    const double c = k == index ? capacitance.Get() : p.Capacitance.Get();
    view.PlotPoint(dc, p.Time.Get(), c, experiment);
  }
}

}  // namespace

std::int16_t IndexAtX(const DataCollection& data, const CanvasRect& plot, const AxisRange& timeAxis,
                      int x) {
  const int n = data.Count();
  const long double low = timeAxis.Low;
  const long double high = timeAxis.High;
  // With the plot from 100 to 500 and an axis from 0 to 20, x = 200 gives 100 / 400 * 20 = 5. The
  // cast keeps the quotient from being cut to an integer.
  const double t = RoundReal6Wide(low + static_cast<long double>(x - plot.Left) /
                                            (plot.Right - plot.Left) * (high - low));

  // pos and step are multiples of (n - 1) / 2^14 below 2^14: exact in a Real6 and a double.
  double pos = n - 1;
  double step = n - 1;
  double direction = -1;
  int i = 0;
  for (int k = 0; k < Halvings; ++k) {
    // For n = 11 the probes start at 5, then 2.5 or 7.5, rounded to index 2 or 8.
    step /= 2;
    pos += direction * step;
    i = std::clamp(static_cast<int>(RoundHalfEven(pos)), 0, n - 1);
    // The direction is right only if times rise with the index; an equal time sends the search
    // down.
    direction = data.At(i).Time.Get() < t ? 1 : -1;
  }

  auto distance = [&](int k) {
    return std::fabs(t - static_cast<long double>(data.At(k).Time.Get()));
  };
  const long double e = distance(i);
  if (i > 0 && distance(i - 1) < e) return static_cast<std::int16_t>(i - 1);
  // With times 0, 1, 2 and t = 1.6 the halving ends on 1, and this test moves it to 2.
  if (i < n - 1 && distance(i + 1) < e) return static_cast<std::int16_t>(i + 1);
  return static_cast<std::int16_t>(i);
}

ClickKind LeftClickKind(const TGraphView& view, const Experiment& experiment, bool stopped, int x,
                        int y, ClickKeys keys) {
  if (!stopped || experiment.Data.Empty()) return ClickKind::Ignored;
  const CanvasRect& plot = view.PlotRect();
  // The strict test also ensures that Right exceeds Left, so IndexAtX doesn't divide by zero.
  if (!(plot.Left < x && x < plot.Right && plot.Top < y && y < plot.Bottom)) {
    return ClickKind::Ignored;
  }
  const PickState& s = view.Picking;
  // Ctrl with the option off falls through, so Ctrl and Shift together then correct the point.
  if (keys.Ctrl && experiment.Options.SlopeAnalysis.Get() == SlopeAnalysisOn && s.PickCrossShown) {
    return ClickKind::Slope;
  }
  if (keys.Shift && s.PickCrossShown) return ClickKind::Correct;
  return ClickKind::Pick;
}

LeftClickResult LeftButtonDown(TGraphView& view, const Experiment& experiment, Canvas& client,
                               bool stopped, int x, int y, ClickKeys keys) {
  LeftClickResult result;
  result.Kind = LeftClickKind(view, experiment, stopped, x, y, keys);
  PickState& s = view.Picking;
  switch (result.Kind) {
    case ClickKind::Ignored:
      break;
    case ClickKind::Slope:
      s.SecondIndex = IndexAtX(experiment.Data, view.PlotRect(), experiment.TimeAxis, x);
      result.Readout = AnalyseSlope(view, experiment, client, s.PickIndex, s.SecondIndex);
      break;
    case ClickKind::Correct: {
      PointCorrection correction;
      result.Readout = EditPointValue(view, experiment, client, y, correction);
      result.Correction = correction;
      break;
    }
    case ClickKind::Pick:
      result.Readout = Pick(view, experiment, client, x);
      break;
  }
  return result;
}

ReadoutUpdate Pick(TGraphView& view, const Experiment& experiment, Canvas& client, int x) {
  PickState& s = view.Picking;
  s.PickIndex = IndexAtX(experiment.Data, view.PlotRect(), experiment.TimeAxis, x);

  PrepareCrossCanvas(client, view.PlotRect());
  // After a frame drawing the old position is (-1, -1), outside the plot: nothing changes.
  DrawCrossAt(client, s.PickCross);
  // Both old crosses must go before PickCross is overwritten, as their positions are kept nowhere
  // else.
  if (s.SecondCrossShown) DrawCrossAt(client, s.SecondCross);
  const TDataPoint& point = experiment.Data.At(s.PickIndex);
  s.PickCross = CrossPosition(view, experiment, point);
  DrawCrossAt(client, s.PickCross);

  ReadoutUpdate readout;
  readout.Time = ReadoutText(point.Time.Get(), experiment.TimeAxis);
  readout.Capacitance = ReadoutText(point.Capacitance.Get(), experiment.CapacitanceAxis);
  readout.Index = FormatWhole(s.PickIndex);
  // An empty text clears the field, whereas an unset one would leave the old slope showing.
  readout.Slope = std::string();
  s.PickCrossShown = true;
  s.SecondCrossShown = false;
  return readout;
}

ReadoutUpdate EditPointValue(TGraphView& view, const Experiment& experiment, Canvas& client, int y,
                             PointCorrection& correction) {
  PickState& s = view.Picking;
  const int index = s.PickIndex;
  const TDataPoint& point = experiment.Data.At(index);
  // The erasing below starts from the stored point, so an earlier correction must be stored before
  // the next one.
  s.PickCross = CrossPosition(view, experiment, point);

  // The inverse of the vertical mapping: the value on the axis at the pointer's height.
  const CanvasRect& plot = view.PlotRect();
  const long double low = experiment.CapacitanceAxis.Low;
  const long double high = experiment.CapacitanceAxis.High;
  // With rows 0 to 400 and an axis from 0 to 8, y = 100 gives 8 * 300 / 400 = 6.
  const double value = RoundReal6Wide(low + (high - low) * (plot.Bottom - y) /
                                                static_cast<long double>(plot.Bottom - plot.Top));

  PrepareCrossCanvas(client, plot);
  DrawCrossAt(client, s.PickCross);
  s.PickCross.Y = ToCrossCoordinate(y);
  DrawCrossAt(client, s.PickCross);

  // The old segments are drawn over in the plot background, then the new ones in the line
  // colour; grid lines they crossed come back at the next repaint.
  client.SetInvertMode(false);
  client.SetPen(PenStyle::Solid, experiment.Options.BackgroundColor.Get());
  PlotAround(view, experiment, client, index, point.Capacitance);
  correction =
      PointCorrection{static_cast<std::int16_t>(index), point.Capacitance, WriteReal6(value)};
  client.SetPen(PenStyle::Solid, experiment.Options.LineColor.Get());
  // Draws the value after its conversion to Real6, the same one the caller gets.
  PlotAround(view, experiment, client, index, correction.Corrected);

  ReadoutUpdate readout;
  readout.Index = ReadoutText(correction.Corrected.Get(), experiment.CapacitanceAxis);
  return readout;
}
