// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/measure_commands.h"

#include <QDialog>

#include "acquisition/measurement_description.h"
#include "acquisition/measuring_parameters.h"
#include "acquisition/run_control.h"
#include "acquisition/ui/description_dialog.h"
#include "acquisition/ui/measuring_parameters_dialog.h"
#include "app/main_menu.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "drivers/modules.h"
#include "experiment/experiment.h"

void TMeasureCommands::Measurement() {
  TMeasuringParametersDialog dialog(ShowParameters(Exp.Method, Exp.Options), Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;

  // Taken only now: the ticks went on while the dialog was open, and one of them may have
  // ended the run.
  const ParameterResult result =
      ApplyParameters(dialog.Texts(), {Exp.Method, Exp.Options, Exp.TimeAxis, Exp.CapacitanceAxis},
                      Run.RunState(), Modules.Kapmod.get());
  Exp.Method = result.State.Method;
  Exp.Options = result.State.Options;
  Exp.TimeAxis = result.State.TimeAxis;
  Exp.CapacitanceAxis = result.State.CapacitanceAxis;
  for (const MenuCheck& check : result.MenuChecks) Menu.SetChecked(check.Command, check.Checked);
  if (result.AveragingTimeMs) Run.SetAveragingTime(*result.AveragingTimeMs);
  if (result.RestartTimerMs) Run.RestartSamplingTimer();

  // The boxes come after everything valid is in force: the ticks go on while they are open
  // (the journal takes the new method before the first point recorded meanwhile).
  for (const int code : result.Messages) Prompts.ShowMessage(code);
  Graph.Repaint();
}

void TMeasureCommands::Description() {
  TDescriptionDialog dialog(ShowDescription(Exp.Method), Prompts.Owner());
  if (Prompts.RunDialog(dialog) == QDialog::Accepted) ApplyDescription(dialog.Texts(), Exp.Method);
  Graph.Repaint();
}
