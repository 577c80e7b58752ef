#include "app/membrane_commands.h"

#include "app/main_menu.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "membrane/membrane_defaults.h"
#include "membrane/ui/membrane_dialog.h"
#include "resources/command_ids.h"
#include "resources/menu_resource.h"
#include "ui/ansi_text.h"

TMembraneCommands::TMembraneCommands(TWindowPrompts& prompts, TMainMenu& menu,
                                     std::filesystem::path configDirectory)
    : Prompts(prompts),
      DefaultsFile(configDirectory.empty() ? std::filesystem::path()
                                           : MembraneDefaultsFileIn(configDirectory)) {
  menu.Append(CmCalibration, MembraneItem);
  if (!DefaultsFile.empty()) {
    if (const std::optional<MembraneParameters> kept = ReadMembraneDefaults(DefaultsFile)) {
      Defaults = *kept;
    }
  }
  InUse = Defaults;
}

void TMembraneCommands::Membrane() {
  TMembraneDialog dialog(InUse, Prompts.Seam(), Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  InUse = dialog.Parameters();
  if (InUse == Defaults) return;
  Defaults = InUse;
  if (DefaultsFile.empty()) return;
  // The values are in use whether or not they could be kept for the next start.
  if (const FileResult written = WriteMembraneDefaults(DefaultsFile, Defaults); !written) {
    Prompts.ShowText(AnsiOf(written.Message()));
  }
}

void TMembraneCommands::Adopt(const MembraneFileContents& contents) {
  InUse = contents.Parameters;
  DismissedMarks = contents.Dismissed;
}

void TMembraneCommands::DataReplaced(const Experiment& experiment) {
  if (!experiment.Data.Empty()) return;
  InUse = Defaults;
  DismissedMarks = {};
}
