// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/calibration_commands.h"

#include <QDialog>

#include "acquisition/run_control.h"
#include "app/help_window.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "calibration/calibration_procedures.h"
#include "calibration/ui/calibration_dialog.h"
#include "drivers/modules.h"
#include "experiment/experiment.h"

void TCalibrationCommands::Calibration() {
  // A failed claim has shown its message.
  if (!Run.ClaimModules()) return;
  {
    // The claim has found all three modules present.
    const CalibrationModules modules{*Modules.Kapmod, *Modules.Voltan, *Modules.Ticklib};
    // Help opens the calibration page of the manual beside the dialog, which stays open.
    const auto help = [] { ShowHelp(HelpCalibrationPage); };
    TCalibrationDialog dialog(Exp.Calibration, modules, Prompts.Seam(), StartDirectory, help,
                              Prompts.Owner());
    // After Yes and a failed write the dialog has reported it and is still accepted: the
    // table is used until the program ends.
    if (Prompts.RunDialog(dialog) == QDialog::Accepted) Exp.Calibration = dialog.Table();
  }
  Run.ReleaseModules();
  Graph.Repaint();
}
