#pragma once
// Run control and the sampling tick: Run, Pause, Stop and Continue (201..204, also the
// buttons and the keys R, P, S, Esc, C) and every message of the window timer. The state
// machine itself is TRunControl (acquisition/); this group owns it and gives it the
// window's side, TRunHost.

#include <memory>

#include "acquisition/run_control.h"
#include "acquisition/run_host.h"

class TMainWindow;

class TRunCommands : public TRunHost {
 public:
  // Binds run control to the window's state, modules and clock; nothing runs yet.
  explicit TRunCommands(TMainWindow& window);
  ~TRunCommands() override;

  void Run();       // 201; blocks in the save question and the wait for a membrane
  void Pause();     // 202
  void Stop();      // 203; also run by New, Open and closing the window. Idempotent.
  void Continue();  // 204; blocks in the wait for a membrane
  void Tick();      // a message of the window timer (id 0); blocks for the averaging time

  TRunControl& Control() { return *RunControl; }
  const TRunControl& Control() const { return *RunControl; }

  // TRunHost: the effects of run control on the window.
  void SetStatusText(int id, std::string_view text) override;
  void SetCaption(std::string_view text) override;
  void DrawGraphFrame() override;
  void TakeRunDC() override;
  void ReleaseRunDC() override;
  void LiftPen() override;
  void PlotPoint(double timeSeconds, double capacitancePicofarads) override;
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

  TMainWindow& Window;
  std::unique_ptr<TRunControl> RunControl;
};
