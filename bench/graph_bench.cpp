// The repaint of a full run (16100 points on a 1280 x 800 client area), with a painter per
// canvas operation as the window draws and with one held open, against a bare
// QPainter::drawPolyline of the same points on the same image, in the same run; and the cost
// of one live segment on the canvas a run holds, against the two painter designs it could
// use (a painter held open across segments, or one opened per segment).
//
//   graph_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "graph/graph_view.h"
#include "graph/image_canvas.h"
#include "records/data_collection.h"
#include "records/options_record.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 800;

// A run as the program records it: one point a second for the whole time axis, a membrane
// capacitance that grows and wanders, a few spikes.
struct Run {
  AxisRange Time;
  AxisRange Capacitance;
  MethodRecord Method = DefaultMethodRecord();
  OptionsRecord Options = DefaultOptionsRecord();
  DataCollection Data;
  TGraphView View;
  std::vector<QPoint> Mapped;  // the points the repaint draws, in order

  Run() {
    Time.Low = 0;
    Time.High = 16100;
    Capacitance.Low = 0;
    Capacitance.High = 5000;
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0, 8);
    double c = 500;
    for (int i = 0; i < DataCollection::ProgramLimit; ++i) {
      c += 0.2 + noise(rng);
      c = std::clamp(c, 0.0, 5000.0);
      Data.Add(TDataPoint(i + 0.5, i % 1000 == 999 ? c + 3000 : c));
    }
    View.SetClientSize(Width, Height);
    QImage scratch(Width, Height, QImage::Format_RGB32);
    TImageCanvas canvas(scratch);
    View.DrawGraphFrame(canvas, Inputs());
    const CanvasRect plot = View.PlotRect();
    for (const TDataPoint& p : Data.All()) {
      const int x = View.TimeToX(p.Time.Get(), Time);
      if (x <= plot.Left || x >= plot.Right) continue;
      Mapped.emplace_back(x, std::clamp(View.CapacitanceToY(p.Capacitance.Get(), Capacitance),
                                        -TGraphView::MaxPlotY, TGraphView::MaxPlotY));
    }
  }
  GraphInputs Inputs() const { return {Time, Capacitance, Method, Options}; }
};

Run& TheRun() {
  static Run run;
  return run;
}

QImage BackBuffer() {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

void BM_PaintGraph(benchmark::State& state) {
  Run& run = TheRun();
  QImage image = BackBuffer();
  for (auto _ : state) {
    TImageCanvas canvas(image, [](const CanvasRect& r) { benchmark::DoNotOptimize(r); });
    run.View.PaintGraph(canvas, canvas, run.Inputs(), run.Data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.Data.Count());
}
BENCHMARK(BM_PaintGraph)->Unit(benchmark::kMillisecond);

// The same repaint with one painter held open for all its canvas operations.
void BM_PaintGraphHeldPainter(benchmark::State& state) {
  Run& run = TheRun();
  QImage image = BackBuffer();
  for (auto _ : state) {
    QPainter painter(&image);
    TPainterCanvas canvas(painter, [](const CanvasRect& r) { benchmark::DoNotOptimize(r); });
    run.View.PaintGraph(canvas, canvas, run.Inputs(), run.Data);
    painter.end();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * run.Data.Count());
}
BENCHMARK(BM_PaintGraphHeldPainter)->Unit(benchmark::kMillisecond);

// The reference: the same points in one polyline, no frame, no clip.
void BM_BarePolyline(benchmark::State& state) {
  Run& run = TheRun();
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
BENCHMARK(BM_BarePolyline)->Unit(benchmark::kMillisecond);

// For comparison: the polyline with the plot as clip rectangle.
void BM_ClippedPolyline(benchmark::State& state) {
  Run& run = TheRun();
  QImage image = BackBuffer();
  const CanvasRect p = run.View.PlotRect();
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setClipRect(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPolyline(run.Mapped.data(), static_cast<int>(run.Mapped.size()));
    painter.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClippedPolyline)->Unit(benchmark::kMillisecond);

// For comparison: the repaint without the batch, one PlotPoint (one painter) per point.
void BM_RepaintPointByPoint(benchmark::State& state) {
  Run& run = TheRun();
  QImage image = BackBuffer();
  for (auto _ : state) {
    TImageCanvas canvas(image);
    run.View.DrawGraphFrame(canvas, run.Inputs());
    canvas.SetClipRect(run.View.PlotRect());
    canvas.SetPen(PenStyle::Solid, run.Options.LineColor.Get());
    run.View.PenUp = true;
    for (const TDataPoint& p : run.Data.All())
      run.View.PlotPoint(canvas, p.Time.Get(), p.Capacitance.Get(), run.Time, run.Capacitance);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RepaintPointByPoint)->Unit(benchmark::kMillisecond);

// One live sample on the canvas a run holds (clipped to the plot, data pen selected), with
// the update notification the window asks for.
void BM_LivePlotPoint(benchmark::State& state) {
  Run& run = TheRun();
  QImage image = BackBuffer();
  TImageCanvas live(image, [](const CanvasRect& r) { benchmark::DoNotOptimize(r); });
  live.SetClipRect(run.View.PlotRect());
  live.SetPen(PenStyle::Solid, run.Options.LineColor.Get());
  run.View.PenUp = true;
  int i = 0;
  for (auto _ : state) {
    const TDataPoint& p = run.Data.At(i);
    run.View.PlotPoint(live, p.Time.Get(), p.Capacitance.Get(), run.Time, run.Capacitance);
    if (++i == run.Data.Count()) i = 0;
  }
}
BENCHMARK(BM_LivePlotPoint);

// The other design: one painter held open across the run's segments.
void BM_SegmentHeldPainter(benchmark::State& state) {
  Run& run = TheRun();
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
  Run& run = TheRun();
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
