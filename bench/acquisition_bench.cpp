// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The sampling tick: its cost outside the averaging loop, and the number of converter
// readings per tick at the default damping with a converter answering every 0.1 ms.
//
// The modules here run on a virtual clock, so the averaging loop costs only its own
// arithmetic: for the cost outside it, the timer module's clock moves 1 ms per reading,
// which ends the loop of an averaging time of 0 after one reading.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "acquisition/run_control.h"
#include "acquisition/run_timing.h"
#include "experiment/experiment.h"
#include "quiet_run_host.h"

namespace {

struct Virtual {
  std::int64_t NowUs = 0;
  std::int64_t ReadCostUs = 100;
  std::int64_t Reads = 0;
};

class BenchKapmod final : public TKapmod {
 public:
  explicit BenchKapmod(Virtual& v) : V(v) {}
  bool KapmodReady() override { return true; }
  std::string KapmodInfo() override { return {}; }
  void KapmodClaim(std::string_view owner) override { Owner = owner; }
  std::string KapmodOwner() override { return Owner; }
  bool KapmodHasElectrodes(std::uint8_t) override { return true; }
  void KapmodSetElectrodes(std::uint8_t) override {}
  void KapmodPrepare() override {}
  void KapmodFinish() override {}
  std::uint16_t KapmodRead() override {
    ++V.Reads;
    V.NowUs += V.ReadCostUs;
    return static_cast<std::uint16_t>(1000 + (V.Reads & 7));
  }
  Real6 KapmodZero() override { return WriteReal6(12.5); }

 private:
  Virtual& V;
  std::string Owner;
};

class BenchVoltan final : public TVoltan {
 public:
  bool VoltanReady() override { return true; }
  std::string VoltanInfo() override { return {}; }
  void VoltanClaim(std::string_view owner) override { Owner = owner; }
  std::string VoltanOwner() override { return Owner; }
  void VoltanSetOutputA(Real6) override {}
  void VoltanSetOutputB(Real6) override {}

 private:
  std::string Owner;
};

class BenchTicklib final : public TTicklib {
 public:
  explicit BenchTicklib(Virtual& v) : V(v) {}
  bool TicklibReady() override { return true; }
  std::string TicklibInfo() override { return {}; }
  std::int32_t TicklibTime() override { return static_cast<std::int32_t>(V.NowUs / 1000); }
  void TicklibDelay(Real6 ms) override { V.NowUs += static_cast<std::int64_t>(ms.Get() * 1000); }

 private:
  Virtual& V;
};

class BenchClock final : public TClock {
 public:
  explicit BenchClock(Virtual& v) : V(v) {}
  std::int32_t SystemMillis() override { return static_cast<std::int32_t>(V.NowUs / 1000); }
  LocalDateTime Now() override { return {}; }

 private:
  Virtual& V;
};

struct Bench {
  explicit Bench(std::int16_t damping) {
    Exp.Method = DefaultMethodRecord();
    Exp.Options = DefaultOptionsRecord();
    Exp.Calibration = DefaultCalibrationTable();
    Exp.Method.Damping.Set(damping);
    Exp.ParseAxes();
    Modules.Kapmod = std::make_unique<BenchKapmod>(V);
    Modules.Voltan = std::make_unique<BenchVoltan>();
    Modules.Ticklib = std::make_unique<BenchTicklib>(V);
    Control.Run();
  }
  // Keeps recording: a fresh run before the collection would stop it.
  void TickOnce() {
    if (Exp.Data.Count() >= StopPointCount - 1) {
      Control.Stop();
      Control.Run();
    }
    V.NowUs += 100'000;
    Control.Tick();
  }

  Virtual V;
  BenchClock Clock{V};
  ModuleSet Modules;
  TQuietRunHost Host;
  Experiment Exp;
  TRunControl Control{Exp, Modules, Host, Clock};
};

// One tick whose averaging loop takes a single reading: the cost of everything around it
// (beep and break readings, electrodes, formula, status texts, storing, plotting).
void BM_TickOutsideAveraging(benchmark::State& state) {
  Bench b(0);
  b.V.ReadCostUs = 1000;
  for (auto _ : state) b.TickOnce();
  state.counters["readings_per_tick"] =
      benchmark::Counter(static_cast<double>(b.V.Reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickOutsideAveraging)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);  // mean, median, deviation over the repetitions

// One tick at the default damping (20 %, period 0.1 s: 8 ms) with 0.1 ms per reading.
void BM_TickDefaultDamping(benchmark::State& state) {
  Bench b(20);
  for (auto _ : state) b.TickOnce();
  state.counters["readings_per_tick"] =
      benchmark::Counter(static_cast<double>(b.V.Reads), benchmark::Counter::kAvgIterations);
  // Two readings of each tick are the beep and break tests, the rest is the averaging.
  state.counters["averaging_readings_per_tick"] = benchmark::Counter(
      static_cast<double>(b.V.Reads - 2 * static_cast<std::int64_t>(state.iterations())),
      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickDefaultDamping)->Unit(benchmark::kMicrosecond);

}  // namespace
