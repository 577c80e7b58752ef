// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Execute in the calibration dialog, Zero and Range mode, on the simulated modules on real
// time, as the user meets it: from the click on Execute until the dialog answers again (the
// whole procedure with its settling delays), and when the progress line was painted: the time
// from the click and the converter's readings taken by then (0: on the screen before the
// procedure reads).
//
//   calibration_dialog_bench --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <memory>
#include <optional>

#include "calibration/ui/calibration_dialog.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "ui/prompts.h"
#include "unattended_prompts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nothing is asked in these runs; any question is answered as a user in a hurry would.
// Notes the first paint of a non-empty progress line after Reset.
class FirstPaint : public QObject {
 public:
  FirstPaint(QLabel& label, TSimWorld& world) : Label(label), World(world) {
    label.installEventFilter(this);
  }
  void Reset() { Seen = false; }
  bool Seen = false;
  Clock::time_point At;
  std::uint64_t Readings = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !Seen && !Label.text().isEmpty()) {
      Seen = true;
      At = Clock::now();
      Readings = World.ReadingCount();
    }
    return false;
  }

 private:
  QLabel& Label;
  TSimWorld& World;
};

void Execute(benchmark::State& state, bool range) {
  auto world =
      std::make_shared<TSimWorld>(*FindSimScenario("reference"), std::make_shared<TRealTime>());
  ModuleSet modules = MakeSimulatedModules(world);
  TUnattendedPrompts prompts;
  TCalibrationDialog dialog(DefaultCalibrationTable(),
                            {*modules.Kapmod, *modules.Voltan, *modules.Ticklib}, prompts, {}, {});
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) {
    state.SkipWithError("the dialog was not shown");
    return;
  }
  if (range) {
    QTest::mouseClick(&dialog.Radio(CalibrationRangeModeId), Qt::LeftButton);
    QTest::keyClicks(&dialog.Edit(CalibrationCapacitanceId), "10");
  }
  FirstPaint paint(dialog.Label(CalibrationProgressId), *world);
  double latencyUs = 0;
  double readingsBefore = 0;
  for (auto _ : state) {
    paint.Reset();
    const std::uint64_t readings = world->ReadingCount();
    const Clock::time_point click = Clock::now();
    QTest::mouseClick(&dialog.Button(CalibrationExecuteId), Qt::LeftButton);
    if (!paint.Seen) {
      state.SkipWithError("the progress line was not painted");
      return;
    }
    latencyUs += std::chrono::duration<double, std::micro>(paint.At - click).count();
    readingsBefore += static_cast<double>(paint.Readings - readings);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["paint_after_us"] = latencyUs / n;
  state.counters["readings_before_paint"] = readingsBefore / n;
}

void BM_ExecuteZero(benchmark::State& state) { Execute(state, false); }
BENCHMARK(BM_ExecuteZero)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ExecuteRange(benchmark::State& state) { Execute(state, true); }
BENCHMARK(BM_ExecuteRange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
