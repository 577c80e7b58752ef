// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Option and range commands: damping, period and vessel capacitance (303..305), the
// electrode configuration (401..403), the switches of the measuring sequence (404..408),
// the slope analysis switch (409) and the automatic zero correction dialog (602).
//
// Each command changes the current method or options in memory only (Config write stores
// them). The dialogs block in their modal loop; the sampling timer keeps running meanwhile.

#include <string_view>

class TMainMenu;
class TRunControl;
class TWindowGraph;
class TWindowPrompts;
struct Experiment;

// The warning of the auto zero command when the period typed is below 0.2 minutes.
inline constexpr std::string_view AutoZeroPeriodWarning =
    "The period of the auto zero correction must be at least 0.2 min. "
    "The period has not been changed.";

class TOptionCommands {
 public:
  // The commands change the experiment's method and options, set the check marks of
  // `menu` and tell run control of a new damping, period or configuration. Everything
  // given must outlive this.
  TOptionCommands(Experiment& experiment, TMainMenu& menu, TWindowGraph& graph,
                  TWindowPrompts& prompts, TRunControl& run)
      : Exp(experiment), Menu(menu), Graph(graph), Prompts(prompts), Run(run) {}

  // 303: the damping dialog; afterwards, OK or not, the averaging time is computed again
  // from the damping and period, and the graph repainted.
  void Damping();
  // 304: the period dialog; afterwards the sampling timer restarts at the period while
  // recording (in other states the next Run or Continue sets it); repaints.
  void Period();
  // 305: the vessel capacitance dialog; no repaint.
  void Vessel();
  // 401..403 (configuration command - 399): the configuration, its check mark, and the
  // converter switched at once unless stopped.
  void Electrodes(int command);
  // 404..408: inverts the switch of that command and sets its check mark.
  void ToggleSwitch(int command);
  // 409: slope analysis on (409) or off (0), with its check mark.
  void SlopeAnalysis();
  // 602: the auto zero dialog. OK takes the check box, then the period in minutes; a
  // period below 0.2 min is refused with a warning and leaves the old one.
  void AutoZero();

 private:
  Experiment& Exp;
  TMainMenu& Menu;
  TWindowGraph& Graph;
  TWindowPrompts& Prompts;
  TRunControl& Run;
};
