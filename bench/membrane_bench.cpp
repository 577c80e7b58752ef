// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane analysis of a full run (16,000 points) as a whole, and its cost per point
// while a run records: the tracker's step alone, and a tick's whole share (the step, and
// when something changed, the analysis, its marks and their merge into the marks list).
// Goals: the whole curve under 1 ms, a point under 10 us.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "membrane/membrane_analysis.h"
#include "membrane/membrane_marks.h"
#include "membrane/membrane_tracker.h"

namespace {

constexpr int RunPoints = 16000;

// A membrane thinning from 1 nF to 4.6 nF with a time constant of 18 s, breaking after
// 1500 s, with 3 pF of noise, one point every `period` seconds.
struct Run {
  std::vector<double> T;
  std::vector<double> C;
};
Run MakeRun(double period) {
  std::mt19937_64 random(20240611);
  std::normal_distribution<double> noise(0.0, 3.0);
  Run run;
  for (int i = 0; i < RunPoints; ++i) {
    const double t = 0.1 + i * period;
    const double c = t < 1500 ? 4600 - 3600 * std::exp(-t / 18) : 5;
    run.T.push_back(t);
    run.C.push_back(c + noise(random));
  }
  return run;
}

void BM_WholeCurve(benchmark::State& state) {
  const Run run = MakeRun(static_cast<double>(state.range(0)) / 1000.0);
  for (auto _ : state) {
    MembraneAnalysis a = AnalyseMembrane(run.T, run.C, MembraneDetection{});
    benchmark::DoNotOptimize(a);
  }
  state.SetItemsProcessed(state.iterations() * RunPoints);
}
// Periods of 0.1 s (the default; 200 points a window) and 1 s (20 points a window).
BENCHMARK(BM_WholeCurve)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TrackerPerPoint(benchmark::State& state) {
  const Run run = MakeRun(0.1);
  TMembraneTracker tracker;
  for (auto _ : state) {
    tracker.Reset();
    for (int i = 0; i < RunPoints; ++i) {
      benchmark::DoNotOptimize(tracker.AddPoint(run.T[i], run.C[i]));
    }
  }
  // Time per point (the counter is inverted: seconds per point).
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(RunPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrackerPerPoint)->Unit(benchmark::kMillisecond);

void BM_TickShare(benchmark::State& state) {
  const Run run = MakeRun(0.1);
  TMembraneTracker tracker;
  std::vector<EventMark> marks;
  marks.reserve(64);
  const MembraneParameters parameters;
  for (auto _ : state) {
    tracker.Reset();
    marks.clear();
    for (int i = 0; i < RunPoints; ++i) {
      if (tracker.AddPoint(run.T[i], run.C[i]).Any()) {
        MergeAutomaticMarks(marks, AutomaticMarks(tracker.Analysis(), parameters));
      }
    }
    benchmark::DoNotOptimize(marks);
  }
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(RunPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickShare)->Unit(benchmark::kMillisecond);

}  // namespace
