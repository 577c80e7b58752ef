// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The printed page of a full experiment (16,000 points, a run at 0.1 s) as a PDF: made in
// memory, and written to a file through the safe writer (its fsync included), with the size
// of the PDF as a counter; the frame and texts alone; and the same page drawn on a 300 dpi
// image for comparison.
//
//   printing_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <random>

#include "experiment/experiment.h"
#include "printing/print_job.h"

namespace {

// An experiment of `points` points, saved as RUN1.FRM. timeMax: the time axis' upper text;
// "100 s" leaves most of the run right of the graph, where the points are drawn and
// clipped, each in a pixel column of its own.
Experiment MembraneRun(int points, const char* timeMax = "30 min") {
  Experiment e;
  e.Method = DefaultMethodRecord();
  e.Options = DefaultOptionsRecord();
  e.Method.TimeTexts = MakeAxisTexts("0", timeMax);
  e.Method.CapTexts = MakeAxisTexts("0", "5 nF");
  e.ParseAxes();
  e.Method.NameText.Set("Bilayer 3");
  e.Method.DateText.Set("2024.03.12");
  // A membrane thinning from about 1 nF to 4 nF, with noise.
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0, 15);
  for (int i = 0; i < points; ++i) {
    const double t = 0.1 * i;
    e.StorePoint(TDataPoint(t, 1000 + 3000 * (1 - std::exp(-t / 400)) + noise(rng)));
  }
  e.FileTitle = "RUN1.FRM";
  e.Untitled = false;
  return e;
}

void BM_PdfInMemory(benchmark::State& state) {
  const Experiment e = MembraneRun(static_cast<int>(state.range(0)));
  qsizetype bytes = 0;
  for (auto _ : state) {
    const auto pdf = RenderPdfReport(e, PrintRange::All, DefaultPdfPageLayout());
    if (!pdf) state.SkipWithError("no PDF");
    bytes = pdf ? pdf->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfInMemory)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_PdfInMemoryRunBeyondTheAxis(benchmark::State& state) {
  const Experiment e = MembraneRun(16000, "100 s");
  qsizetype bytes = 0;
  for (auto _ : state) {
    const auto pdf = RenderPdfReport(e, PrintRange::All, DefaultPdfPageLayout());
    bytes = pdf ? pdf->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfInMemoryRunBeyondTheAxis)->Unit(benchmark::kMillisecond);

void BM_PdfFile(benchmark::State& state) {
  const Experiment e = MembraneRun(16000);
  QTemporaryDir dir;
  const std::filesystem::path file(dir.filePath("run1.pdf").toStdString());
  for (auto _ : state) {
    if (!WritePdfReport(file, e, PrintRange::All)) state.SkipWithError("not written");
  }
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_PdfFile)->Unit(benchmark::kMillisecond);

void BM_Image300Dpi(benchmark::State& state) {
  const Experiment e = MembraneRun(16000);
  QImage page(2480, 3508, QImage::Format_RGB32);
  page.setDotsPerMeterX(11811);
  page.setDotsPerMeterY(11811);
  for (auto _ : state) {
    page.fill(Qt::white);
    benchmark::DoNotOptimize(PrintReport(page, e, PrintRange::All));
  }
}
BENCHMARK(BM_Image300Dpi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
