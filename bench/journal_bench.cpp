// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The recording journal: what handing a point over costs the UI thread, how fast the
// writer gets points to the disk, and how long a point waits for its fdatasync.
//
//   journal_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Journals go to a temporary directory (TMPDIR chooses the file system: put it on the disk
// the program will journal to, as /tmp may be a RAM file system).
//
// Counters, each from one run:
//   handover_median_ns, handover_p99_ns, handover_max_ns  one Point() call, timed one by one
//                                                         with steady_clock (about 20 ns of
//                                                         the figure is the clock itself)
//   wake_median_ns, wake_p99_ns                           a bare eventfd wake-up of a sleeping
//                                                         thread: the floor under the above
//   points_per_s                                          hand-over to closed, synced file
//   written_median_ms, written_p99_ms                     hand-over to the end of its write(2)
//   synced_median_ms, synced_p99_ms, synced_max_ms        hand-over to the end of its fdatasync
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal_file.h"
#include "journal/journal_writer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TBenchDir {
  TBenchDir() {
    std::string pattern = (fs::temp_directory_path() / "kestrom-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) Path = pattern;
  }
  ~TBenchDir() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  fs::path Path;
};

TBenchDir& Dir() {
  static TBenchDir dir;
  return dir;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

JournalWriterOptions Options() {
  JournalWriterOptions o;
  o.Space = nullptr;  // measured on its own below: a statvfs once a second
  return o;
}

std::unique_ptr<TJournalWriter> NewWriter(std::unique_ptr<TJournalSink> sink) {
  JournalHeader header;
  header.ProgramVersion = JournalProgramVersion();
  const auto bytes = EncodeJournalHeader(header);
  auto writer = std::make_unique<TJournalWriter>(
      std::move(sink), std::vector<std::uint8_t>(bytes.begin(), bytes.end()), Options());
  writer->Method(DefaultMethodRecord());
  return writer;
}

// The real file, with the time at which each append and each sync ended.
class TTimedSink : public TJournalSink {
 public:
  explicit TTimedSink(const fs::path& dir) : File(dir) {}
  struct Mark {
    std::uint64_t Bytes;
    Clock::time_point At;
  };

  std::string Open(std::span<const std::uint8_t> header) override {
    std::string r = File.Open(header);
    if (r.empty()) Appended += header.size();
    return r;
  }
  std::string Append(std::span<const std::uint8_t> bytes) override {
    std::string r = File.Append(bytes);
    if (r.empty()) {
      Appended += bytes.size();
      std::lock_guard<std::mutex> lock(M);
      Writes.push_back({Appended, Clock::now()});
    }
    return r;
  }
  std::string Sync() override {
    const std::uint64_t covered = Appended;
    std::string r = File.Sync();
    if (r.empty()) {
      std::lock_guard<std::mutex> lock(M);
      Syncs.push_back({covered, Clock::now()});
    }
    return r;
  }
  void Close() override { File.Close(); }
  std::string Remove() override { return File.Remove(); }
  std::optional<fs::path> Directory() const override { return File.Directory(); }

  // Milliseconds from each hand-over to the first mark covering it.
  std::vector<double> Delays(const std::vector<Mark>& marks, const std::vector<Mark>& handed) {
    std::lock_guard<std::mutex> lock(M);
    std::vector<double> out;
    std::size_t m = 0;
    for (const Mark& h : handed) {
      while (m < marks.size() && marks[m].Bytes < h.Bytes) ++m;
      if (m == marks.size()) break;
      out.push_back(std::chrono::duration<double, std::milli>(marks[m].At - h.At).count());
    }
    return out;
  }

  TJournalFile File;
  std::mutex M;
  std::uint64_t Appended = 0;  // writer thread only
  std::vector<Mark> Writes, Syncs;
};

// Points handed over back to back: the writer is mostly awake, so few calls wake it.
void BM_HandOverPointBackToBack(benchmark::State& state) {
  auto writer = NewWriter(std::make_unique<TJournalFile>(Dir().Path));
  std::vector<double> ns;
  ns.reserve(1 << 20);
  int i = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    writer->Point(i % 16000, TDataPoint(0.1 * i, 1000.0 + i));
    ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    ++i;
  }
  writer->Remove();
  state.counters["handover_median_ns"] = Percentile(ns, 0.5);
  state.counters["handover_p99_ns"] = Percentile(ns, 0.99);
  state.counters["handover_max_ns"] = Percentile(ns, 1.0);
}
BENCHMARK(BM_HandOverPointBackToBack)->Iterations(200000)->UseRealTime();

// Points handed over at a tick rate (period in ms): the writer sleeps between them, so every
// call wakes it (the case of the program). Also gives the delays to write(2) and fdatasync.
void BM_PointsAtTickRate(benchmark::State& state) {
  const auto period = std::chrono::milliseconds(state.range(0));
  const int points = static_cast<int>(state.range(1));
  std::vector<double> ns;
  std::vector<double> written, synced;
  for (auto _ : state) {
    auto sinkOwned = std::make_unique<TTimedSink>(Dir().Path);
    TTimedSink* sink = sinkOwned.get();
    auto writer = NewWriter(std::move(sinkOwned));
    std::vector<TTimedSink::Mark> handed;
    auto next = Clock::now();
    for (int i = 0; i < points; ++i) {
      next += period;
      std::this_thread::sleep_until(next);
      const auto t0 = Clock::now();
      writer->Point(i, TDataPoint(0.1 * i, 1000.0 + i));
      const auto t1 = Clock::now();
      ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
      handed.push_back({writer->Stats().HandedBytes, t0});
    }
    // Past the last sync interval, so that the last points are synced by the cadence, not
    // by Close.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    writer->Close();
    written = sink->Delays(sink->Writes, handed);
    synced = sink->Delays(sink->Syncs, handed);
    writer.reset();
  }
  state.counters["handover_median_ns"] = Percentile(ns, 0.5);
  state.counters["handover_p99_ns"] = Percentile(ns, 0.99);
  state.counters["handover_max_ns"] = Percentile(ns, 1.0);
  state.counters["written_median_ms"] = Percentile(written, 0.5);
  state.counters["written_p99_ms"] = Percentile(written, 0.99);
  state.counters["synced_median_ms"] = Percentile(synced, 0.5);
  state.counters["synced_p99_ms"] = Percentile(synced, 0.99);
  state.counters["synced_max_ms"] = Percentile(synced, 1.0);
}
BENCHMARK(BM_PointsAtTickRate)
    ->Args({100, 60})  // the default period of 0.1 s, for 6 s
    ->Args({10, 600})  // 100 points a second
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The floor under the hand-over at a tick rate: waking a thread that sleeps in poll(2) on
// an eventfd, with nothing else (what the kernel and the machine charge for a wake-up).
void BM_WakeSleepingThreadOnly(benchmark::State& state) {
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  std::atomic<bool> stop{false};
  std::thread sleeper([&] {
    while (!stop.load()) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 1000);
      std::uint64_t v;
      const ssize_t n = read(fd, &v, sizeof v);
      (void)n;
    }
  });
  std::vector<double> ns;
  for (auto _ : state) {
    const int wakes = static_cast<int>(std::max<std::int64_t>(30, 3000 / state.range(0)));
    for (int i = 0; i < wakes; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
      const std::uint64_t one = 1;
      const auto t0 = Clock::now();
      const ssize_t n = write(fd, &one, sizeof one);
      ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
      (void)n;
    }
  }
  stop.store(true);
  const std::uint64_t one = 1;
  const ssize_t n = write(fd, &one, sizeof one);
  (void)n;
  sleeper.join();
  close(fd);
  state.counters["wake_median_ns"] = Percentile(ns, 0.5);
  state.counters["wake_p99_ns"] = Percentile(ns, 0.99);
}
BENCHMARK(BM_WakeSleepingThreadOnly)->Arg(100)->Arg(10)->Iterations(1)->UseRealTime();

// A whole experiment handed over at once and closed (the last fdatasync included).
void BM_WriterThroughput16000Points(benchmark::State& state) {
  for (auto _ : state) {
    auto writer = NewWriter(std::make_unique<TJournalFile>(Dir().Path));
    for (int i = 0; i < 16000; ++i) writer->Point(i, TDataPoint(0.1 * i, 1000.0 + i));
    writer->Close();
    state.PauseTiming();
    writer.reset();
    for (const auto& e : fs::directory_iterator(Dir().Path)) fs::remove(e.path());
    state.ResumeTiming();
  }
  state.counters["points_per_s"] = benchmark::Counter(
      16000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriterThroughput16000Points)->UseRealTime()->Unit(benchmark::kMillisecond);

// The free-space question the writer asks once a second.
void BM_FreeSpaceCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SystemFreeSpace().AvailableBytes(Dir().Path));
}
BENCHMARK(BM_FreeSpaceCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
