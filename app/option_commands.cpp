// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/option_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "acquisition/run_control.h"
#include "acquisition/run_timing.h"
#include "acquisition/ui/auto_zero_dialog.h"
#include "acquisition/ui/damping_dialog.h"
#include "acquisition/ui/period_dialog.h"
#include "acquisition/ui/vessel_dialog.h"
#include "app/main_menu.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"
#include "units/number_text.h"

namespace {

// The limit itself is accepted: 0.2 minutes times 60000 is stored as 12000 ms.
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
    // A command that is no switch has no flag; ToggleSwitch then returns without touching an
    // option or a check mark.
    default:
      return nullptr;
  }
}

}  // namespace

// The dialog starts from the stored damping, and the method is written only when it is accepted.
// The new value has to be in the method before the averaging time is computed from it.
void TOptionCommands::Damping() {
  MethodRecord& method = Exp.Method;
  TDampingDialog dialog(method.Damping.Get(), Prompts.Seam(), Prompts.Owner());
  if (Prompts.RunDialog(dialog) == QDialog::Accepted) {
    method.Damping.Set(static_cast<std::int16_t>(dialog.Damping()));
  }
  // Also after Cancel: the averaging time follows the present damping and period.
  Run.UpdateAveragingTime();
  Graph.Repaint();
}

void TOptionCommands::Period() {
  MethodRecord& method = Exp.Method;
  TPeriodDialog dialog(method.Period.Get(), Prompts.Seam(), Prompts.Owner());
  if (Prompts.RunDialog(dialog) == QDialog::Accepted) {
    method.Period.Set(dialog.Period());
  }
  // Runs after Cancel too, so the timer is restarted even when the period is unchanged.
  Run.RestartSamplingTimer();
  Graph.Repaint();
}

void TOptionCommands::Vessel() {
  OptionsRecord& options = Exp.Options;
  TVesselDialog dialog(options.VesselCapacitance.Get(), Prompts.Owner());
  // An accepted dialog may still carry no capacitance; the old one is then kept, and the empty
  // optional is never dereferenced.
  if (Prompts.RunDialog(dialog) == QDialog::Accepted && dialog.Capacitance()) {
    options.VesselCapacitance.Set(*dialog.Capacitance());
  }
}

void TOptionCommands::Electrodes(int command) {
  // The configuration number is the command's distance from 399: 401 gives 2 and 403 gives 4.
  // Anything outside 2..4 is ignored before the options or the menu change.
  const int n = command - ElectrodeCommand(0);
  if (n < 2 || n > 4) return;
  Exp.Options.Electrodes = static_cast<std::uint8_t>(n);
  // The three items act as a radio group: each is set on every call, so exactly the chosen one
  // ends up checked.
  for (int k = 2; k <= 4; ++k) Menu.SetChecked(ElectrodeCommand(k), k == n);
  Run.SwitchElectrodes();
}

void TOptionCommands::ToggleSwitch(int command) {
  std::uint8_t* flag = SwitchFlag(Exp.Options, command);
  if (!flag) return;
  // Any non-zero value reads as on.
  *flag = IsOn(*flag) ? 0 : 1;
  Menu.SetChecked(command, IsOn(*flag));
}

void TOptionCommands::SlopeAnalysis() {
  LeInt16& slope = Exp.Options.SlopeAnalysis;
  // Only the exact value SlopeAnalysisOn counts as on, unlike the byte switches, so any other
  // stored value is turned on by this command.
  const bool on = slope.Get() != SlopeAnalysisOn;
  slope.Set(on ? SlopeAnalysisOn : std::int16_t{0});
  Menu.SetChecked(CmSlopeAnalysis, on);
}

void TOptionCommands::AutoZero() {
  OptionsRecord& options = Exp.Options;
  TAutoZeroDialog dialog(IsOn(options.AutoZero), options.AutoZeroPeriod.Get(), Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  // The check box counts even when the period is refused.
  options.AutoZero = dialog.Enabled() ? 1 : 0;
  // Text that is not a number becomes 0 and is refused like a period that is too short. The
  // negated comparison also refuses a NaN, which a plain "less than" would let through. A typed
  // 0.5 passes and is stored as 30000 ms.
  const double minutes = ReadRealText(dialog.PeriodText()).value_or(0.0);
  if (!(minutes >= MinAutoZeroMinutes)) {
    Prompts.AskMessage(MessageBoxRequest{"Auto zero correction", std::string(AutoZeroPeriodWarning),
                                         MessageIcon::Exclamation, MessageButtons::Ok});
    return;
  }
  // Periods beyond the 32-bit milliseconds (about 24 days) are kept as the longest one.
  options.AutoZeroPeriod.Set(RoundToInt32(minutes * MillisPerMinute));
  Graph.Repaint();
}
