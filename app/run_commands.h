// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Run control and the sampling tick: Run, Pause, Stop and Continue (201..204, also the
// buttons and the keys R, P, S, Esc, C) and every message of the window timer. The state
// machine itself is TRunControl (acquisition/); this group owns it and the window timer,
// and gives run control the window's side, TRunHost.

#include <memory>

#include "acquisition/run_control.h"
#include "acquisition/run_host.h"

class QTimer;
class QWidget;
class TCorrectionUndo;
class TSaveQuestion;
class TWindowGraph;
class TWindowPrompts;
class TWindowTexts;

class TRunCommands : public TRunHost {
 public:
  // Binds run control to the experiment, the modules and the clock; `window` is the main
  // window, whose input waits while a run waits for a membrane; a new run clears
  // `corrections`. Nothing runs yet. Everything given must outlive this.
  TRunCommands(Experiment& experiment, ModuleSet& modules, TClock& clock, TWindowGraph& graph,
               TWindowTexts& texts, TWindowPrompts& prompts, TSaveQuestion& saveQuestion,
               TCorrectionUndo& corrections, QWidget& window);
  ~TRunCommands() override;

  void Run();       // 201; blocks in the save question and the wait for a membrane
  void Pause();     // 202
  void Stop();      // 203; also run by New, Open and closing the window. Idempotent.
  void Continue();  // 204; blocks in the wait for a membrane
  void Tick();      // a message of the window timer (id 0); blocks for the averaging time

  // The state machine, for the groups whose commands depend on or change the run.
  TRunControl& Control() { return *RunControl; }
  const TRunControl& Control() const { return *RunControl; }
  // The window timer (id 0): its timeouts run Tick.
  QTimer& Timer() { return *WindowTimer; }
  // How often the window timer has been started or restarted: tests that drive it on
  // virtual time learn from it when its phase began again.
  int TimerStarts() const { return TimerStartCount; }

  // TRunHost: the effects of run control on the window.
  void SetStatusText(int id, std::string_view text) override;
  void SetCaption(std::string_view text) override;
  void DrawGraphFrame() override;
  void TakeRunDC() override;
  void ReleaseRunDC() override;
  void LiftPen() override;
  void PointsReplaced() override;
  void StartTimer(int intervalMs) override;
  void StopTimer() override;
  void Beep() override;
  int ShowMessage(int code) override;
  bool QuerySave() override;
  void ShowModuleFault(std::string_view text) override;
  bool PumpWaitEvents() override;

 private:
  // Run and Continue: Escape that ended the wait for a membrane is also the Stop key, so
  // Stop follows.
  void Recording(CommandOutcome (TRunControl::*command)());

  TWindowGraph& Graph;
  TWindowTexts& Texts;
  TWindowPrompts& Prompts;
  TSaveQuestion& SaveQuestion;
  TCorrectionUndo& Corrections;
  QWidget& Window;
  std::unique_ptr<QTimer> WindowTimer;
  int TimerStartCount = 0;
  std::unique_ptr<TRunControl> RunControl;
};
