// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/graph_view.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "experiment/experiment.h"
#include "graph/graph_math.h"

namespace {

constexpr Color Black = 0x00000000;
constexpr std::int64_t Far = std::int64_t{1} << 62;  // RoundHalfEven's saturation

// base + R(offset) at full 32-bit width without overflow; R rounds to the nearest integer,
// ties to even.
int Offset(int base, long double offset) {
  return ClampToInt32(static_cast<std::int64_t>(base) + RoundHalfEven(offset));
}

// An axis text as stored: at most 20 characters even when the field has lost its NUL.
std::string_view AxisLabelText(const AxisText& field) {
  return field.View().substr(0, AxisText::Capacity);
}

void VerticalLine(Canvas& canvas, int x, int top, int bottom) {
  canvas.MoveTo(x, top);
  canvas.LineTo(x, bottom);
}

void HorizontalLine(Canvas& canvas, int y, int left, int right) {
  canvas.MoveTo(left, y);
  canvas.LineTo(right, y);
}

}  // namespace

void TGraphView::SetLayout(const GraphLayout& layout) {
  Strip = layout.ToolStrip;
  Plot = layout.Plot;
}

namespace {

// The mapping of samples to client pixels, with the operands in the extended precision the
// scales are computed in. One inline function for the live point and the repaint, so both
// draw the same polyline.
struct SampleMapping {
  long double TimeLow;
  long double XScale;
  long double CapacitanceLow;
  long double YScale;
  int Left;
  int Right;
  int Bottom;
};

inline int MapX(const SampleMapping& m, long double time) {
  return ClampToInt32(std::int64_t{m.Left} + RoundHalfEven((time - m.TimeLow) * m.XScale));
}

inline int MapY(const SampleMapping& m, long double capacitance) {
  return ClampToInt32(std::int64_t{m.Bottom} +
                      RoundHalfEven(-((capacitance - m.CapacitanceLow) * m.YScale)));
}

// The position PlotPoint draws to, or false when the point is skipped.
inline bool MapSample(const SampleMapping& m, long double time, long double capacitance,
                      CanvasPoint& out) {
  const int x = MapX(m, time);
  if (x <= m.Left || x >= m.Right) return false;
  // Far-off values still give a steep segment that the clip cuts at the plot's edge.
  out = {x, std::clamp(MapY(m, capacitance), -TGraphView::MaxPlotY, TGraphView::MaxPlotY)};
  return true;
}

// out[i] = R((values[i] - low) * scale) for n values, without the saturation of
// RoundHalfEven: a value llrint cannot hold comes out as INT64_MIN, any other as its exact
// rounding. A loop of its own, so each value costs a handful of instructions and the
// conversion stores straight into out.
//
// Saturating afterwards gives RoundHalfEven's result: an exact rounding beyond 2^62 is
// clamped to it, and INT64_MIN (beyond 2^63, either sign) is computed again.
void RoundProducts(const double* values, int n, long double low, long double scale,
                   std::int64_t* out) {
  for (int i = 0; i < n; ++i) out[i] = std::llrint((values[i] - low) * scale);
}

SampleMapping MappingOf(const CanvasRect& plot, double xScale, double yScale,
                        const AxisRange& timeAxis, const AxisRange& capacitanceAxis) {
  return {timeAxis.Low, xScale, capacitanceAxis.Low, yScale, plot.Left, plot.Right, plot.Bottom};
}

}  // namespace

int TGraphView::TimeToX(double time, const AxisRange& timeAxis) const {
  return MapX(MappingOf(Plot, XScaleValue, YScaleValue, timeAxis, AxisRange{}), time);
}

int TGraphView::CapacitanceToY(double capacitance, const AxisRange& capacitanceAxis) const {
  return MapY(MappingOf(Plot, XScaleValue, YScaleValue, AxisRange{}, capacitanceAxis), capacitance);
}

void TGraphView::DrawGraphFrame(Canvas& canvas, const Experiment& experiment) {
  const AxisRange& timeAxis = experiment.TimeAxis;
  const AxisRange& capacitanceAxis = experiment.CapacitanceAxis;
  const long double width = Plot.Right - Plot.Left;
  const long double height = Plot.Bottom - Plot.Top;
  XScaleValue = RoundReal6Wide(width / (static_cast<long double>(timeAxis.High) - timeAxis.Low));
  YScaleValue = RoundReal6Wide(
      height / (static_cast<long double>(capacitanceAxis.High) - capacitanceAxis.Low));

  const OptionsRecord& options = experiment.Options;
  const Color markColor = options.MarkColor.Get();
  const Color background = options.BackgroundColor.Get();

  // The state of a fresh device context of the client area.
  canvas.ResetClip();
  canvas.SetInvertMode(false);
  canvas.SetBackgroundOpaque(true);
  canvas.SetTextColor(Black);
  // Dotted and dashed mark lines show the plot background in their gaps.
  canvas.SetBackgroundColor(background);

  const FrameKey key{Strip,
                     Plot,
                     timeAxis.Low,
                     XScaleValue,
                     capacitanceAxis.Low,
                     YScaleValue,
                     options.MarkType.Get(),
                     options.AxisPartition.Get(),
                     markColor,
                     background,
                     canvas.SystemColor(SystemColorId::ButtonFace)};
  // The strip and the plot paint every pixel of their rectangles, whatever was there, from
  // the key alone: pixels kept from the same key are the pixels drawing would give.
  const bool kept = KeptStrip && KeptPlot && key == KeptFrameKey &&
                    canvas.PastePixels(*KeptStrip) && canvas.PastePixels(*KeptPlot);
  if (kept) {
    // The pen and brush the drawing leaves.
    const bool marks = options.AxisPartition.Get() >= 1;
    canvas.SetPen(marks ? PenStyleFromMarkType(options.MarkType.Get()) : PenStyle::Solid,
                  markColor);
    canvas.SetBrush(background);
  } else {
    DrawStripAndPlot(canvas, experiment);
    // Kept from the second drawing of the same frame on: a window being resized draws a new
    // frame each time and would only pay for the copies.
    if (key == DrawnFrameKey) {
      KeptFrameKey = key;
      KeptStrip = canvas.CopyPixels(Strip);
      KeptPlot = canvas.CopyPixels(Plot);
    } else {
      KeptStrip.reset();
      KeptPlot.reset();
    }
    DrawnFrameKey = key;
  }

  canvas.SetBackgroundColor(canvas.SystemColor(SystemColorId::Window));
  DrawLabels(canvas, experiment.Method);

  Picking = PickState{};
}

void TGraphView::DrawStripAndPlot(Canvas& canvas, const Experiment& experiment) const {
  const OptionsRecord& options = experiment.Options;
  const Color markColor = options.MarkColor.Get();

  canvas.SetPen(PenStyle::Solid, Black);
  canvas.SetBrush(canvas.SystemColor(SystemColorId::ButtonFace));
  canvas.Rectangle(Strip);
  canvas.SetBrush(options.BackgroundColor.Get());
  canvas.Rectangle(Plot);

  canvas.SetPen(PenStyle::Solid, markColor);
  int x0 = Offset(Plot.Left, -(static_cast<long double>(experiment.TimeAxis.Low) * XScaleValue));
  if (Plot.Left < x0 && x0 < Plot.Right) VerticalLine(canvas, x0, Plot.Top, Plot.Bottom);
  int y0 =
      Offset(Plot.Bottom, static_cast<long double>(experiment.CapacitanceAxis.Low) * YScaleValue);
  if (Plot.Top < y0 && y0 < Plot.Bottom) HorizontalLine(canvas, y0, Plot.Left, Plot.Right);

  if (x0 < Plot.Left || x0 > Plot.Right) x0 = Plot.Left;
  if (y0 < Plot.Top || y0 > Plot.Bottom) y0 = Plot.Top;
  DrawMarkLines(canvas, options, x0, y0);
}

void TGraphView::DrawMarkLines(Canvas& canvas, const OptionsRecord& options, int x0, int y0) const {
  const int partition = options.AxisPartition.Get();
  // The partition is validated where it is edited; a damaged settings file must not make
  // the loops below endless (a negative step) or divide by zero.
  if (partition < 1) return;
  canvas.SetPen(PenStyleFromMarkType(options.MarkType.Get()), options.MarkColor.Get());

  // Counted from the zero line (or the left edge); the steps are a Real6 like every stored
  // real of the program, so rounding matches across the two directions.
  const long double stepX =
      RoundReal6Wide(static_cast<long double>(Plot.Right - Plot.Left) / partition);
  for (int i = 1;; ++i) {
    const int x = Offset(x0, i * stepX);
    if (x >= Plot.Right) break;
    VerticalLine(canvas, x, Plot.Top, Plot.Bottom);
  }
  for (int i = 1;; ++i) {
    const int x = Offset(x0, -(i * stepX));
    if (x <= Plot.Left) break;
    VerticalLine(canvas, x, Plot.Top, Plot.Bottom);
  }

  const long double stepY =
      RoundReal6Wide(static_cast<long double>(Plot.Bottom - Plot.Top) / partition);
  for (int i = 1;; ++i) {
    const int y = Offset(y0, i * stepY);
    if (y >= Plot.Bottom) break;
    HorizontalLine(canvas, y, Plot.Left, Plot.Right);
  }
  for (int i = 1;; ++i) {
    const int y = Offset(y0, -(i * stepY));
    if (y <= Plot.Top) break;
    HorizontalLine(canvas, y, Plot.Left, Plot.Right);
  }
}

void TGraphView::DrawLabels(Canvas& canvas, const MethodRecord& method) const {
  // The padding spaces paint over what a longer earlier label left behind, since the text
  // background is opaque.
  const std::string timeMin =
      std::string(AxisLabelText(method.TimeMinText())) + std::string(15, ' ');
  const std::string timeMax =
      std::string(14, ' ') + std::string(AxisLabelText(method.TimeMaxText()));
  const std::string capMin = std::string(13, ' ') + std::string(AxisLabelText(method.CapMinText()));
  const std::string capMax = std::string(13, ' ') + std::string(AxisLabelText(method.CapMaxText()));

  canvas.DrawText({Plot.Left, Plot.Bottom, Plot.Left + 65, Plot.Bottom + 20}, timeMin,
                  AlignLeft | AlignTop);
  canvas.DrawText({Plot.Right - 65, Plot.Bottom, Plot.Right, Plot.Bottom + 20}, timeMax,
                  AlignRight | AlignTop);
  canvas.DrawText({0, Plot.Bottom - 10, Plot.Left - 2, Plot.Bottom + 10}, capMin,
                  AlignRight | AlignTop);
  canvas.DrawText({0, Plot.Top - 10, Plot.Left - 2, Plot.Top + 10}, capMax, AlignRight | AlignTop);
}

void TGraphView::PlotPoint(Canvas& dc, double time, double capacitance,
                           const Experiment& experiment) {
  CanvasPoint p;
  if (!MapSample(MappingOf(Plot, XScaleValue, YScaleValue, experiment.TimeAxis,
                           experiment.CapacitanceAxis),
                 time, capacitance, p))
    return;
  if (PenUp) {
    dc.MoveTo(p.X, p.Y);
    PenUp = false;
  } else {
    dc.LineTo(p.X, p.Y);
  }
}

void TGraphView::PaintGraph(Canvas& frame, Canvas& dc, const Experiment& experiment) {
  PenUp = true;
  DrawGraphFrame(frame, experiment);
  dc.SetClipRect(Plot);
  dc.SetPen(PenStyle::Solid, experiment.Options.LineColor.Get());

  // The same walk as PlotPoint for every point, a block at a time: the products rounded
  // in loops of their own over the decoded values, then the edge test and the clamps; the
  // line-tos handed over in one batch.
  const SampleMapping m =
      MappingOf(Plot, XScaleValue, YScaleValue, experiment.TimeAxis, experiment.CapacitanceAxis);
  const std::span<const double> times = experiment.Data.Times();
  const std::span<const double> capacitances = experiment.Data.Capacitances();
  const std::size_t count = times.size();
  if (CurveBuffer.size() < count) CurveBuffer.resize(count);
  CanvasPoint* out = CurveBuffer.data();
  std::size_t mapped = 0;
  constexpr std::size_t Block = 256;
  std::int64_t columns[Block];
  std::int64_t rows[Block];
  const long double down = -m.YScale;  // y = bottom + R(-(c - low) * scale), negated exactly
  // x is inside the plot when its offset from the left edge is 1 .. width - 1; a saturated
  // or unrepresentable offset never is.
  const std::uint64_t inside = static_cast<std::uint64_t>(m.Right - m.Left - 1);
  for (std::size_t first = 0; first < count; first += Block) {
    const std::size_t n = std::min(Block, count - first);
    const double* t = times.data() + first;
    const double* c = capacitances.data() + first;
    RoundProducts(t, static_cast<int>(n), m.TimeLow, m.XScale, columns);
    RoundProducts(c, static_cast<int>(n), m.CapacitanceLow, down, rows);
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<std::uint64_t>(columns[i]) - 1 >= inside) continue;
      std::int64_t row = rows[i];
      if (row == std::numeric_limits<std::int64_t>::min()) [[unlikely]]
        row = RoundHalfEven((c[i] - m.CapacitanceLow) * down);
      const std::int64_t y = std::clamp<std::int64_t>(
          std::int64_t{m.Bottom} + std::clamp(row, -Far, Far), -MaxPlotY, MaxPlotY);
      out[mapped++] = {m.Left + static_cast<int>(columns[i]), static_cast<int>(y)};
    }
  }
  if (mapped > 0) {
    dc.MoveTo(out[0].X, out[0].Y);
    if (mapped > 1) dc.PolyLineTo(std::span<const CanvasPoint>(out + 1, mapped - 1));
  }
  PenUp = true;
}
