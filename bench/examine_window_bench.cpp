// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Examining a recorded curve through the main window: what a pick, a Ctrl-click over the
// whole collection and one move of the zoom band cost with the window's own part (the event
// filter, the mouse handler, the modifier query, the canvas of the client area and the four
// status fields), beside the same operations on the graph alone in examine_bench. The
// window runs on the offscreen platform with a client area of 1280 x 800 and 16100 points;
// the mouse events are sent to the graph widget as the toolkit delivers them. The screen
// itself is not painted during the loop (the touched parts wait for the next paint).
//
//   examine_window_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/main_window.h"
#include "app/main_window_test_access.h"
#include "resources/command_ids.h"
#include "unattended_prompts.h"
#include "units/clock.h"

namespace {

using Access = TMainWindowTestAccess;

constexpr int Width = 1280;
constexpr int Height = 800;

// The window, stopped, with 16100 points over its whole time axis, painted once.
struct TExaminedWindow {
  TExaminedWindow() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrom_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Dir = pattern;
    Window = std::make_unique<TMainWindow>(
        MainWindowEnvironment{Modules, Prompts, Clock, Dir, Dir / "journal"});
    Window->show();
    TBackBufferWidget& client = Access::Client(*Window);
    Window->resize(Window->size() + QSize(Width, Height) - client.size());
    QApplication::processEvents();
    Experiment& exp = Access::Exp(*Window);
    exp.Method.TimeTexts = MakeAxisTexts("0", "16100 s");
    exp.Method.CapTexts = MakeAxisTexts("0", "5 nF");
    exp.ParseAxes();
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0, 5);
    for (int i = 0; i < DataCollection::ProgramLimit; ++i) {
      exp.Data.Add(TDataPoint(1 + i * (16000.0 / DataCollection::ProgramLimit),
                              1000 + 0.2 * i + noise(rng)));
    }
    // Options > Slope analysis on.
    Window->Dispatch(CmSlopeAnalysis);
    Access::Graph(*Window).Repaint();
    QApplication::processEvents();
  }
  ~TExaminedWindow() {
    Access::Exp(*Window).DataModified = false;
    Window.reset();
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }

  TBackBufferWidget& Client() { return Access::Client(*Window); }
  const CanvasRect& Plot() { return Access::Graph(*Window).View().PlotRect(); }

  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p) {
    QMouseEvent event(type, p, Client().mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(&Client(), &event);
  }
  void LeftClick(QPoint p) {
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  }

  std::filesystem::path Dir;
  ModuleSet Modules;  // no modules: nothing here starts a run
  TUnattendedPrompts Prompts;
  TSettableClock Clock;
  std::unique_ptr<TMainWindow> Window;
};

TExaminedWindow& TheWindow() {
  static TExaminedWindow window;
  return window;
}

// A plain pick, alternating between two columns (press and release).
void BM_WindowPick(benchmark::State& state) {
  TExaminedWindow& w = TheWindow();
  const QPoint at[2] = {{w.Plot().Left + 301, 300}, {w.Plot().Right - 250, 400}};
  int k = 0;
  for (auto _ : state) w.LeftClick(at[k ^= 1]);
  // What the last click picked, to see that the clicks reached the picking.
  state.counters["index"] = Access::Graph(*w.Window).View().Picking.PickIndex;
}
BENCHMARK(BM_WindowPick)->Unit(benchmark::kMicrosecond);

// A Ctrl-click at the last point after a pick of the first: the fit over 16100 points. The
// Ctrl key is held down (a real key press), as the handler reads the keys themselves.
void BM_WindowSlope(benchmark::State& state) {
  TExaminedWindow& w = TheWindow();
  w.LeftClick({w.Plot().Left + 1, 300});
  QTest::keyPress(w.Window.get(), Qt::Key_Control, Qt::ControlModifier);
  for (auto _ : state) w.LeftClick({w.Plot().Right - 1, 300});
  state.counters["second"] = Access::Graph(*w.Window).View().Picking.SecondIndex;
  QTest::keyRelease(w.Window.get(), Qt::Key_Control, Qt::NoModifier);
}
BENCHMARK(BM_WindowSlope)->Unit(benchmark::kMicrosecond);

// One pointer move of a band over most of the plot, the right button held.
void BM_WindowBandMove(benchmark::State& state) {
  TExaminedWindow& w = TheWindow();
  const CanvasRect plot = w.Plot();
  w.Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton,
         {plot.Left + 10, plot.Top + 10});
  const QPoint corners[2] = {{plot.Right - 10, plot.Bottom - 10},
                             {plot.Right - 12, plot.Bottom - 11}};
  int k = 0;
  for (auto _ : state) {
    w.Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, corners[k ^= 1]);
  }
  // Back to the press: a band of no size zooms nothing.
  w.Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {plot.Left + 10, plot.Top + 10});
  w.Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton,
         {plot.Left + 10, plot.Top + 10});
}
BENCHMARK(BM_WindowBandMove)->Unit(benchmark::kMicrosecond);

// A pointer move without a band: what every move of the mouse over the graph costs.
void BM_WindowIdleMove(benchmark::State& state) {
  TExaminedWindow& w = TheWindow();
  const QPoint at[2] = {{400, 300}, {401, 301}};
  int k = 0;
  for (auto _ : state) w.Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at[k ^= 1]);
}
BENCHMARK(BM_WindowIdleMove);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
