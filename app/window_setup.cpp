// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// TMainWindow: reading the start-up files and window setup.

#include "app/file_commands.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "calibration/calibration_file.h"
#include "files/settings_file.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"

namespace {

std::string UnusedFileText(std::string_view what, const std::filesystem::path& file,
                           std::string_view problem, std::string_view instead) {
  std::string text = "The " + std::string(what) + " \"" + file.string() + "\" was not used";
  if (!problem.empty()) text += ": " + std::string(problem);
  return text + ". " + std::string(instead);
}

std::string ReplacedValuesText(const std::filesystem::path& file, const SettingsReadResult& r) {
  return "Values out of range in the settings file \"" + file.string() +
         "\" were replaced by their defaults: " + ReplacedFieldsText(r.Config, r.Replaced) + ".";
}

}  // namespace

void TMainWindow::ReadStartupFiles() {
  const std::filesystem::path& dir = StartDirectory;
  const SettingsReadResult settings = ReadSettings(dir);
  Config = settings.Config;
  Exp.Method = settings.Method;
  Exp.Options = settings.Options;
  if (settings.Result == SettingsReadResult::Outcome::Unusable) {
    Prompts->ShowText(UnusedFileText("settings file", dir / SettingsFileName, settings.Problem,
                                     "The default settings are used."));
  }
  if (!settings.Replaced.empty()) {
    Prompts->ShowText(ReplacedValuesText(dir / SettingsFileName, settings));
  }

  const CalibrationReadResult calibration = ReadCalibration(dir);
  Exp.Calibration = calibration.Table;
  if (calibration.Result == CalibrationReadResult::Outcome::Unusable) {
    Prompts->ShowText(UnusedFileText("calibration file", dir / CalibrationFileName,
                                     calibration.Problem, "The neutral calibration is used."));
  }

  // Whether the texts parse does not matter here: an axis whose texts do not keeps the
  // default method's range, which a new experiment has, so the graph has a width to divide
  // by.
  Exp.ParseAxes();
}

void TMainWindow::SetupWindow() {
  // Run control starts stopped, with the modules not claimed.
  Exp.Untitled = true;

  Graph->RemakeDataPen();

  // Offer only the electrode configurations the converter has.
  if (TKapmod* kapmod = Modules.Kapmod.get()) {
    for (std::uint8_t n = 2; n <= 4; ++n) {
      if (!kapmod->KapmodHasElectrodes(n)) MainMenu->Delete(ElectrodeCommand(n));
    }
  }

  const OptionsRecord& o = Exp.Options;
  // A stored configuration other than 2..4 marks no item (399 + n would be another one).
  if (o.Electrodes >= 2 && o.Electrodes <= 4) {
    MainMenu->SetChecked(ElectrodeCommand(o.Electrodes), true);
  }
  MainMenu->SetChecked(CmWaitForMembrane, IsOn(o.WaitForMembrane));
  MainMenu->SetChecked(CmStopOnBreak, IsOn(o.StopOnBreak));
  MainMenu->SetChecked(CmBeginBeep, IsOn(o.BeginBeep));
  MainMenu->SetChecked(CmEndBeep, IsOn(o.EndBeep));
  MainMenu->SetChecked(CmStopAtMaxTime, IsOn(o.StopAtMaxTime));
  MainMenu->SetChecked(CmSlopeAnalysis, o.SlopeAnalysis.Get() == SlopeAnalysisOn);

  Graph->View().Picking = PickState{};

  FileGroup->SetupMethodsMenu();
}
