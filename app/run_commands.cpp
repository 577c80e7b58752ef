#include "app/run_commands.h"

#include "app/main_window.h"
#include "app/wait_pump.h"
#include "resources/message_table.h"

TRunCommands::TRunCommands(TMainWindow& window) : Window(window) {
  RunControl = std::make_unique<TRunControl>(Window.State, Window.Modules(), *this, Window.Clock());
}

TRunCommands::~TRunCommands() = default;

void TRunCommands::Recording(CommandOutcome (TRunControl::*command)()) {
  const CommandOutcome outcome = (*RunControl.*command)();
  if (outcome == CommandOutcome::EscapeDuringWait) RunControl->Stop();
}

void TRunCommands::Run() { Recording(&TRunControl::Run); }

void TRunCommands::Pause() { RunControl->Pause(); }

void TRunCommands::Stop() { RunControl->Stop(); }

void TRunCommands::Continue() { Recording(&TRunControl::Continue); }

void TRunCommands::Tick() { RunControl->Tick(); }

void TRunCommands::SetStatusText(int id, std::string_view text) { Window.SetStatusText(id, text); }

void TRunCommands::SetCaption(std::string_view text) { Window.SetCaption(text); }

void TRunCommands::DrawGraphFrame() { Window.DrawGraphFrame(); }

void TRunCommands::TakeRunDC() { Window.TakeRunDC(); }

void TRunCommands::ReleaseRunDC() { Window.ReleaseRunDC(); }

void TRunCommands::LiftPen() { Window.State.Graph.PenUp = true; }

void TRunCommands::PlotPoint(double timeSeconds, double capacitancePicofarads) {
  if (Canvas* dc = Window.RunDC()) Window.PlotPoint(*dc, timeSeconds, capacitancePicofarads);
}

void TRunCommands::StartTimer(int intervalMs) { Window.StartWindowTimer(intervalMs); }

void TRunCommands::StopTimer() { Window.KillWindowTimer(); }

void TRunCommands::Beep() { Window.Prompts().Beep(); }

int TRunCommands::ShowMessage(int code) { return static_cast<int>(Window.ShowMessage(code)); }

bool TRunCommands::QuerySave() { return Window.QuerySave(); }

void TRunCommands::ShowModuleFault(std::string_view text) {
  Window.Prompts().AskMessage(
      &Window, MessageBoxRequest{MessageCaption, std::string(text), MessageIcon::Exclamation,
                                 MessageButtons::Ok});
}

bool TRunCommands::PumpWaitEvents() {
  // The guard is open only for this look at the queue: a question asked before, after or
  // from inside the wait gets its input. The wait ends as soon as Escape is seen, so the
  // key need not be remembered from one look to the next.
  TWaitPump pump(&Window, Window.WindowTimerObject());
  return pump.Pump();
}
