// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The zeroing and the range calibration on the simulated modules on real time, as the
// calibration dialog runs them: the whole procedure from the first module call to the last,
// and the part of it that takes the 1000 readings.
#include <benchmark/benchmark.h>

#include <memory>

#include "calibration/calibration_procedures.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"

namespace {

ModuleSet RealTimeModules(const char* scenario) {
  auto world =
      std::make_shared<TSimWorld>(*FindSimScenario(scenario), std::make_shared<TRealTime>());
  return MakeSimulatedModules(world);
}

CalibrationModules Of(ModuleSet& m) { return {*m.Kapmod, *m.Voltan, *m.Ticklib}; }

void BM_Zeroing(benchmark::State& state) {
  ModuleSet modules = RealTimeModules("no-membrane");
  CalibrationTable table = DefaultCalibrationTable();
  for (auto _ : state) RunZeroing(table, Of(modules), {});
  state.counters["offset"] = table.ZeroOffsets[0].Get();
}
BENCHMARK(BM_Zeroing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RangeCalibration(benchmark::State& state) {
  ModuleSet modules = RealTimeModules("reference");
  CalibrationTable table = DefaultCalibrationTable();
  for (auto _ : state) {
    table.Gains[0].Set(1.0);
    RunRangeCalibration(table, "10", Of(modules), {});
  }
  state.counters["gain"] = table.Gains[0].Get();
}
BENCHMARK(BM_RangeCalibration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The 1000 readings alone, each after a 0.5 ms wait: the half second of the design.
void BM_ThousandReadings(benchmark::State& state) {
  ModuleSet modules = RealTimeModules("no-membrane");
  const Real6 gap = WriteReal6(0.5);
  double s = 0;
  for (auto _ : state) {
    for (int i = 0; i < CalibrationReadings; ++i) {
      modules.Ticklib->TicklibDelay(gap);
      s += modules.Kapmod->KapmodRead();
    }
  }
  benchmark::DoNotOptimize(s);
}
BENCHMARK(BM_ThousandReadings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
