// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The experiment, fake modules, fake host and run control of one test, built fresh for
// each test from the program's defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/run_control.h"
#include "fake_run_host.h"
#include "tests/support/fake_modules.h"

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() {
    auto kapmod = std::make_unique<TFakeKapmod>(Fakes);
    auto voltan = std::make_unique<TFakeVoltan>(Fakes);
    auto ticklib = std::make_unique<TFakeTicklib>(Fakes);
    Kapmod = kapmod.get();
    Voltan = voltan.get();
    Ticklib = ticklib.get();
    Modules.Kapmod = std::move(kapmod);
    Modules.Voltan = std::move(voltan);
    Modules.Ticklib = std::move(ticklib);
    Modules.Origin = "test fakes";
    Exp.Method = DefaultMethodRecord();
    Exp.Options = DefaultOptionsRecord();
    Exp.Calibration = DefaultCalibrationTable();
    Exp.ParseAxes();
    Exp.Observers.push_back(&Host);
  }

  // Forget the calls made so far.
  void ClearLogs() {
    Fakes->Log.clear();
    Host.Calls.clear();
  }

  // One message of the sampling timer: the virtual time moves to the timer's next expiry
  // (expiries that fell due during a long tick are merged), then the tick runs. False when
  // no timer is running.
  bool FireTimer() {
    if (!Host.TimerRunning) return false;
    const std::int64_t interval = std::int64_t{Host.TimerInterval} * 1000;
    while (Host.NextDueUs < Fakes->Time.Micros()) Host.NextDueUs += interval;
    Fakes->MoveTo(Host.NextDueUs);
    Host.NextDueUs += interval;
    Control.Tick();
    return true;
  }

  // Fires the timer until the run stops or `limit` ticks have run; returns the ticks.
  int RunUntilStopped(int limit) {
    int ticks = 0;
    while (ticks < limit && FireTimer()) ++ticks;
    return ticks;
  }

  // A tick at a given timer-module reading (milliseconds), without the timer.
  void TickAtTimer(std::int32_t timerMs) {
    Fakes->MoveTo((std::int64_t{timerMs} - Ticklib->BaseMs) * 1000);
    Control.Tick();
  }

  int CountCalls(const std::string& call) const {
    int n = 0;
    for (const auto& c : Fakes->Log) n += c == call;
    return n;
  }

  std::shared_ptr<FakeWorld> Fakes = std::make_shared<FakeWorld>();
  TFakeClock Clock{Fakes};
  TFakeKapmod* Kapmod = nullptr;
  TFakeVoltan* Voltan = nullptr;
  TFakeTicklib* Ticklib = nullptr;
  ModuleSet Modules;
  FakeRunHost Host{Fakes};

  Experiment Exp;
  TRunControl Control{Exp, Modules, Host, Clock};
};

// Names for parameterised tests.
inline const char* StateName(RunStateCode s) {
  switch (s) {
    case RunStateCode::Recording:
      return "Recording";
    case RunStateCode::Paused:
      return "Paused";
    case RunStateCode::Stopped:
      return "Stopped";
    case RunStateCode::Monitoring:
      return "Monitoring";
  }
  return "?";
}
