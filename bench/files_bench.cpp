// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Saving and loading the largest experiment the program records (16000 points and the
// method: 16001 items, 224742 bytes), each beside a plain write or read of the same
// number of bytes in the same run. Quote the ratios, not the absolute times.
//
//   files_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/csv_export.h"
#include "files/experiment_file.h"
#include "files/text_export.h"

namespace {

namespace fs = std::filesystem;

// A directory for the run, removed at the end. TMPDIR chooses the file system.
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

DataCollection LargestExperiment() {
  DataCollection data;
  for (int i = 0; i < 16000; ++i) data.Add(TDataPoint(0.1 * i, 4500.0 + 0.37 * i));
  return data;
}

const DataCollection& Data() {
  static const DataCollection data = LargestExperiment();
  return data;
}

const std::vector<std::uint8_t>& FileBytes() {
  static const std::vector<std::uint8_t> bytes = ExperimentFileBytes(Data(), DefaultMethodRecord());
  return bytes;
}

void PlainWrite(const fs::path& file, const std::vector<std::uint8_t>& bytes, bool sync) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ::close(fd);
    return;
  }
  if (sync) ::fsync(fd);
  ::close(fd);
}

void BM_SaveExperiment16001Items(benchmark::State& state) {
  const fs::path file = Dir().Path / "save.frm";
  for (auto _ : state) {
    const FileResult r = SaveExperimentFile(file, Data(), DefaultMethodRecord());
    if (!r) state.SkipWithError(r.Reason.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileBytes().size()));
}
BENCHMARK(BM_SaveExperiment16001Items)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same bytes, created in place and flushed: the cost of the disk alone.
void BM_PlainWriteSameBytesWithFsync(benchmark::State& state) {
  const fs::path file = Dir().Path / "plain_sync.bin";
  for (auto _ : state) PlainWrite(file, FileBytes(), true);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileBytes().size()));
}
BENCHMARK(BM_PlainWriteSameBytesWithFsync)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Without the flush: what a write costs that leaves the data in the page cache.
void BM_PlainWriteSameBytes(benchmark::State& state) {
  const fs::path file = Dir().Path / "plain.bin";
  for (auto _ : state) PlainWrite(file, FileBytes(), false);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileBytes().size()));
}
BENCHMARK(BM_PlainWriteSameBytes)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LoadExperiment16001Items(benchmark::State& state) {
  const fs::path file = Dir().Path / "load.frm";
  PlainWrite(file, FileBytes(), true);
  for (auto _ : state) {
    ExperimentLoadResult r = LoadExperimentFile(file);
    if (!r.Result) state.SkipWithError(r.Result.Reason.c_str());
    benchmark::DoNotOptimize(r.Data.All().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileBytes().size()));
}
BENCHMARK(BM_LoadExperiment16001Items)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PlainReadSameBytes(benchmark::State& state) {
  const fs::path file = Dir().Path / "read.bin";
  PlainWrite(file, FileBytes(), true);
  std::vector<std::uint8_t> buffer(FileBytes().size() + 1);
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    ssize_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data() + total, buffer.size() - total)) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileBytes().size()));
}
BENCHMARK(BM_PlainReadSameBytes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The work in memory on each side of the disk.
void BM_ExperimentFileBytes16001Items(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ExperimentFileBytes(Data(), DefaultMethodRecord()));
}
BENCHMARK(BM_ExperimentFileBytes16001Items)->Unit(benchmark::kMicrosecond);

void BM_ParseExperimentBytes16001Items(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseExperimentBytes(FileBytes()).Data.Count());
}
BENCHMARK(BM_ParseExperimentBytes16001Items)->Unit(benchmark::kMicrosecond);

void BM_ExportText16000Points(benchmark::State& state) {
  AxisRange t, c;
  ParseTimeText(t, DefaultMethodRecord().TimeTexts);
  ParseCapacitanceText(c, DefaultMethodRecord().CapTexts);
  for (auto _ : state)
    benchmark::DoNotOptimize(ExportTextBytes(Data(), DefaultMethodRecord(), t, c));
}
BENCHMARK(BM_ExportText16000Points)->Unit(benchmark::kMicrosecond);

// The CSV of the same points: each value searched for its shortest decimal that reads back
// to the stored real, beside the text export's fixed decimals above.
void BM_CsvPoints16000Points(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CsvPointsText(Data()));
}
BENCHMARK(BM_CsvPoints16000Points)->Unit(benchmark::kMicrosecond);

}  // namespace
