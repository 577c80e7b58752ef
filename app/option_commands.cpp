#include "app/option_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "acquisition/run_timing.h"
#include "app/auto_zero_dialog.h"
#include "app/damping_dialog.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/period_dialog.h"
#include "app/run_commands.h"
#include "app/vessel_dialog.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"
#include "units/number_text.h"

namespace {

constexpr double MinAutoZeroMinutes = 0.2;
constexpr double MillisPerMinute = 60000.0;

// The option flag that a switch command (404..408) inverts.
std::uint8_t* SwitchFlag(OptionsRecord& options, int command) {
  switch (command) {
    case CmWaitForMembrane:
      return &options.WaitForMembrane;
    case CmStopOnBreak:
      return &options.StopOnBreak;
    case CmBeginBeep:
      return &options.BeginBeep;
    case CmEndBeep:
      return &options.EndBeep;
    case CmStopAtMaxTime:
      return &options.StopAtMaxTime;
    default:
      return nullptr;
  }
}

}  // namespace

void TOptionCommands::Damping() {
  MethodRecord& method = Window.State.Method;
  TDampingDialog dialog(method.Damping.Get(), Window.Prompts(), &Window);
  if (Window.Prompts().RunDialog(dialog) == QDialog::Accepted) {
    method.Damping.Set(static_cast<std::int16_t>(dialog.Damping()));
  }
  // Also after Cancel: the averaging time follows the present damping and period.
  Window.RunCommands().Control().UpdateAveragingTime();
  Window.Repaint();
}

void TOptionCommands::Period() {
  MethodRecord& method = Window.State.Method;
  TPeriodDialog dialog(method.Period.Get(), Window.Prompts(), &Window);
  if (Window.Prompts().RunDialog(dialog) == QDialog::Accepted) method.Period.Set(dialog.Period());
  Window.RunCommands().Control().RestartSamplingTimer();
  Window.Repaint();
}

void TOptionCommands::Vessel() {
  OptionsRecord& options = Window.State.Options;
  TVesselDialog dialog(options.VesselCapacitance.Get(), &Window);
  if (Window.Prompts().RunDialog(dialog) == QDialog::Accepted && dialog.Capacitance()) {
    options.VesselCapacitance.Set(*dialog.Capacitance());
  }
}

void TOptionCommands::Electrodes(int command) {
  const int n = command - ElectrodeCommand(0);
  if (n < 2 || n > 4) return;
  Window.State.Options.Electrodes = static_cast<std::uint8_t>(n);
  for (int k = 2; k <= 4; ++k) Window.Menu().SetChecked(ElectrodeCommand(k), k == n);
  Window.RunCommands().Control().SwitchElectrodes();
}

void TOptionCommands::ToggleSwitch(int command) {
  std::uint8_t* flag = SwitchFlag(Window.State.Options, command);
  if (!flag) return;
  // Any non-zero value reads as on.
  *flag = IsOn(*flag) ? 0 : 1;
  Window.Menu().SetChecked(command, IsOn(*flag));
}

void TOptionCommands::SlopeAnalysis() {
  LeInt16& slope = Window.State.Options.SlopeAnalysis;
  const bool on = slope.Get() != SlopeAnalysisOn;
  slope.Set(on ? SlopeAnalysisOn : std::int16_t{0});
  Window.Menu().SetChecked(CmSlopeAnalysis, on);
}

void TOptionCommands::AutoZero() {
  OptionsRecord& options = Window.State.Options;
  TAutoZeroDialog dialog(IsOn(options.AutoZero), options.AutoZeroPeriod.Get(), &Window);
  if (Window.Prompts().RunDialog(dialog) != QDialog::Accepted) return;
  // The check box counts even when the period is refused.
  options.AutoZero = dialog.Enabled() ? 1 : 0;
  const double minutes = ReadRealText(dialog.PeriodText()).value_or(0.0);
  if (!(minutes >= MinAutoZeroMinutes)) {
    Window.Prompts().AskMessage(
        &Window, MessageBoxRequest{"Auto zero correction", std::string(AutoZeroPeriodWarning),
                                   MessageIcon::Exclamation, MessageButtons::Ok});
    return;
  }
  // Periods beyond the 32-bit milliseconds (about 24 days) are kept as the longest one.
  options.AutoZeroPeriod.Set(RoundToInt32(minutes * MillisPerMinute));
  Window.Repaint();
}
