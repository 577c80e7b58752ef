// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// How many stored points a SIGKILL loses: a child process records (run control on the
// simulated modules on virtual time, a point every `period_ms` of real time, each stored
// point handed to the journal's writer as the window's journal part does) and notes the
// number of points stored in a shared memory page after each tick, where the parent reads
// it after the child's death: a witness that does not go through the journal. The parent
// kills the child at a random moment, reads the journal back as the recovery does, and
// compares.
//
// Each kill comes after a random number of points (5 to `points`) and at a random moment
// within a period. Counters, over `kills` kills:
//   lost_total, lost_max    points the child had stored (the witness) that the journal
//                           lacks: a point handed over in the microseconds before the writer
//                           thread appended it
//   ahead_total             points the journal has beyond the witness (the kill fell between
//                           the hand-over and the witness's update: the tick in progress)
//   dropped_records_total   records of the journals that the reader dropped (a torn tail)
//   points_mean             points stored per kill
// Run: build/<dir>/bench/journal_kill_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "acquisition/run_control.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_clock.h"
#include "drivers/sim/virtual_time.h"
#include "experiment/experiment.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "quiet_run_host.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr const char* ChildVariable = "KESTROM_KILL_BENCH_CHILD";

// The window journal's recording path: a journal from Run on, every stored point handed
// over; then the witness.
class TWitnessedJournal final : public TExperimentObserver {
 public:
  TWitnessedJournal(fs::path dir, std::atomic<std::int64_t>& witness)
      : Dir(std::move(dir)), Witness(witness) {}
  void RecordingBegun(const Experiment& e, bool) override {
    Writer = StartJournal(Dir, e.Method, e.Data);
  }
  void PointStored(const Experiment& e, int index) override {
    Writer->Point(index, e.Data.At(index));
    Witness.store(index + 1, std::memory_order_release);
  }
  void PointChanged(const Experiment&, int) override {}
  void MethodChanged(const Experiment&) override {}
  void MarkAdded(const Experiment&, std::size_t) override {}
  void Saved(const Experiment&, const fs::path&, bool) override {}
  void Discarded(const Experiment&) override {}

 private:
  fs::path Dir;
  std::atomic<std::int64_t>& Witness;
  std::unique_ptr<TJournalWriter> Writer;
};

fs::path WitnessFile(const fs::path& dir) { return dir / "witness"; }

std::atomic<std::int64_t>* MapWitness(const fs::path& dir) {
  const int fd = open(WitnessFile(dir).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return page == MAP_FAILED ? nullptr : static_cast<std::atomic<std::int64_t>*>(page);
}

// The child: records until it is killed (or its collection is full).
int RecordUntilKilled(const fs::path& dir, int periodMs) {
  std::atomic<std::int64_t>* witness = MapWitness(dir);
  if (witness == nullptr) return 2;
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
  TWitnessedJournal journal(dir / "journal", *witness);
  exp.Observers = {&journal};
  TQuietRunHost host;
  TRunControl run(exp, modules, host, clock);
  run.Run();
  while (run.RunState() == RunStateCode::Recording) {
    std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
    time->AdvanceMillis(100.0);
    run.Tick();
  }
  pause();  // full: wait for the kill
  return 0;
}

void BM_KillDuringRecording(benchmark::State& state) {
  const int kills = static_cast<int>(state.range(0));
  const int periodMs = static_cast<int>(state.range(1));
  const int mostPoints = static_cast<int>(state.range(2));
  std::mt19937 random(12345);
  std::int64_t lost = 0, lostMax = 0, ahead = 0, dropped = 0, points = 0;
  int done = 0;
  for (auto _ : state) {
    for (int k = 0; k < kills; ++k) {
      std::string pattern = (fs::temp_directory_path() / "kestrom-kill-bench-XXXXXX").string();
      if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
      }
      const fs::path dir = pattern;
      {
        const int fd = open(WitnessFile(dir).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ftruncate(fd, 4096) != 0) {
          state.SkipWithError("no witness file");
          return;
        }
        close(fd);
      }
      std::atomic<std::int64_t>* witness = MapWitness(dir);
      const std::string variable =
          std::string(ChildVariable) + "=" + dir.string() + ":" + std::to_string(periodMs);
      std::vector<char*> env;
      for (char** e = environ; *e; ++e) env.push_back(*e);
      env.push_back(const_cast<char*>(variable.c_str()));
      env.push_back(nullptr);
      char self[] = "/proc/self/exe";
      char* argv[] = {self, nullptr};
      pid_t child = 0;
      if (posix_spawn(&child, self, nullptr, nullptr, argv, env.data()) != 0) {
        state.SkipWithError("cannot start the child");
        return;
      }
      // A random moment: after some points, at a random offset within a period.
      const std::int64_t target =
          std::uniform_int_distribution<std::int64_t>(5, mostPoints)(random);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (witness->load(std::memory_order_acquire) < target &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::microseconds(
          std::uniform_int_distribution<int>(0, periodMs * 1000)(random)));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      const std::int64_t stored = witness->load(std::memory_order_acquire);
      munmap(witness, 4096);

      const auto journals = ListFreeJournals(dir / "journal");
      JournalContents contents;
      if (journals.size() == 1) contents = ReadJournalFile(journals[0]);
      const std::int64_t recovered = contents.Data.Count();
      lost += std::max<std::int64_t>(0, stored - recovered);
      lostMax = std::max(lostMax, stored - recovered);
      ahead += std::max<std::int64_t>(0, recovered - stored);
      dropped += contents.DroppedRecords;
      points += stored;
      ++done;
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }
  state.counters["kills"] = done;
  state.counters["lost_total"] = static_cast<double>(lost);
  state.counters["lost_max"] = static_cast<double>(lostMax);
  state.counters["ahead_total"] = static_cast<double>(ahead);
  state.counters["dropped_records_total"] = static_cast<double>(dropped);
  state.counters["points_mean"] = done ? static_cast<double>(points) / done : 0.0;
}
BENCHMARK(BM_KillDuringRecording)
    ->ArgNames({"kills", "period_ms", "points"})
    ->Args({50, 10, 100})  // a point every 10 ms of real time, killed after 5 to 100 points
    ->Args({20, 100, 30})  // the default period, killed after 5 to 30 points
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (const char* child = std::getenv(ChildVariable)) {
    const std::string_view value = child;
    const std::size_t colon = value.rfind(':');
    return RecordUntilKilled(std::string(value.substr(0, colon)),
                             std::atoi(std::string(value.substr(colon + 1)).c_str()));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
