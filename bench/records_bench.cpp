// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Real6 conversions against a plain double copy of the same values, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "records/real6.h"

namespace {

// The fixed seed gives each benchmark the same 4096 doubles, from -1e6 up to 1e6, so their rates
// can be compared.
std::vector<double> Values() {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  std::vector<double> v(4096);
  for (double& x : v) x = d(rng);
  return v;
}

void BM_WriteReal6(benchmark::State& state) {
  const auto values = Values();
  std::vector<Real6> out(values.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < values.size(); ++i) WriteReal6(values[i], out[i].Bytes);
    // Passing out the pointer makes the buffer reachable from outside, and the clobber then counts
    // as a read of it; without the pair the compiler could drop the stores as unused.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // One item is one value, so 10 iterations count as 40960 items and the rate reads as values per
  // second.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_WriteReal6);

void BM_ReadReal6(benchmark::State& state) {
  const auto values = Values();
  std::vector<Real6> in(values.size());
  // Encoding happens before the timed loop, so only the decoding is measured.
  for (std::size_t i = 0; i < values.size(); ++i) in[i] = WriteReal6(values[i]);
  std::vector<double> out(values.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = ReadReal6(in[i].Bytes);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_ReadReal6);

// Baseline: copying the same doubles as 8 raw bytes each.
void BM_DoubleCopy(benchmark::State& state) {
  const auto values = Values();
  std::vector<double> out(values.size());
  for (auto _ : state) {
    // The compiler may merge these copies into wider moves, so the baseline can cost less than one
    // load and store per value.
    for (std::size_t i = 0; i < values.size(); ++i)
      std::memcpy(&out[i], &values[i], sizeof(double));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_DoubleCopy);

}  // namespace
