// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The default time axis parse against the C library's reading of the same number, in one
// run: the ratio is what we quote, not the absolute times.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "units/axis_range.h"

namespace {

void BM_ParseTimeText(benchmark::State& state) {
  const AxisTexts texts = MakeAxisTexts("0", "100 s");
  AxisRange range;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseTimeText(range, texts));
    benchmark::DoNotOptimize(range);
  }
}
BENCHMARK(BM_ParseTimeText);

// Baseline only: the program itself never uses strtod (it follows the C locale).
void BM_StrtodBaseline(benchmark::State& state) {
  const char* text = "100";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    char* end = nullptr;
    benchmark::DoNotOptimize(std::strtod(text, &end));
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_StrtodBaseline);

}  // namespace
