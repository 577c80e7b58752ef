// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The simulated modules: what one reading costs the program (built in, and through the C
// interface of the loadable library), how many readings the averaging of a tick gets on real
// time (8 ms, the default damping and period), and what asking for the owner of a module
// costs when another holder has it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "drivers/driver_loader.h"
#include "drivers/sim/claim_lock.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_driver_config.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_time.h"

namespace {

// A membrane present and thinning, so the model does its whole work on every reading.
ModuleSet BuiltInWithMembrane() {
  auto time = std::make_shared<TVirtualTime>();
  auto world = std::make_shared<TSimWorld>(*FindSimScenario("normal"), time);
  world->Prepare();
  time->AdvanceMillis(10000);
  return MakeSimulatedModules(world);
}

void BM_SimulatedReadBuiltIn(benchmark::State& state) {
  ModuleSet m = BuiltInWithMembrane();
  for (auto _ : state) benchmark::DoNotOptimize(m.Kapmod->KapmodRead());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulatedReadBuiltIn);

void BM_SimulatedReadLoaded(benchmark::State& state) {
  DriverSearch search;
  search.Directory = std::filesystem::path(KESTROM_SIM_LIBS);
  DriverLoad load = LoadDriverLibraries(search);
  void* handle = dlopen((*search.Directory / KapmodLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* address = handle != nullptr ? dlsym(handle, "KestromSimConfigure") : nullptr;
  KestromSimConfigureFunction configure = nullptr;
  std::memcpy(&configure, &address, sizeof configure);
  if (!load.Modules || configure == nullptr || configure("normal", "", 1) == 0) {
    state.SkipWithError("the loadable simulated modules did not load");
    return;
  }
  ModuleSet& m = *load.Modules;
  m.Kapmod->KapmodPrepare();
  m.Ticklib->TicklibDelay(WriteReal6(10000));
  for (auto _ : state) benchmark::DoNotOptimize(m.Kapmod->KapmodRead());
  state.SetItemsProcessed(state.iterations());
  dlclose(handle);
}
BENCHMARK(BM_SimulatedReadLoaded);

// One averaging loop of a tick on real time, as the program runs it: read, then look at
// the timer, until more than 8 ms have passed. "readings" is the count per tick.
void BM_AveragingTickRealTime(benchmark::State& state) {
  auto world =
      std::make_shared<TSimWorld>(*FindSimScenario("normal"), std::make_shared<TRealTime>());
  ModuleSet m = MakeSimulatedModules(world);
  double readings = 0;
  for (auto _ : state) {
    const std::int32_t t0 = m.Ticklib->TicklibTime();
    int n = 0;
    // The difference is taken as the program takes it, wrapping like the 32-bit clock.
    do {
      benchmark::DoNotOptimize(m.Kapmod->KapmodRead());
      ++n;
    } while (static_cast<std::int32_t>(static_cast<std::uint32_t>(m.Ticklib->TicklibTime()) -
                                       static_cast<std::uint32_t>(t0)) <= 8);
    readings += n;
  }
  state.counters["readings"] = benchmark::Counter(readings, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AveragingTickRealTime)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_OwnerOfAClaimHeldElsewhere(benchmark::State& state) {
  char pattern[] = "/tmp/kestrom-drivers-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::filesystem::path dir = pattern;
  {
    TClaimLock holder(dir / "kapmod.lock");
    holder.Claim("Kestrom");
    TClaimLock reader(dir / "kapmod.lock");
    for (auto _ : state) benchmark::DoNotOptimize(reader.Owner());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OwnerOfAClaimHeldElsewhere)->Unit(benchmark::kMicrosecond);

}  // namespace
