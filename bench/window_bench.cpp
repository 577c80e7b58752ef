// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph of the real main window holding a 16,001-item experiment file (16,000 points,
// walk with spikes, 0 to 16100 s, 0 to 5 nF) at a client area of 1280 x 800 on the
// offscreen platform: the repaint the commands ask for, the repaint with a new frame (what
// a size change draws), a size change of the window itself (new back buffer, frame and
// curve, and the copy to the screen), and the live point of a run with the window's update.
// Counters: rss_mib_shown, the resident memory with the window up and no points;
// rss_mib_points, after loading the file and repainting. WaitForMembrane runs the wait of
// Run on the simulated modules that never see a membrane, on real time: how much of a core
// it takes, and how long Escape and a repaint take to be served.
//
// Built twice: window_bench, and window_bench_shifted with an unrelated function of 48
// bytes linked in front, so that all code lies elsewhere. The two should agree.
//
//   window_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/main_window.h"
#include "app/main_window_test_access.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "files/experiment_file.h"
#include "resources/command_ids.h"
#include "unattended_prompts.h"
#include "units/clock.h"

namespace {

using Access = TMainWindowTestAccess;

constexpr int ClientWidth = 1280;
constexpr int ClientHeight = 800;

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
  }
  return NAN;
}

QApplication& Application() {
  static int argc = 1;
  static char name[] = "window_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

struct TShownWindow {
  std::filesystem::path Dir;
  std::shared_ptr<TSimWorld> World;
  ModuleSet Modules;
  TUnattendedPrompts Prompts;
  std::unique_ptr<TMainWindow> Window;
  double ResidentShown = 0;
  double ResidentWithPoints = 0;

  TShownWindow() {
    Application();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrom_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) Dir = pattern;
    World =
        std::make_shared<TSimWorld>(*FindSimScenario("no-membrane"), std::make_shared<TRealTime>());
    Modules = MakeSimulatedModules(World);
    Window =
        std::make_unique<TMainWindow>(MainWindowEnvironment{Modules, Prompts, SystemClock(), Dir, Dir / "journal"});
    Window->show();
    QCoreApplication::processEvents();
    const QSize client = Access::Client(*Window).size();
    Window->resize(Window->size() + QSize(ClientWidth, ClientHeight) - client);
    QCoreApplication::processEvents();
    ResidentShown = ResidentMiB();
    Load();
    Access::Graph(*Window).Repaint();
    QCoreApplication::processEvents();
    ResidentWithPoints = ResidentMiB();
  }
  ~TShownWindow() {
    Access::Exp(*Window).DataModified = false;  // closing asks no save question
    Window.reset();
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }

  // A file of 16,000 points written and loaded as Open would.
  void Load() {
    Experiment& exp = Access::Exp(*Window);
    MethodRecord method = exp.Method;
    method.TimeMaxText().Set("16100 s");
    DataCollection data;
    std::mt19937 rng(1);
    std::normal_distribution<double> step(0, 8);
    double c = 500;
    for (int i = 0; i < 16000; ++i) {
      c = std::clamp(c + 0.2 + step(rng), 0.0, 5000.0);
      data.Add(TDataPoint(i + 0.5, i % 1000 == 999 ? c + 3000 : c));
    }
    const std::filesystem::path file = Dir / "walk.frm";
    if (!SaveExperimentFile(file, data, method)) return;
    ExperimentLoadResult loaded = LoadExperimentFile(file);
    if (!loaded.Result) return;
    exp.Data = std::move(loaded.Data);
    exp.Method = loaded.Method;
    exp.ParseAxes();
  }

  TWindowGraph& Graph() { return Access::Graph(*Window); }
  QSize Client() { return Access::Client(*Window).size(); }
};

TShownWindow& Shown() {
  static TShownWindow shown;
  return shown;
}

void Counters(benchmark::State& state) {
  state.counters["rss_mib_shown"] = Shown().ResidentShown;
  state.counters["rss_mib_points"] = Shown().ResidentWithPoints;
}

// Repaint as the commands ask for it (same size: the frame is kept).
void BM_WindowRepaint(benchmark::State& state) {
  TShownWindow& w = Shown();
  for (auto _ : state) w.Graph().Repaint();
  QCoreApplication::processEvents();
  Counters(state);
}
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMicrosecond);

// Repaint with a frame drawn anew each time (the mark colour alternates), as after a size
// change.
void BM_WindowRepaintNewFrame(benchmark::State& state) {
  TShownWindow& w = Shown();
  Experiment& exp = Access::Exp(*w.Window);
  const Color mark = exp.Options.MarkColor.Get();
  int i = 0;
  for (auto _ : state) {
    exp.Options.MarkColor.Set(++i % 2 ? mark : mark ^ 1);
    w.Graph().Repaint();
  }
  exp.Options.MarkColor.Set(mark);
  QCoreApplication::processEvents();
}
BENCHMARK(BM_WindowRepaintNewFrame)->Unit(benchmark::kMicrosecond);

// The window made one pixel wider or narrower, in turn, and the events handled: the new
// back buffer, the frame and curve drawn on it, the buffer copied to the screen.
void BM_WindowResize(benchmark::State& state) {
  TShownWindow& w = Shown();
  int i = 0;
  for (auto _ : state) {
    w.Window->resize(w.Window->size() + QSize(++i % 2 ? 1 : -1, 0));
    QCoreApplication::processEvents();
  }
  state.counters["client_width"] = w.Client().width();
}
BENCHMARK(BM_WindowResize)->Unit(benchmark::kMicrosecond);

// One live sample on the run's canvas, with the window's update of the touched rectangle
// (the copy to the screen follows at the next paint, once per tick).
void BM_WindowLivePoint(benchmark::State& state) {
  TShownWindow& w = Shown();
  const Experiment& exp = Access::Exp(*w.Window);
  Canvas& dc = w.Graph().TakeRunDC();
  w.Graph().View().PenUp = true;
  int i = 0;
  for (auto _ : state) {
    const TDataPoint& p = exp.Data.At(i);
    w.Graph().PlotPoint(dc, p.Time.Get(), p.Capacitance.Get());
    if (++i == exp.Data.Count()) i = 0;
  }
  w.Graph().ReleaseRunDC();
  QCoreApplication::processEvents();
}
BENCHMARK(BM_WindowLivePoint);

// The same with the paint that brings the segment to the screen after each one.
void BM_WindowLivePointShown(benchmark::State& state) {
  TShownWindow& w = Shown();
  const Experiment& exp = Access::Exp(*w.Window);
  Canvas& dc = w.Graph().TakeRunDC();
  w.Graph().View().PenUp = true;
  int i = 0;
  for (auto _ : state) {
    const TDataPoint& p = exp.Data.At(i);
    w.Graph().PlotPoint(dc, p.Time.Get(), p.Capacitance.Get());
    QCoreApplication::processEvents();
    if (++i == exp.Data.Count()) i = 0;
  }
  w.Graph().ReleaseRunDC();
}
BENCHMARK(BM_WindowLivePointShown);

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Notes when the watched widget is next painted.
class TPaintWatch final : public QObject {
 public:
  std::optional<std::chrono::steady_clock::time_point> Painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !Painted) Painted = std::chrono::steady_clock::now();
    return false;
  }
};

// Run with "Waiting for membrane" on, no membrane ever: after 0.5 s a repaint of the client
// area is asked for, after 2 s Escape is pressed. Counters: wait_cpu_percent (user and
// system time over the wall time of the wait), paint_ms (asking to the paint), escape_ms
// (the key press to the end of the wait).
void BM_WaitForMembrane(benchmark::State& state) {
  Application();
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrom_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path dir = pattern;
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (auto _ : state) {
    auto world = std::make_shared<TSimWorld>(*FindSimScenario("no-membrane"),
                                             std::make_shared<TRealTime>());
    ModuleSet modules = MakeSimulatedModules(world);
    TUnattendedPrompts prompts;
    TMainWindow window(MainWindowEnvironment{modules, prompts, SystemClock(), dir, dir / "journal"});
    window.show();
    QCoreApplication::processEvents();
    TPaintWatch watch;
    Access::Client(window).installEventFilter(&watch);
    Clock::time_point asked, pressed;
    QTimer::singleShot(500, [&] {
      watch.Painted.reset();
      asked = Clock::now();
      Access::Client(window).update();
    });
    QTimer::singleShot(2000, [&] {
      pressed = Clock::now();
      QCoreApplication::postEvent(&window,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    const double cpu0 = CpuSeconds();
    const Clock::time_point start = Clock::now();
    window.Dispatch(CmRun);  // returns when the wait ends
    const Clock::time_point end = Clock::now();
    const double cpu = CpuSeconds() - cpu0;
    window.Dispatch(CmStop);
    state.counters["wait_cpu_percent"] = 100.0 * cpu / (ms(end - start) / 1000.0);
    state.counters["paint_ms"] = watch.Painted ? ms(*watch.Painted - asked) : NAN;
    state.counters["escape_ms"] = ms(end - pressed);
    Access::Client(window).removeEventFilter(&watch);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_WaitForMembrane)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  Application();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
