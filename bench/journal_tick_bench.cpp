// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// What the recording journal adds to the sampling tick on the UI thread, and how long a
// point of the tick waits for its fdatasync, through the program's own pieces: run control
// (TRunControl) on the simulated modules on virtual time, the experiment, and the window's
// journal part (TWindowJournal) writing a real journal file.
//
// One run interleaves ticks with the journal and ticks without it: the experiment's
// observer is, tick by tick, a window journal that journals and one that has no journal
// open (the program's path when nothing is journalled). Both kinds of tick see the same
// caches, the same machine load and the same modules, so their difference is the journal's.
// Between ticks the thread sleeps `gap_ms` (so the writer thread goes to sleep and every
// point has to wake it, as at the program's periods) or not at all (back to back).
//
// Counters:
//   tick_with_median_us, tick_with_p99_us        a tick with the journal, whole (averaging
//   tick_without_median_us, tick_without_p99_us  loop on virtual time, i.e. its arithmetic)
//   added_median_us, added_p99_us                with less without, of the medians and p99s
//   synced_median_ms, synced_p99_ms, synced_max_ms
//                                                from a journalled tick's end to the moment
//                                                the writer reports its bytes synced (looked
//                                                at every 0.1 ms during the gaps)
// Journals go to a temporary directory (TMPDIR chooses the file system).
// Run: build/<dir>/bench/journal_tick_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "acquisition/run_control.h"
#include "app/window_journal.h"
#include "app/window_prompts.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_clock.h"
#include "drivers/sim/virtual_time.h"
#include "experiment/experiment.h"
#include "files/free_space.h"
#include "quiet_run_host.h"
#include "unattended_prompts.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const double rank = std::ceil(p * static_cast<double>(v.size()));
  const std::size_t i = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
  return v[std::min(i, v.size() - 1)];
}

QApplication& Application() {
  static int argc = 1;
  static char name[] = "journal_tick_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void BM_TickWithAndWithoutJournal(benchmark::State& state) {
  Application();
  const auto gap = std::chrono::milliseconds(state.range(0));
  const int ticksEach = static_cast<int>(state.range(1));
  std::string pattern = (fs::temp_directory_path() / "kestrom-tick-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const fs::path dir = pattern;
  std::vector<double> with, without, synced;
  for (auto _ : state) {
    QWidget owner;
    TUnattendedPrompts prompts;  // a notice would be printed
    TWindowPrompts windowPrompts(prompts, owner);
    TWindowJournal journalling(dir, SystemFreeSpace(), windowPrompts);
    TWindowJournal idle(dir, SystemFreeSpace(), windowPrompts);

    auto time = std::make_shared<TVirtualTime>();
    SimScenario scenario = *FindSimScenario("normal");
    scenario.MembraneAppearsMs = 0.0;
    ModuleSet modules = MakeSimulatedModules(std::make_shared<TSimWorld>(scenario, time));
    TVirtualClock clock(time);
    Experiment exp;
    exp.Method = DefaultMethodRecord();
    exp.Options = DefaultOptionsRecord();
    exp.Calibration = DefaultCalibrationTable();
    exp.ParseAxes();
    TQuietRunHost host;
    TRunControl run(exp, modules, host, clock);
    exp.Observers = {&journalling};  // Run begins its journal
    run.Run();
    const TJournalWriter* writer = journalling.Writer();
    if (writer == nullptr) {
      state.SkipWithError("no journal");
      break;
    }

    struct Pending {
      std::uint64_t Bytes;
      Clock::time_point At;
    };
    std::vector<Pending> pending;
    std::size_t next = 0;  // the first pending point not seen synced yet
    auto lookAtSync = [&] {
      const std::uint64_t done = writer->Stats().SyncedBytes;
      const Clock::time_point now = Clock::now();
      while (next < pending.size() && pending[next].Bytes <= done) {
        synced.push_back(std::chrono::duration<double, std::milli>(now - pending[next].At).count());
        ++next;
      }
    };
    for (int i = 0; i < 2 * ticksEach; ++i) {
      const bool journalled = i % 2 == 0;
      exp.Observers = {journalled ? static_cast<TExperimentObserver*>(&journalling) : &idle};
      time->AdvanceMillis(100.0);
      const Clock::time_point t0 = Clock::now();
      run.Tick();
      const Clock::time_point t1 = Clock::now();
      (journalled ? with : without)
          .push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (journalled) pending.push_back({writer->Stats().HandedBytes, t1});
      const Clock::time_point until = t1 + gap;
      do {
        lookAtSync();
        if (gap.count() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
      } while (Clock::now() < until);
    }
    // The last points' sync falls due within the sync interval.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(1200);
    while (next < pending.size() && Clock::now() < until) {
      lookAtSync();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    run.Stop();
    exp.Observers = {&journalling};
    exp.NoteDiscarded();  // removes the journal
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  state.counters["tick_with_median_us"] = Percentile(with, 0.5);
  state.counters["tick_with_p99_us"] = Percentile(with, 0.99);
  state.counters["tick_without_median_us"] = Percentile(without, 0.5);
  state.counters["tick_without_p99_us"] = Percentile(without, 0.99);
  state.counters["added_median_us"] = Percentile(with, 0.5) - Percentile(without, 0.5);
  state.counters["added_p99_us"] = Percentile(with, 0.99) - Percentile(without, 0.99);
  state.counters["synced_median_ms"] = Percentile(synced, 0.5);
  state.counters["synced_p99_ms"] = Percentile(synced, 0.99);
  state.counters["synced_max_ms"] = Percentile(synced, 1.0);
}
BENCHMARK(BM_TickWithAndWithoutJournal)
    ->ArgNames({"gap_ms", "ticks"})
    ->Args({5, 2000})  // the writer sleeps between points, as at the program's periods
    ->Args({0, 5000})  // back to back
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
