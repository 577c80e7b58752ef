// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// How well the points of a real-time run fall at the period, and what one tick costs
// outside its averaging loop, measured through the main window.
//
// The window runs on the offscreen platform with the simulated modules on real time
// (scenario normal, default options: it waits about 5 s for the membrane, then records at
// 0.1 s with an averaging time of 8 ms) for KESTROM_RUN_SECONDS seconds (default 60).
// Counters, all from the one run of each benchmark:
//   step_dev_median_ms, step_dev_p99_ms  |recorded time step - period| of the stored points
//   fire_dev_median_ms, fire_dev_p99_ms  the same for the moments the timer fired (steady
//                                        clock, microsecond resolution)
//   outside_median_us                    a tick's own cost: the whole tick less its averaging
//                                        loop and less the module calls before it (status
//                                        fields, point, live segment)
//   outside_with_modules_median_us       the same with those module calls (the beep and
//                                        break readings of 0.1 ms each)
//   readings_per_tick                    median converter readings in the averaging loop
// The second benchmark runs the same with the toolkit's coarse timer, for comparison.
// Run: build/<dir>/bench/run_timing_bench [--benchmark_filter=Precise]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_test_access.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_clock.h"
#include "drivers/sim/virtual_time.h"
#include "resources/command_ids.h"
#include "unattended_prompts.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Where the averaging loop of the current tick began and ended, from the module calls: it
// starts after the second timer reading that follows the tick's KapmodSetElectrodes and
// ends after the last timer reading of the tick. The time spent inside module calls
// before the loop (the beep and break readings, 0.1 ms each) is noted apart: it is the
// converter's time, not the program's.
struct TLoopProbe {
  void TickStarts() {
    TimeReads = 0;
    Readings = 0;
    ModuleUs = 0;
    LoopStart = LoopEnd = Clock::time_point{};
  }
  // Each module call, with how long it took.
  void Called(Clock::duration took) {
    if (TimeReads < 2) ModuleUs += Micros(took);
  }
  void Electrodes() {
    TimeReads = 0;
    Readings = 0;
  }
  void Read() {
    if (TimeReads >= 2) ++Readings;
  }
  void TimeRead() {
    ++TimeReads;
    if (TimeReads == 2) LoopStart = Clock::now();
    if (TimeReads >= 3) LoopEnd = Clock::now();
  }
  int TimeReads = 0;
  int Readings = 0;
  double ModuleUs = 0;
  Clock::time_point LoopStart, LoopEnd;
};

// Times one call into the wrapped module for the probe.
template <typename F>
auto Timed(TLoopProbe& probe, F call) {
  const Clock::time_point start = Clock::now();
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    probe.Called(Clock::now() - start);
  } else {
    auto result = call();
    probe.Called(Clock::now() - start);
    return result;
  }
}

class TProbedKapmod final : public TKapmod {
 public:
  TProbedKapmod(std::unique_ptr<TKapmod> inner, TLoopProbe& probe)
      : Inner(std::move(inner)), Probe(probe) {}
  bool KapmodReady() override { return Inner->KapmodReady(); }
  std::string KapmodInfo() override { return Inner->KapmodInfo(); }
  void KapmodClaim(std::string_view owner) override { Inner->KapmodClaim(owner); }
  std::string KapmodOwner() override { return Inner->KapmodOwner(); }
  bool KapmodHasElectrodes(std::uint8_t n) override { return Inner->KapmodHasElectrodes(n); }
  void KapmodSetElectrodes(std::uint8_t n) override {
    Timed(Probe, [&] { Inner->KapmodSetElectrodes(n); });
    Probe.Electrodes();
  }
  void KapmodPrepare() override { Inner->KapmodPrepare(); }
  void KapmodFinish() override { Inner->KapmodFinish(); }
  std::uint16_t KapmodRead() override {
    Probe.Read();
    return Timed(Probe, [&] { return Inner->KapmodRead(); });
  }
  Real6 KapmodZero() override {
    return Timed(Probe, [&] { return Inner->KapmodZero(); });
  }

 private:
  std::unique_ptr<TKapmod> Inner;
  TLoopProbe& Probe;
};

class TProbedTicklib final : public TTicklib {
 public:
  TProbedTicklib(std::unique_ptr<TTicklib> inner, TLoopProbe& probe)
      : Inner(std::move(inner)), Probe(probe) {}
  bool TicklibReady() override { return Inner->TicklibReady(); }
  std::string TicklibInfo() override { return Inner->TicklibInfo(); }
  std::int32_t TicklibTime() override {
    const std::int32_t ms = Timed(Probe, [&] { return Inner->TicklibTime(); });
    Probe.TimeRead();
    return ms;
  }
  void TicklibDelay(Real6 ms) override { Inner->TicklibDelay(ms); }

 private:
  std::unique_ptr<TTicklib> Inner;
  TLoopProbe& Probe;
};

// Measures every message of the window timer: the event filter sees it before the tick,
// a slot connected after the window's own sees it after.
class TTickTimer final : public QObject {
 public:
  TTickTimer(QTimer& timer, TLoopProbe& probe) : Probe(probe) {
    timer.installEventFilter(this);
    connect(&timer, &QTimer::timeout, this, [this] { Ended(); });
  }
  std::vector<double> FireUs;         // steady clock, from the first tick
  std::vector<double> WithModulesUs;  // tick less its averaging loop
  std::vector<double> OutsideUs;      // the same less the module calls before the loop
  std::vector<double> Readings;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Timer) {
      Start = Clock::now();
      Probe.TickStarts();
    }
    return false;
  }

 private:
  void Ended() {
    const Clock::time_point end = Clock::now();
    if (FireUs.empty()) Origin = Start;
    FireUs.push_back(Micros(Start - Origin));
    if (Probe.LoopEnd > Probe.LoopStart) {
      const double outside = Micros(end - Start) - Micros(Probe.LoopEnd - Probe.LoopStart);
      WithModulesUs.push_back(outside);
      OutsideUs.push_back(outside - Probe.ModuleUs);
      Readings.push_back(Probe.Readings);
    }
  }
  TLoopProbe& Probe;
  Clock::time_point Start, Origin;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  // The nearest-rank percentile: the smallest value with at least p of them at or below it.
  const double rank = std::ceil(p * static_cast<double>(v.size()));
  const std::size_t i = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
  return v[std::min(i, v.size() - 1)];
}

// |difference of neighbours - period|, milliseconds, from times in `unit` milliseconds.
std::vector<double> StepDeviations(const std::vector<double>& times, double periodMs,
                                   double unitMs) {
  std::vector<double> d;
  for (std::size_t i = 1; i < times.size(); ++i) {
    d.push_back(std::fabs((times[i] - times[i - 1]) * unitMs - periodMs));
  }
  return d;
}

int RunSeconds() {
  const char* text = std::getenv("KESTROM_RUN_SECONDS");
  const int s = text ? std::atoi(text) : 60;
  return s > 0 ? s : 60;
}

QApplication& Application() {
  static int argc = 1;
  static char name[] = "run_timing_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void RealTimeRun(benchmark::State& state, Qt::TimerType timerType) {
  Application();
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrom_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path dir = pattern;
  for (auto _ : state) {
    TLoopProbe probe;
    auto world =
        std::make_shared<TSimWorld>(*FindSimScenario("normal"), std::make_shared<TRealTime>());
    ModuleSet simulated = MakeSimulatedModules(world);
    ModuleSet modules;
    modules.Kapmod = std::make_unique<TProbedKapmod>(std::move(simulated.Kapmod), probe);
    modules.Voltan = std::move(simulated.Voltan);
    modules.Ticklib = std::make_unique<TProbedTicklib>(std::move(simulated.Ticklib), probe);
    TUnattendedPrompts prompts;
    TMainWindow window(
        MainWindowEnvironment{modules, prompts, SystemClock(), dir, dir / "journal"});
    window.show();
    QTimer& timer = TMainWindowTestAccess::Timer(window);
    timer.setTimerType(timerType);
    TTickTimer ticks(timer, probe);

    QTimer::singleShot(100, &window, [&] {
      window.Dispatch(CmRun);  // returns once the membrane has formed
      QTimer::singleShot(RunSeconds() * 1000, &window, [&] {
        window.Dispatch(CmStop);
        QCoreApplication::exit(0);  // quit() would close the window, asking to save
      });
    });
    QApplication::exec();

    const double periodMs = TMainWindowTestAccess::Exp(window).Method.Period.Get() * 1000.0;
    std::vector<double> times;
    for (int i = 0; i < TMainWindowTestAccess::Exp(window).Data.Count(); ++i) {
      times.push_back(TMainWindowTestAccess::Exp(window).Data.At(i).Time.Get());
    }
    const std::vector<double> steps = StepDeviations(times, periodMs, 1000.0);
    const std::vector<double> fires = StepDeviations(ticks.FireUs, periodMs, 0.001);
    state.counters["points"] = static_cast<double>(times.size());
    state.counters["step_dev_median_ms"] = Percentile(steps, 0.5);
    state.counters["step_dev_p99_ms"] = Percentile(steps, 0.99);
    state.counters["step_dev_max_ms"] = Percentile(steps, 1.0);
    state.counters["fire_dev_median_ms"] = Percentile(fires, 0.5);
    state.counters["fire_dev_p99_ms"] = Percentile(fires, 0.99);
    state.counters["outside_median_us"] = Percentile(ticks.OutsideUs, 0.5);
    state.counters["outside_min_us"] = Percentile(ticks.OutsideUs, 0.0);
    state.counters["outside_p99_us"] = Percentile(ticks.OutsideUs, 0.99);
    state.counters["outside_with_modules_median_us"] = Percentile(ticks.WithModulesUs, 0.5);
    state.counters["readings_per_tick"] = Percentile(ticks.Readings, 0.5);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// One tick through the window on virtual time, where module calls cost only their own
// arithmetic: the program's share of a tick with warm caches, repeated until the numbers
// settle. Time per iteration is the whole tick and the paint after it; outside_median_us
// leaves out the averaging loop.
void BM_WindowTickOnVirtualTime(benchmark::State& state) {
  Application();
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrom_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path dir = pattern;
  {
    TLoopProbe probe;
    auto time = std::make_shared<TVirtualTime>();
    SimScenario scenario = *FindSimScenario("normal");
    scenario.MembraneAppearsMs = 0.0;
    ModuleSet simulated = MakeSimulatedModules(std::make_shared<TSimWorld>(scenario, time));
    ModuleSet modules;
    modules.Kapmod = std::make_unique<TProbedKapmod>(std::move(simulated.Kapmod), probe);
    modules.Voltan = std::move(simulated.Voltan);
    modules.Ticklib = std::make_unique<TProbedTicklib>(std::move(simulated.Ticklib), probe);
    TVirtualClock clock(time);
    TUnattendedPrompts prompts;
    TMainWindow window(MainWindowEnvironment{modules, prompts, clock, dir, dir / "journal"});
    window.show();
    QCoreApplication::processEvents();
    QTimer& timer = TMainWindowTestAccess::Timer(window);
    TTickTimer ticks(timer, probe);
    window.Dispatch(CmRun);
    for (auto _ : state) {
      if (TMainWindowTestAccess::Exp(window).Data.Count() >= 15000) {
        state.PauseTiming();
        TMainWindowTestAccess::Exp(window).DataModified = false;  // no save question
        window.Dispatch(CmStop);
        window.Dispatch(CmRun);
        state.ResumeTiming();
      }
      time->AdvanceMillis(100.0);
      QTimerEvent event(timer.timerId());
      QCoreApplication::sendEvent(&timer, &event);
      // The window paints the touched rectangle, as the event loop does between ticks.
      QCoreApplication::processEvents();
    }
    state.counters["outside_median_us"] = Percentile(ticks.OutsideUs, 0.5);
    state.counters["readings_per_tick"] = Percentile(ticks.Readings, 0.5);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

BENCHMARK(BM_WindowTickOnVirtualTime)->Unit(benchmark::kMicrosecond);

void BM_RealTimeRunPreciseTimer(benchmark::State& state) { RealTimeRun(state, Qt::PreciseTimer); }
void BM_RealTimeRunCoarseTimer(benchmark::State& state) { RealTimeRun(state, Qt::CoarseTimer); }

BENCHMARK(BM_RealTimeRunPreciseTimer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RealTimeRunCoarseTimer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
