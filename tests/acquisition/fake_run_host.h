// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A main window stand-in that records what run control does to it, with the sampling
// timer emulated on the virtual time. As the window's graph, it is an observer of the
// experiment and notes each point stored as drawn.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acquisition/run_host.h"
#include "experiment/experiment.h"
#include "experiment/experiment_observer.h"
#include "tests/support/fake_modules.h"

// Logs the calls of run control as text in call order and keeps their effect in plain fields, so
// that a test can check both the sequence and the state it left. Stored points arrive through the
// observer side and are kept with the pen and run DC state of that moment. The timer is only a due
// time on the clock of World: StartTimer sets it, and the test moves the clock and calls the tick
// itself. The two During hooks let a test act in the middle of a call.
struct PlottedPoint {
  double Time = 0;
  double Capacitance = 0;
  bool PenWasUp = false;  // the point only moved the pen
  bool HadRunDC = false;
};

class FakeRunHost : public TRunHost, public TExperimentObserver {
 public:
  explicit FakeRunHost(std::shared_ptr<FakeWorld> world) : World(std::move(world)) {}

  void SetStatusText(int id, std::string_view text) override {
    Status[id] = std::string(text);
    Call("Status(" + std::to_string(id) + "," + std::string(text) + ")");
  }
  void SetCaption(std::string_view text) override {
    Caption = text;
    Call("Caption(" + std::string(text) + ")");
  }
  void DrawGraphFrame() override {
    // Clears the range directly, so no Status entries reach the log; ids outside it keep their
    // text.
    for (int id = StatusTime; id <= StatusReadout; ++id) Status[id].clear();
    Call("DrawGraphFrame");
  }
  void TakeRunDC() override {
    RunDCHeld = true;
    Call("TakeRunDC");
  }
  void ReleaseRunDC() override {
    RunDCHeld = false;
    Call("ReleaseRunDC");
  }
  void LiftPen() override {
    PenUp = true;
    Call("LiftPen");
  }
  void PointStored(const Experiment& e, int index) override {
    const TDataPoint& p = e.Data.At(index);
    // The pen state is copied before it is reset: the first point after LiftPen has PenWasUp set,
    // the next one has not.
    Plotted.push_back({p.Time.Get(), p.Capacitance.Get(), PenUp, RunDCHeld});
    PenUp = false;
  }
  void PointsReplaced() override { Call("PointsReplaced"); }
  void StartTimer(int intervalMs) override {
    TimerRunning = true;
    TimerInterval = intervalMs;
    // Widened before the multiplication, so a long interval cannot overflow int. Started at
    // 250'000 us with 100 ms, the timer is due at 350'000.
    NextDueUs = World->Time.Micros() + std::int64_t{intervalMs} * 1000;
    Call("StartTimer(" + std::to_string(intervalMs) + ")");
  }
  void StopTimer() override {
    // NextDueUs keeps its old value; only TimerRunning tells that nothing is due.
    TimerRunning = false;
    Call("StopTimer");
  }
  void Beep() override {
    ++Beeps;
    Call("Beep");
  }
  int ShowMessage(int code) override {
    Messages.push_back(code);
    Call("ShowMessage(" + std::to_string(code) + ")");
    return 1;
  }
  bool QuerySave() override {
    ++QuerySaves;
    Call("QuerySave");
    // Runs before the answer is read, so the hook may still change QuerySaveAnswer.
    if (DuringQuerySave) DuringQuerySave();
    return QuerySaveAnswer;
  }
  void ShowModuleFault(std::string_view text) override {
    Faults.emplace_back(text);
    Call("ShowModuleFault");
  }
  bool PumpWaitEvents() override {
    // Counted before the hook runs, and polls are not logged. With EscapeAfterPolls at 3, polls 1
    // and 2 return false, the third and later ones true.
    ++Polls;
    if (DuringPump) DuringPump();
    return EscapeAfterPolls >= 0 && Polls >= EscapeAfterPolls;
  }

  void Call(std::string text) {
    if (Logging) Calls.push_back(std::move(text));
  }

  std::shared_ptr<FakeWorld> World;
  bool Logging = true;
  std::vector<std::string> Calls;
  std::map<int, std::string> Status;
  std::string Caption;
  bool RunDCHeld = false;
  bool PenUp = true;
  std::vector<PlottedPoint> Plotted;
  bool TimerRunning = false;
  int TimerInterval = 0;
  std::int64_t NextDueUs = 0;
  int Beeps = 0;
  std::vector<int> Messages;
  std::vector<std::string> Faults;
  int QuerySaves = 0;
  bool QuerySaveAnswer = true;
  std::function<void()> DuringQuerySave;
  int Polls = 0;
  int EscapeAfterPolls = -1;  // Escape is seen from this poll on; -1 never
  std::function<void()> DuringPump;
};
