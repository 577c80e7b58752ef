// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A run of the program's run control on the simulated modules, on virtual time and without
// the window: the curve a scenario gives, point by point as the ticks store them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "acquisition/run_control.h"
#include "calibration/calibration_table.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_clock.h"
#include "drivers/sim/virtual_time.h"
#include "experiment/experiment.h"
#include "records/method_record.h"
#include "records/options_record.h"

namespace membranetest {

// The window as run control sees it: the sampling timer on the virtual time, nothing shown.
class TQuietRunHost final : public TRunHost {
 public:
  explicit TQuietRunHost(TVirtualTime& time) : Time(time) {}
  void SetStatusText(int, std::string_view) override {}
  void SetCaption(std::string_view) override {}
  void DrawGraphFrame() override {}
  void TakeRunDC() override {}
  void ReleaseRunDC() override {}
  void LiftPen() override {}
  void PointsReplaced() override {}
  void StartTimer(int intervalMs) override {
    TimerRunning = true;
    IntervalUs = std::int64_t{intervalMs} * 1000;
    NextDueUs = Time.Micros() + IntervalUs;
  }
  void StopTimer() override { TimerRunning = false; }
  void Beep() override {}
  int ShowMessage(int) override { return 1; }
  bool QuerySave() override { return true; }
  void ShowModuleFault(std::string_view) override { Faulted = true; }
  bool PumpWaitEvents() override { return false; }

  // Moves the virtual time to the timer's next expiry; false when no timer runs.
  bool AwaitTimer() {
    if (!TimerRunning) return false;
    while (NextDueUs < Time.Micros()) NextDueUs += IntervalUs;
    Time.Advance(NextDueUs - Time.Micros());
    NextDueUs += IntervalUs;
    return true;
  }

  bool TimerRunning = false;
  bool Faulted = false;

 private:
  TVirtualTime& Time;
  std::int64_t IntervalUs = 0;
  std::int64_t NextDueUs = 0;
};

// One scenario's world, modules and run control over an experiment with the defaults.
struct TSimulatedRun {
  explicit TSimulatedRun(SimScenario scenario)
      : World(std::make_shared<TSimWorld>(std::move(scenario), Time)),
        Modules(MakeSimulatedModules(World)) {
    Exp.Method = DefaultMethodRecord();
    Exp.Options = DefaultOptionsRecord();
    Exp.Calibration = DefaultCalibrationTable();
    Exp.ParseAxes();
  }

  // Starts the run and ticks until it stops by itself or `seconds` of run time have passed.
  // Each stored point is handed to `onPoint`. Returns true when the run stopped by itself.
  bool Record(double seconds, const std::function<void(double, double)>& onPoint = {}) {
    if (Control.Run() != CommandOutcome::Done) return false;
    int handed = 0;
    while (Host.AwaitTimer()) {
      Control.Tick();
      for (; handed < Exp.Data.Count(); ++handed) {
        if (onPoint) {
          onPoint(Exp.Data.At(handed).Time.Get(), Exp.Data.At(handed).Capacitance.Get());
        }
      }
      if (Control.IsStopped()) return true;
      if (!Exp.Data.Empty() && Exp.Data.At(Exp.Data.Count() - 1).Time.Get() >= seconds) break;
    }
    Control.Stop();
    return false;
  }

  // The run time (on the points' time base) at this moment: where a stop happened.
  double RunSecondsNow() const {
    return static_cast<double>(Time->Micros()) / 1e6 - Control.StartTime();
  }
  // The membrane's age at run time `seconds` (the timer module counts the world's time).
  double MembraneAgeAt(double seconds) const {
    return seconds + Control.StartTime() -
           (World->OriginMs().value_or(0) + World->Scenario().MembraneAppearsMs.value_or(0)) /
               1000.0;
  }

  std::shared_ptr<TVirtualTime> Time = std::make_shared<TVirtualTime>();
  std::shared_ptr<TSimWorld> World;
  ModuleSet Modules;
  TVirtualClock Clock{Time};
  TQuietRunHost Host{*Time};
  Experiment Exp;
  TRunControl Control{Exp, Modules, Host, Clock};
};

}  // namespace membranetest
