// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The membrane of the experiment: the command "Membrane..." (604, appended to the Setup
// menu) and the parameters it edits, kept with the experiment. The parameters in use are
// the experiment's own when it was opened with its membrane file, else the ones the user
// entered last: those are kept per user (membrane/membrane_defaults.h, in the user's
// configuration directory) and are what a new experiment (New, a new run, a recording
// recovered) starts with. An observer of the experiment (the last of the window's list),
// which hears the points replaced and each point stored.
//
// While a run records or is paused and the aperture is known, a label on the tool strip
// (after the "Simulated modules" label, in the strip's free part) shows the latest point's
// specific capacitance and hydrophobic thickness over the aperture's area; its text and
// tooltip say that the area is the aperture's, an upper bound of the bilayer's.
//
// The analysis runs on the experiment's points (TMembraneTracker): point by point while a
// run records, on the whole curve when the points are replaced (Open, a recording
// recovered) or the detection settings change, and with the stop on a break. Its events are
// automatic event marks in the experiment's marks (ApplyAutomaticMarks), one of each kind,
// the user's marks untouched; with the aperture unknown only the stop on a break is marked. The
// marks are brought up to date after the command or tick that changed the points, not while the
// experiment tells its observers.
//
// On the window's thread; the command blocks while its dialog is open and while the
// defaults file is written.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "experiment/experiment.h"
#include "experiment/experiment_observer.h"
#include "membrane/membrane_file.h"
#include "membrane/membrane_marks.h"
#include "membrane/membrane_parameters.h"
#include "membrane/membrane_tracker.h"
#include "records/event_mark.h"

class QLabel;
class QWidget;
class TMainMenu;
class TRunControl;
class TWindowPrompts;

// The label's text for a point of `picofarads` with `parameters` ("0.45 \xB5F/cm\xB2,
// 4.1 nm over the aperture"), empty when the aperture is unknown or the capacitance not
// positive.
std::string MembraneFiguresText(double picofarads, const MembraneParameters& parameters);

// Brings the automatic marks of `experiment` to `found` (AutomaticMarks) as
// MergeAutomaticMarks does, through the experiment's own functions, so that its observers
// hear each change and it counts as `change`. The user's marks are never touched. Returns
// whether a mark changed.
bool ApplyAutomaticMarks(Experiment& experiment, std::span<const EventMark> found,
                         const DismissedKinds& dismissed,
                         Experiment::MarkChange change = Experiment::MarkChange::Unsaved);

class TMembraneCommands : public TExperimentObserver {
 public:
  // The dialog runs over `prompts`' owner; the defaults live in `configDirectory` (empty:
  // none are kept, the program's defaults always start). The item is appended to `menu`.
  // Everything given must outlive this.
  // The label is a child of `client`, placed after `simulationLabel` (a child of it too);
  // `run` tells whether a run records.
  TMembraneCommands(TWindowPrompts& prompts, TMainMenu& menu, const TRunControl& run,
                    QWidget& client, const QLabel& simulationLabel,
                    std::filesystem::path configDirectory);

  // 604: the dialog on the parameters in use; OK makes its values the experiment's and the
  // user's defaults.
  void Membrane();

  // What the experiment's membrane file is saved with.
  const MembraneParameters& Parameters() const { return InUse; }
  const DismissedKinds& Dismissed() const { return DismissedMarks; }
  // Whether the experiment has anything of its own for a membrane file: parameters other
  // than the program's defaults, an automatic mark dismissed, or an automatic mark among
  // `marks` (the experiment's). An experiment saved without is saved without a membrane
  // file (as one without marks has no marks file).
  bool HasSomethingToKeep(std::span<const EventMark> marks) const;
  // An experiment opened: the contents of its membrane file, when it had one (its marks
  // are among the experiment's already). A rupture it kept after the last point (the stop
  // on a break) stays found.
  void Adopt(const MembraneFileContents& contents);

  // The points and marks replaced: without points (New, a new run) the user's defaults
  // again, and no automatic mark dismissed.
  void DataReplaced(const Experiment& experiment) override;
  void PointStored(const Experiment& experiment, int index) override;
  void RecordingBegun(const Experiment& experiment, bool continued) override;
  void PointChanged(const Experiment& experiment, int index) override;

  // Brings the automatic marks up to date and shows or hides the figures for the run state
  // and the points of `experiment` now: the window calls it after every command and every
  // tick (a run that stops hides them; a run stopped on a break gets its rupture).
  void Refresh(Experiment& experiment);
  // The analysis of the points so far.
  MembraneAnalysis Analysis() const { return Tracker.Analysis(); }
  const QLabel& Figures() const { return *FiguresLabel; }

 private:
  TWindowPrompts& Prompts;
  const TRunControl& Run;
  QLabel* FiguresLabel;                      // owned by the client area
  const std::filesystem::path DefaultsFile;  // empty: none
  MembraneParameters Defaults;
  MembraneParameters InUse;
  DismissedKinds DismissedMarks;

  void ShowFigures(const Experiment& experiment);
  void SettleMarks(Experiment& experiment);

  TMembraneTracker Tracker;
  // The points were replaced: the whole curve is analysed again at the next Refresh.
  bool Reanalyse = false;
  // The analysis found something new since the marks were last brought up to date.
  bool MarksDue = false;
  // How the marks of that analysis count: derived from the points of a file or a journal,
  // or a change (the settings changed, a point corrected).
  Experiment::MarkChange ReanalyseCounts = Experiment::MarkChange::Derived;
  // The run's stop on a break (seconds), once noted; a kept rupture after the last point.
  std::optional<double> BreakStop;
};
