// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The start-up of the main window with many recordings left behind: the window is built on
// a journal directory holding N journals (each a method and 200 points, as a crashed
// recording leaves them), its questions asked through the real prompts (TQtPrompts) on the
// offscreen platform and each answered by Escape as soon as it is the active modal widget,
// which keeps every recording for later. What is timed is the construction of the window,
// from the scan of the directory to the last question answered; the directory is the same
// for every iteration.
//
//   journal_recovery_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// Counters: questions, the modal widgets answered in one start-up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_test_access.h"
#include "journal/journal_directory.h"
#include "journal/journal_format.h"
#include "ui/qt_prompts.h"
#include "units/clock.h"

namespace {

namespace fs = std::filesystem;
using Access = TMainWindowTestAccess;

constexpr int PointsPerJournal = 200;

// A directory of `count` journals left behind, removed at the end.
struct TLeftJournals {
  explicit TLeftJournals(int count) {
    std::string pattern = (fs::temp_directory_path() / "kestrom_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Dir = pattern;
    fs::create_directory(Dir / "journal");
    fs::permissions(Dir / "journal", fs::perms::owner_all, fs::perm_options::replace);
    JournalHeader header;
    header.ProgramVersion = JournalProgramVersion();
    for (int i = 0; i < count; ++i) {
      header.CreatedUnixTime = 1718000000 + 60 * i;
      const auto head = EncodeJournalHeader(header);
      std::vector<std::uint8_t> bytes(head.begin(), head.end());
      MethodRecord method = DefaultMethodRecord();
      method.DateText.Set("2024.06.11");
      method.TimeText.Set("9:30:00");
      AppendJournalRecord(bytes, JournalRecordType::Method, MethodPayload(method));
      for (int p = 0; p < PointsPerJournal; ++p) {
        AppendJournalRecord(
            bytes, JournalRecordType::Point,
            PointPayload(static_cast<std::uint32_t>(p), TDataPoint(0.5 * (p + 1), 1000.0 + p)));
      }
      std::ofstream out(Dir / "journal" / JournalFileName(header.CreatedUnixTime, 1, 0),
                        std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
  }
  ~TLeftJournals() {
    std::error_code ignored;
    fs::remove_all(Dir, ignored);
  }
  fs::path Dir;
};

// Presses Escape in every modal widget that becomes active, once each.
class TEscapeEverything : public QObject {
 public:
  TEscapeEverything() {
    Poll.setInterval(0);
    QObject::connect(&Poll, &QTimer::timeout, this, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == Last) return;
      Last = modal;
      ++Answered;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(modal, &press);
    });
    Poll.start();
  }
  int Answered = 0;

 private:
  QTimer Poll;
  QPointer<QWidget> Last;  // a box on the stack may come back at the same address
};

void BM_StartUpWithLeftJournals(benchmark::State& state) {
  TLeftJournals left(static_cast<int>(state.range(0)));
  ModuleSet modules;  // no modules: nothing here starts a run
  TQtPrompts prompts;
  TSettableClock clock;
  int questions = 0;
  for (auto _ : state) {
    TEscapeEverything answerer;
    auto window = std::make_unique<TMainWindow>(
        MainWindowEnvironment{modules, prompts, clock, left.Dir, left.Dir / "journal"});
    state.PauseTiming();
    questions = answerer.Answered;
    window.reset();
    state.ResumeTiming();
  }
  state.counters["questions"] = questions;
}
BENCHMARK(BM_StartUpWithLeftJournals)
    ->Arg(0)
    ->Arg(500)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
