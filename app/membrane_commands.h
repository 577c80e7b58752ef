#pragma once
// The membrane of the experiment: the command "Membrane..." (604, appended to the Setup
// menu) and the parameters it edits, kept with the experiment. The parameters in use are
// the experiment's own when it was opened with its membrane file, else the ones the user
// entered last: those are kept per user (membrane/membrane_defaults.h, in the user's
// configuration directory) and are what a new experiment (New, a new run, a recording
// recovered) starts with. An observer of the experiment (the last of the window's list),
// which hears the points replaced.
//
// On the window's thread; the command blocks while its dialog is open and while the
// defaults file is written.

#include <filesystem>

#include "experiment/experiment_observer.h"
#include "membrane/membrane_file.h"
#include "membrane/membrane_marks.h"
#include "membrane/membrane_parameters.h"

class TMainMenu;
class TWindowPrompts;

class TMembraneCommands : public TExperimentObserver {
 public:
  // The dialog runs over `prompts`' owner; the defaults live in `configDirectory` (empty:
  // none are kept, the program's defaults always start). The item is appended to `menu`.
  // Everything given must outlive this.
  TMembraneCommands(TWindowPrompts& prompts, TMainMenu& menu,
                    std::filesystem::path configDirectory);

  // 604: the dialog on the parameters in use; OK makes its values the experiment's and the
  // user's defaults.
  void Membrane();

  // What the experiment's membrane file is saved with.
  const MembraneParameters& Parameters() const { return InUse; }
  const DismissedKinds& Dismissed() const { return DismissedMarks; }
  // An experiment opened: the contents of its membrane file, when it had one.
  void Adopt(const MembraneFileContents& contents);

  // The points and marks replaced: without points (New, a new run) the user's defaults
  // again, and no automatic mark dismissed.
  void DataReplaced(const Experiment& experiment) override;

 private:
  TWindowPrompts& Prompts;
  const std::filesystem::path DefaultsFile;  // empty: none
  MembraneParameters Defaults;
  MembraneParameters InUse;
  DismissedKinds DismissedMarks;
};
