// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Examining a recorded curve on a 1280 x 800 back buffer: a pick (nearest-point search and
// the crosses) for 10 and for 16100 points, the search alone, a slope analysis over 16100
// points, and one move of the zoom band (erase and draw).
//
//   examine_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <random>

#include "experiment/experiment.h"
#include "app/window_layout.h"
#include "graph/graph_view.h"
#include "graph/image_canvas.h"
#include "graph/point_picking.h"
#include "graph/slope_analysis.h"
#include "graph/zoom.h"
#include "records/data_collection.h"
#include "records/options_record.h"
#include "units/axis_range.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 800;

// A stopped run of `count` points spread over the whole time axis, painted once.
struct Examined {
  Experiment Exp;
  TGraphView View;
  QImage Image{Width, Height, QImage::Format_RGB32};

  explicit Examined(int count) {
    Exp.Method = DefaultMethodRecord();
    Exp.Options = DefaultOptionsRecord();
    Exp.Method.TimeTexts = MakeAxisTexts("0", "16100 s");
    Exp.Method.CapTexts = MakeAxisTexts("0", "5 nF");
    Exp.ParseAxes();
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0, 5);
    const double period = 16000.0 / count;
    for (int i = 0; i < count; ++i)
      Exp.StorePoint(TDataPoint(1 + i * period, 1000 + 0.2 * i + noise(rng)));
    View.SetLayout(WindowLayout::GraphLayoutFor(Width, Height));
    Image.fill(Qt::white);
    TImageCanvas canvas(Image);
    View.PaintGraph(canvas, canvas, Exp);
  }
};

Examined& TheExamined(int count) {
  static Examined ten(10);
  static Examined full(DataCollection::ProgramLimit);
  return count == 10 ? ten : full;
}

void Touched(const CanvasRect& r) { benchmark::DoNotOptimize(r); }

// A plain pick, alternating between two columns, on a fresh canvas as the window hands over.
void BM_Pick(benchmark::State& state) {
  Examined& e = TheExamined(static_cast<int>(state.range(0)));
  const CanvasRect plot = e.View.PlotRect();
  const int columns[2] = {plot.Left + 301, plot.Right - 250};
  int k = 0;
  for (auto _ : state) {
    TImageCanvas canvas(e.Image, Touched);
    const ReadoutUpdate r = Pick(e.View, e.Exp, canvas, columns[k ^= 1]);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Pick)->Arg(10)->Arg(DataCollection::ProgramLimit);

// The nearest-point search alone.
void BM_IndexAtX(benchmark::State& state) {
  Examined& e = TheExamined(static_cast<int>(state.range(0)));
  const CanvasRect plot = e.View.PlotRect();
  int x = plot.Left + 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IndexAtX(e.Exp.Data, plot, e.Exp.TimeAxis, x));
    if (++x == plot.Right) x = plot.Left + 1;
  }
}
BENCHMARK(BM_IndexAtX)->Arg(10)->Arg(DataCollection::ProgramLimit);

// A Ctrl-click from the first point to the last: the second cross and the fit over 16100
// points.
void BM_AnalyseSlope(benchmark::State& state) {
  Examined& e = TheExamined(DataCollection::ProgramLimit);
  {
    TImageCanvas canvas(e.Image, Touched);
    Pick(e.View, e.Exp, canvas, e.View.PlotRect().Left + 1);
  }
  for (auto _ : state) {
    TImageCanvas canvas(e.Image, Touched);
    const ReadoutUpdate r =
        AnalyseSlope(e.View, e.Exp, canvas, 0, DataCollection::ProgramLimit - 1);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AnalyseSlope)->Unit(benchmark::kMicrosecond);

// The fit alone.
void BM_FitSlope(benchmark::State& state) {
  Examined& e = TheExamined(DataCollection::ProgramLimit);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FitSlope(e.Exp.Data, 0, DataCollection::ProgramLimit - 1));
  }
}
BENCHMARK(BM_FitSlope)->Unit(benchmark::kMicrosecond);

// One pointer move of a band over most of the plot: the last band inverted away, the new
// one inverted in.
void BM_BandMove(benchmark::State& state) {
  Examined& e = TheExamined(DataCollection::ProgramLimit);
  const CanvasRect plot = e.View.PlotRect();
  TZoom zoom;
  {
    TImageCanvas canvas(e.Image, Touched);
    zoom.RightButtonDown(canvas, plot, true, plot.Left + 10, plot.Top + 10);
  }
  const CanvasPoint corners[2] = {{plot.Right - 10, plot.Bottom - 10},
                                  {plot.Right - 12, plot.Bottom - 11}};
  int k = 0;
  for (auto _ : state) {
    TImageCanvas canvas(e.Image, Touched);
    const CanvasPoint& c = corners[k ^= 1];
    zoom.MouseMove(canvas, plot, true, true, c.X, c.Y);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BandMove)->Unit(benchmark::kMicrosecond);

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
