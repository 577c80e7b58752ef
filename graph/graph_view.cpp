#include "graph/graph_view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "graph/graph_math.h"

namespace {

constexpr int PlotLeft = 65;
constexpr int PlotTop = 70;
constexpr Color Black = 0x00000000;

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

void TGraphView::SetClientSize(int width, int height) {
  Plot.Left = PlotLeft;
  Plot.Top = PlotTop;
  Plot.Right = std::max(width - 20, 100);
  Plot.Bottom = std::max(height - 25, 80);
}

int TGraphView::TimeToX(double time, const AxisRange& timeAxis) const {
  return Offset(Plot.Left, (static_cast<long double>(time) - timeAxis.Low) * XScaleValue);
}

int TGraphView::CapacitanceToY(double capacitance, const AxisRange& capacitanceAxis) const {
  return Offset(Plot.Bottom,
                -((static_cast<long double>(capacitance) - capacitanceAxis.Low) * YScaleValue));
}

void TGraphView::DrawGraphFrame(Canvas& canvas, const GraphInputs& in) {
  const long double width = Plot.Right - Plot.Left;
  const long double height = Plot.Bottom - Plot.Top;
  XScaleValue =
      RoundReal6Wide(width / (static_cast<long double>(in.TimeAxis.High) - in.TimeAxis.Low));
  YScaleValue = RoundReal6Wide(
      height / (static_cast<long double>(in.CapacitanceAxis.High) - in.CapacitanceAxis.Low));

  const OptionsRecord& options = in.Options;
  const Color markColor = options.MarkColor.Get();
  const Color background = options.BackgroundColor.Get();

  // The state of a fresh device context of the client area.
  canvas.ResetClip();
  canvas.SetInvertMode(false);
  canvas.SetBackgroundOpaque(true);
  canvas.SetTextColor(Black);
  // Dotted and dashed mark lines show the plot background in their gaps.
  canvas.SetBackgroundColor(background);

  canvas.SetPen(PenStyle::Solid, Black);
  canvas.SetBrush(canvas.SystemColor(SystemColorId::ButtonFace));
  canvas.Rectangle(ToolStrip);
  canvas.SetBrush(background);
  canvas.Rectangle(Plot);

  canvas.SetPen(PenStyle::Solid, markColor);
  int x0 = Offset(Plot.Left, -(static_cast<long double>(in.TimeAxis.Low) * XScaleValue));
  if (Plot.Left < x0 && x0 < Plot.Right) VerticalLine(canvas, x0, Plot.Top, Plot.Bottom);
  int y0 = Offset(Plot.Bottom, static_cast<long double>(in.CapacitanceAxis.Low) * YScaleValue);
  if (Plot.Top < y0 && y0 < Plot.Bottom) HorizontalLine(canvas, y0, Plot.Left, Plot.Right);

  if (x0 < Plot.Left || x0 > Plot.Right) x0 = Plot.Left;
  if (y0 < Plot.Top || y0 > Plot.Bottom) y0 = Plot.Top;
  DrawMarkLines(canvas, options, x0, y0);

  canvas.SetBackgroundColor(canvas.SystemColor(SystemColorId::Window));
  DrawLabels(canvas, in.Method);

  Picking = PickState{};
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

bool TGraphView::MapSample(double time, double capacitance, const AxisRange& timeAxis,
                           const AxisRange& capacitanceAxis, CanvasPoint& out) const {
  const int x = TimeToX(time, timeAxis);
  if (x <= Plot.Left || x >= Plot.Right) return false;
  // Far-off values still give a steep segment that the clip cuts at the plot's edge.
  const int y = std::clamp(CapacitanceToY(capacitance, capacitanceAxis), -MaxPlotY, MaxPlotY);
  out = {x, y};
  return true;
}

void TGraphView::PlotPoint(Canvas& dc, double time, double capacitance, const AxisRange& timeAxis,
                           const AxisRange& capacitanceAxis) {
  CanvasPoint p;
  if (!MapSample(time, capacitance, timeAxis, capacitanceAxis, p)) return;
  if (PenUp) {
    dc.MoveTo(p.X, p.Y);
    PenUp = false;
  } else {
    dc.LineTo(p.X, p.Y);
  }
}

void TGraphView::PaintGraph(Canvas& frame, Canvas& dc, const GraphInputs& in,
                            const DataCollection& data) {
  PenUp = true;
  DrawGraphFrame(frame, in);
  dc.SetClipRect(Plot);
  dc.SetPen(PenStyle::Solid, in.Options.LineColor.Get());

  // The same walk as PlotPoint for every point, with the line-tos handed over in one batch.
  CurveBuffer.clear();
  CurveBuffer.reserve(static_cast<std::size_t>(data.Count()));
  for (const TDataPoint& point : data.All()) {
    CanvasPoint p;
    if (!MapSample(point.Time.Get(), point.Capacitance.Get(), in.TimeAxis, in.CapacitanceAxis, p))
      continue;
    if (PenUp) {
      dc.MoveTo(p.X, p.Y);
      PenUp = false;
    } else {
      CurveBuffer.push_back(p);
    }
  }
  if (!CurveBuffer.empty()) dc.PolyLineTo(CurveBuffer);
  PenUp = true;
}
