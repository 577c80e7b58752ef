// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The repaint of a full run (16100 points on a 1280 x 800 client area) on three shapes of
// data, against a bare clipped QPainter::drawPolyline of the same points on the same image
// and against the points reduced to first/min/max/last per pixel column and drawn as one
// polyline, all in the same run; and the cost of one live segment on the canvas a run
// holds, against the two painter designs it could use.
//
// Shapes: walk (a random walk with spikes, one point a second, the run of the other
// benchmarks), noise (every point anywhere in the height), smooth (a slow curve).
// PaintGraph is the window's repaint (a painter per canvas operation, the frame kept
// between repaints); PaintGraphFrameRedrawn draws the frame again every time (its inputs
// change each repaint); MapPoints is the repaint on a canvas that draws nothing.
//
//   graph_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "experiment/experiment.h"
#include "app/window_layout.h"
#include "graph/graph_view.h"
#include "graph/image_canvas.h"
#include "records/data_collection.h"
#include "records/options_record.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 800;

enum class Shape { Walk, Noise, Smooth };

// One point a second over the whole time axis, 0 to 5 nF.
DataCollection Points(Shape shape) {
  DataCollection data;
  std::mt19937 rng(1);
  std::normal_distribution<double> step(0, 8);
  std::uniform_real_distribution<double> anywhere(0, 5000);
  double c = 500;
  for (int i = 0; i < DataCollection::ProgramLimit; ++i) {
    double value = 0;
    switch (shape) {
      case Shape::Walk:
        // A membrane capacitance that grows and wanders, a few spikes.
        c = std::clamp(c + 0.2 + step(rng), 0.0, 5000.0);
        value = i % 1000 == 999 ? c + 3000 : c;
        break;
      case Shape::Noise:
        value = anywhere(rng);
        break;
      case Shape::Smooth:
        value = 2500 + 1800 * std::sin(2 * std::numbers::pi * i / 12000.0);
        break;
    }
    data.Add(TDataPoint(i + 0.5, value));
  }
  return data;
}

struct Run {
  Experiment Exp;
  TGraphView View;
  std::vector<QPoint> Mapped;   // the points the repaint draws, in order
  std::vector<QPoint> Reduced;  // first, min, max, last of each pixel column

  explicit Run(Shape shape) {
    Exp.Method = DefaultMethodRecord();
    Exp.Options = DefaultOptionsRecord();
    Exp.TimeAxis.Low = 0;
    Exp.TimeAxis.High = 16100;
    Exp.CapacitanceAxis.Low = 0;
    Exp.CapacitanceAxis.High = 5000;
    Exp.ReplaceData(Points(shape));
    View.SetLayout(WindowLayout::GraphLayoutFor(Width, Height));
    QImage scratch(Width, Height, QImage::Format_RGB32);
    TImageCanvas canvas(scratch);
    View.DrawGraphFrame(canvas, Exp);
    const CanvasRect plot = View.PlotRect();
    for (const TDataPoint& p : Exp.Data.All()) {
      const int x = View.TimeToX(p.Time.Get(), Exp.TimeAxis);
      if (x <= plot.Left || x >= plot.Right) continue;
      Mapped.emplace_back(x,
                          std::clamp(View.CapacitanceToY(p.Capacitance.Get(), Exp.CapacitanceAxis),
                                     -TGraphView::MaxPlotY, TGraphView::MaxPlotY));
    }
    ReduceColumns(Mapped, Reduced);
  }

  // The usual reduction of a dense line chart: per pixel column the first, the lowest, the
  // highest and the last point, in the order they came.
  static void ReduceColumns(const std::vector<QPoint>& in, std::vector<QPoint>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < in.size()) {
      std::size_t j = i;
      std::size_t low = i;
      std::size_t high = i;
      while (j + 1 < in.size() && in[j + 1].x() == in[i].x()) {
        ++j;
        if (in[j].y() < in[low].y()) low = j;
        if (in[j].y() > in[high].y()) high = j;
      }
      std::size_t picks[] = {i, std::min(low, high), std::max(low, high), j};
      std::size_t previous = in.size();
      for (std::size_t k : picks) {
        if (k != previous) out.push_back(in[k]);
        previous = k;
      }
      i = j + 1;
    }
  }
};

Run& TheRun(Shape shape) {
  static std::map<Shape, std::unique_ptr<Run>> runs;
  std::unique_ptr<Run>& run = runs[shape];
  if (!run) run = std::make_unique<Run>(shape);
  return *run;
}

QImage BackBuffer() {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

void Touched(const CanvasRect& r) { benchmark::DoNotOptimize(r); }

// The window's repaint: a painter per canvas operation, the frame kept between repaints.
void BM_PaintGraph(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  QImage image = BackBuffer();
  for (auto _ : state) {
    TImageCanvas canvas(image, Touched);
    run.View.PaintGraph(canvas, canvas, run.Exp);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.Exp.Data.Count());
}

// The same with one painter held open for all its canvas operations.
void BM_PaintGraphHeldPainter(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  QImage image = BackBuffer();
  for (auto _ : state) {
    QPainter painter(&image);
    TPainterCanvas canvas(painter, Touched);
    run.View.PaintGraph(canvas, canvas, run.Exp);
    painter.end();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.Exp.Data.Count());
}

// The repaint with the frame drawn each time: the mark colour changes between repaints
// (two colours in turn), so nothing kept can be used.
void BM_PaintGraphFrameRedrawn(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  QImage image = BackBuffer();
  Experiment experiment = run.Exp;
  int i = 0;
  for (auto _ : state) {
    experiment.Options.MarkColor.Set(++i % 2 ? 0x00808080 : 0x00808081);
    TImageCanvas canvas(image, Touched);
    run.View.PaintGraph(canvas, canvas, experiment);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.Exp.Data.Count());
}

// A canvas that draws nothing: what is left of the repaint is the decoding and the mapping.
class TNullCanvas : public Canvas {
 public:
  void SetPen(PenStyle, Color) override {}
  void SetBrush(Color) override {}
  void SetNullBrush() override {}
  void SetBackgroundColor(Color) override {}
  void SetBackgroundOpaque(bool) override {}
  void SetTextColor(Color) override {}
  void SetInvertMode(bool) override {}
  void SetClipRect(const CanvasRect&) override {}
  void ResetClip() override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void PolyLineTo(std::span<const CanvasPoint> points) override {
    benchmark::DoNotOptimize(points.data());
  }
  void Rectangle(const CanvasRect&) override {}
  void InvertRect(const CanvasRect&) override {}
  void SelectFont(const CanvasFont&) override {}
  void DrawText(const CanvasRect&, std::string_view, unsigned) override {}
  void TextOut(int, int, std::string_view, unsigned) override {}
  CanvasSize TextExtent(std::string_view) const override { return {}; }
  CanvasResolution Resolution() const override { return {96, 96}; }
  Color SystemColor(SystemColorId) const override { return 0; }
};

void BM_MapPoints(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  TGraphView view = run.View;
  TNullCanvas canvas;
  for (auto _ : state) {
    view.PaintGraph(canvas, canvas, run.Exp);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.Exp.Data.Count());
}

void DrawClippedPolyline(QImage& image, const CanvasRect& p, const std::vector<QPoint>& points) {
  QPainter painter(&image);
  painter.setClipRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
  painter.setPen(QPen(Qt::red, 1));
  painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  painter.end();
}

// The reference: the same points in one polyline with the plot as clip rectangle, no frame.
void BM_ClippedPolyline(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  QImage image = BackBuffer();
  for (auto _ : state) {
    DrawClippedPolyline(image, run.View.PlotRect(), run.Mapped);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(run.Mapped.size()));
}

// For comparison: the same polyline without a clip.
void BM_BarePolyline(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  QImage image = BackBuffer();
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolyline(run.Mapped.data(), static_cast<int>(run.Mapped.size()));
    painter.end();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(run.Mapped.size()));
}

// The mapped points reduced to first/min/max/last per column, then one clipped polyline
// (no frame): the reduction's own cost included.
void BM_ColumnReduction(benchmark::State& state, Shape shape) {
  Run& run = TheRun(shape);
  QImage image = BackBuffer();
  std::vector<QPoint> reduced;
  reduced.reserve(run.Mapped.size());
  for (auto _ : state) {
    Run::ReduceColumns(run.Mapped, reduced);
    DrawClippedPolyline(image, run.View.PlotRect(), reduced);
    benchmark::ClobberMemory();
  }
  state.counters["points"] = static_cast<double>(run.Reduced.size());
}

#define GRAPH_SHAPES(bm)                                                     \
  BENCHMARK_CAPTURE(bm, walk, Shape::Walk)->Unit(benchmark::kMicrosecond);   \
  BENCHMARK_CAPTURE(bm, noise, Shape::Noise)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(bm, smooth, Shape::Smooth)->Unit(benchmark::kMicrosecond)

GRAPH_SHAPES(BM_PaintGraph);
GRAPH_SHAPES(BM_PaintGraphHeldPainter);
GRAPH_SHAPES(BM_PaintGraphFrameRedrawn);
GRAPH_SHAPES(BM_MapPoints);
GRAPH_SHAPES(BM_ClippedPolyline);
GRAPH_SHAPES(BM_BarePolyline);
GRAPH_SHAPES(BM_ColumnReduction);

// For comparison: the repaint without the batch, one PlotPoint (one painter) per point.
void BM_RepaintPointByPoint(benchmark::State& state) {
  Run& run = TheRun(Shape::Walk);
  QImage image = BackBuffer();
  for (auto _ : state) {
    TImageCanvas canvas(image);
    run.View.DrawGraphFrame(canvas, run.Exp);
    canvas.SetClipRect(run.View.PlotRect());
    canvas.SetPen(PenStyle::Solid, run.Exp.Options.LineColor.Get());
    run.View.PenUp = true;
    for (const TDataPoint& p : run.Exp.Data.All())
      run.View.PlotPoint(canvas, p.Time.Get(), p.Capacitance.Get(), run.Exp);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RepaintPointByPoint)->Unit(benchmark::kMillisecond);

// One live sample on the canvas a run holds (clipped to the plot, data pen selected), with
// the update notification the window asks for.
void BM_LivePlotPoint(benchmark::State& state) {
  Run& run = TheRun(Shape::Walk);
  QImage image = BackBuffer();
  TImageCanvas live(image, Touched);
  live.SetClipRect(run.View.PlotRect());
  live.SetPen(PenStyle::Solid, run.Exp.Options.LineColor.Get());
  run.View.PenUp = true;
  int i = 0;
  for (auto _ : state) {
    const TDataPoint& p = run.Exp.Data.At(i);
    run.View.PlotPoint(live, p.Time.Get(), p.Capacitance.Get(), run.Exp);
    if (++i == run.Exp.Data.Count()) i = 0;
  }
}
BENCHMARK(BM_LivePlotPoint);

// The other design: one painter held open across the run's segments.
void BM_SegmentHeldPainter(benchmark::State& state) {
  Run& run = TheRun(Shape::Walk);
  QImage image = BackBuffer();
  const CanvasRect p = run.View.PlotRect();
  QPainter painter(&image);
  painter.setClipRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
  painter.setPen(QPen(Qt::red, 1));
  std::size_t i = 1;
  for (auto _ : state) {
    painter.drawLine(run.Mapped[i - 1], run.Mapped[i]);
    if (++i == run.Mapped.size()) i = 1;
  }
}
BENCHMARK(BM_SegmentHeldPainter);

// A bare painter opened and closed for each segment.
void BM_SegmentPainterPerSegment(benchmark::State& state) {
  Run& run = TheRun(Shape::Walk);
  QImage image = BackBuffer();
  const CanvasRect p = run.View.PlotRect();
  std::size_t i = 1;
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setClipRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(run.Mapped[i - 1], run.Mapped[i]);
    painter.end();
    if (++i == run.Mapped.size()) i = 1;
  }
}
BENCHMARK(BM_SegmentPainterPerSegment);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
