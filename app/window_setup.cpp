// TMainWindow: reading the start-up files, window setup and the Methods menu.

#include "app/main_menu.h"
#include "app/main_window.h"
#include "calibration/calibration_file.h"
#include "files/method_slots.h"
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
  // The axes start from the default texts, so that stored texts that do not parse still
  // leave a usable range (the graph divides by its width).
  const MethodRecord defaults = DefaultMethodRecord();
  ParseTimeText(State.TimeAxis, defaults.TimeTexts);
  ParseCapacitanceText(State.CapacitanceAxis, defaults.CapTexts);

  const std::filesystem::path& dir = State.StartDirectory;
  const SettingsReadResult settings = ReadSettings(dir);
  State.Config = settings.Config;
  State.Method = settings.Method;
  State.Options = settings.Options;
  if (settings.Result == SettingsReadResult::Outcome::Unusable) {
    PromptsRef.AskMessage(
        this, MessageBoxRequest{MessageCaption,
                                UnusedFileText("settings file", dir / SettingsFileName,
                                               settings.Problem, "The default settings are used."),
                                MessageIcon::Exclamation, MessageButtons::Ok});
  }
  if (!settings.Replaced.empty()) {
    PromptsRef.AskMessage(
        this,
        MessageBoxRequest{MessageCaption, ReplacedValuesText(dir / SettingsFileName, settings),
                          MessageIcon::Exclamation, MessageButtons::Ok});
  }

  const CalibrationReadResult calibration = ReadCalibration(dir);
  State.Calibration = calibration.Table;
  if (calibration.Result == CalibrationReadResult::Outcome::Unusable) {
    PromptsRef.AskMessage(
        this,
        MessageBoxRequest{MessageCaption,
                          UnusedFileText("calibration file", dir / CalibrationFileName,
                                         calibration.Problem, "The neutral calibration is used."),
                          MessageIcon::Exclamation, MessageButtons::Ok});
  }

  // Whether the texts parse does not matter here: a text that does not keeps the range.
  ParseTimeText(State.TimeAxis, State.Method.TimeTexts);
  ParseCapacitanceText(State.CapacitanceAxis, State.Method.CapTexts);
}

void TMainWindow::SetupWindow() {
  // Run control starts stopped, with the modules not claimed.
  State.DataModified = false;
  State.Untitled = true;
  State.ExperimentFilterIndex = 1;
  State.SaveAsFilterIndex = 1;

  State.DataPen = TDataPen::FromOptions(State.Options);

  // Offer only the electrode configurations the converter has.
  if (TKapmod* kapmod = ModulesRef.Kapmod.get()) {
    for (std::uint8_t n = 2; n <= 4; ++n) {
      if (!kapmod->KapmodHasElectrodes(n)) MainMenu->Delete(ElectrodeCommand(n));
    }
  }

  const OptionsRecord& o = State.Options;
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

  State.Graph.Picking = PickState{};

  // One entry per further method, each above the one of the next newer slot.
  for (int i = 1; i <= State.Config.MethodCount && i < MaxMethods; ++i) {
    MainMenu->InsertBefore(CmMethodLast - i + 1, CmMethodLast - i, " ");
  }
  SelectMethod();
}

void TMainWindow::SelectMethod() {
  ConfigRecord& config = State.Config;
  // The reader refuses such records; the bounds are kept here too because every slot
  // index below addresses the record's arrays.
  if (config.MethodCount > MaxMethods - 1) config.MethodCount = MaxMethods - 1;
  if (config.MethodIndex > config.MethodCount) config.MethodIndex = config.MethodCount;

  for (int k = 0; k <= config.MethodCount; ++k) {
    MainMenu->SetText(CmMethodLast - k, MethodMenuLabel(config, k));
    MainMenu->SetChecked(CmMethodLast - k, false);
  }
  MainMenu->SetChecked(CmMethodLast - config.MethodIndex, true);
  State.Method = config.StoredMethods[config.MethodIndex];
  ParseTimeText(State.TimeAxis, State.Method.TimeTexts);
  ParseCapacitanceText(State.CapacitanceAxis, State.Method.CapTexts);
  Repaint();
}
