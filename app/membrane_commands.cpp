// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/membrane_commands.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "acquisition/run_control.h"
#include "app/main_menu.h"
#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "membrane/membrane_defaults.h"
#include "membrane/membrane_formulas.h"
#include "membrane/ui/membrane_dialog.h"
#include "resources/command_ids.h"
#include "resources/control_layout.h"
#include "resources/menu_resource.h"
#include "ui/ansi_text.h"
#include "units/number_text.h"

namespace {

// Clear of the "Simulated modules" label before it, inside the tool strip.
constexpr int FiguresGap = 16;
// Left edge of the figures when the "Simulated modules" label does not show; otherwise the
// constructor places them after that label.
constexpr int FiguresX = 548;
constexpr int FiguresMargin = 2;
constexpr int FiguresWidth = 330;

const char* const FiguresToolTip =
    "Specific capacitance and hydrophobic thickness over the aperture's area: the bilayer "
    "spans less than the aperture (the annulus is part of it), so the area is an upper "
    "bound, the specific capacitance a lower bound and the thickness an upper bound.";

}  // namespace

// Gives an empty string when the aperture has no area or either formula yields no value.
// ShowFigures takes the empty string as the sign to hide the label.
std::string MembraneFiguresText(double picofarads, const MembraneParameters& parameters) {
  const std::optional<double> area = parameters.Aperture.AreaMm2();
  if (!area) return {};
  const std::optional<double> specific = SpecificCapacitance(picofarads, *area);
  const std::optional<double> thickness =
      HydrophobicThickness(picofarads, *area, parameters.Permittivity);
  if (!specific || !thickness) return {};
  // The text is 8-bit, so the micro sign and the superscript two are single bytes. The literal is
  // split after \xB5 because F is a hexadecimal digit and would otherwise be read as part of the
  // escape.
  return FormatFixed(*specific, 2) +
         " \xB5"
         "F/cm\xB2, " +
         FormatFixed(*thickness, 1) + " nm over the aperture";
}

// Merges `found` into a copy of the marks, then brings the experiment to that result one kind at a
// time through its own mark functions, passing `change` to each. Returns false, with the
// experiment untouched, when the merge reports nothing to do.
bool ApplyAutomaticMarks(Experiment& experiment, std::span<const EventMark> found,
                         const DismissedKinds& dismissed, Experiment::MarkChange change) {
  std::vector<EventMark> target = experiment.Marks;
  if (!MergeAutomaticMarks(target, found, dismissed)) return false;
  for (const EventMarkKind kind :
       {EventMarkKind::Formed, EventMarkKind::Plateau, EventMarkKind::Rupture}) {
    const auto wanted = std::find_if(target.begin(), target.end(),
                                     [kind](const EventMark& m) { return m.Kind == kind; });
    const EventMark* want = wanted == target.end() ? nullptr : &*wanted;
    // A mark of the kind where the event still is keeps its place among the user's marks
    // (a growing plateau changes only its text); any other goes.
    bool kept = false;
    // The index stays put after a removal, because the next mark moves into that place. With a
    // user mark at 0 and plateaus at 1 (12 s) and 2 (30 s), and 30 s wanted, the mark at 1 is
    // removed and the 30 s mark, now at 1, is kept.
    for (std::size_t i = 0; i < experiment.Marks.size();) {
      const EventMark& mark = experiment.Marks[i];
      if (mark.Kind != kind) {
        ++i;
      } else if (!kept && want && mark.Time == want->Time && mark.PointIndex == want->PointIndex) {
        kept = true;
        if (mark.Text != want->Text) experiment.ReplaceMark(i, *want, change);
        ++i;
      } else {
        experiment.RemoveMark(i, change);
      }
    }
    // Reached with `kept` false when no mark of the kind stood at the wanted time and point, so an
    // event that moved is removed above and added here.
    if (want && !kept) experiment.AddMark(*want, change);
  }
  return true;
}

TMembraneCommands::TMembraneCommands(TWindowPrompts& prompts, TMainMenu& menu,
                                     const TRunControl& run, QWidget& client,
                                     const QLabel& simulationLabel,
                                     std::filesystem::path configDirectory)
    : Prompts(prompts),
      Run(run),
      FiguresLabel(new QLabel(&client)),
      DefaultsFile(configDirectory.empty() ? std::filesystem::path()
                                           : MembraneDefaultsFileIn(configDirectory)) {
  menu.Append(CmCalibration, MembraneItem);
  if (!DefaultsFile.empty()) {
    // When nothing could be read, Defaults keeps its initial values.
    if (const std::optional<MembraneParameters> kept = ReadMembraneDefaults(DefaultsFile)) {
      Defaults = *kept;
    }
  }
  InUse = Defaults;

  FiguresLabel->setObjectName(QStringLiteral("membrane figures"));
  FiguresLabel->setTextFormat(Qt::PlainText);
  FiguresLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FiguresLabel->setAutoFillBackground(false);
  FiguresLabel->setToolTip(FromAnsi(FiguresToolTip));
  FiguresLabel->setAccessibleName(QStringLiteral("Membrane figures"));
  FiguresLabel->setAccessibleDescription(FiguresLabel->toolTip());
  // isVisibleTo asks whether the label would show once the client does; isVisible would be false
  // while the window itself is still hidden. A label whose right edge is at 540 puts the figures
  // at 556.
  const int x = simulationLabel.isVisibleTo(&client)
                    ? simulationLabel.geometry().right() + FiguresGap
                    : FiguresX;
  FiguresLabel->setGeometry(x, ButtonY + FiguresMargin, FiguresWidth,
                            ButtonHeight - 2 * FiguresMargin);
  FiguresLabel->hide();
}

// Changes no marks itself: it raises Reanalyse, and the next SettleMarks resets the tracker with
// the new detection settings and goes through all points again.
void TMembraneCommands::Membrane() {
  TMembraneDialog dialog(InUse, Prompts.Seam(), Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  const MembraneParameters before = InUse;
  InUse = dialog.Parameters();
  if (InUse != before) {
    // Other settings may find other events, and the plateau's text names the aperture's.
    Reanalyse = true;
    ReanalyseCounts = Experiment::MarkChange::Unsaved;
  }
  // Compared with Defaults, not with `before`: parameters adopted from a file may differ from
  // Defaults, and OK on them unchanged still makes them the defaults.
  if (InUse == Defaults) return;
  Defaults = InUse;
  if (DefaultsFile.empty()) return;
  // The values are in use whether or not they could be kept for the next start.
  if (const FileResult written = WriteMembraneDefaults(DefaultsFile, Defaults); !written) {
    Prompts.ShowText(AnsiOf(written.Message()));
  }
}

// The parameters are compared with the built-in values, not with Defaults, so values that came
// from the defaults file count as something to keep.
bool TMembraneCommands::HasSomethingToKeep(std::span<const EventMark> marks) const {
  return InUse != MembraneParameters{} || DismissedMarks != DismissedKinds{} ||
         std::any_of(marks.begin(), marks.end(),
                     [](const EventMark& m) { return IsAutomaticMark(m.Kind); });
}

// Has to follow DataReplaced for the same data, which would clear the BreakStop set here. It
// raises no Reanalyse of its own.
void TMembraneCommands::Adopt(const MembraneFileContents& contents) {
  InUse = contents.Parameters;
  DismissedMarks = contents.Dismissed;
  // A rupture after the last point is the stop on a break, which the points cannot show.
  for (const EventMark& mark : contents.Marks) {
    if (mark.Kind == EventMarkKind::Rupture) BreakStop = mark.Time.Get();
  }
}

// Empty data goes back to the defaults and forgets the dismissed kinds; data with points leaves
// both as they are. The marks that follow from the new points are passed on as Derived, unless a
// changed point or new settings turn that into Unsaved before they are settled.
void TMembraneCommands::DataReplaced(const Experiment& experiment) {
  if (experiment.Data.Empty()) {
    InUse = Defaults;
    DismissedMarks = {};
  }
  BreakStop.reset();
  Reanalyse = true;
  ReanalyseCounts = Experiment::MarkChange::Derived;
  ShowFigures(experiment);
}

void TMembraneCommands::PointStored(const Experiment& experiment, int index) {
  // With a re-analysis pending the point is not fed to the tracker: SettleMarks will reset it and
  // read every stored point, this one included.
  if (!Reanalyse) {
    const TDataPoint& point = experiment.Data.At(index);
    if (Tracker.AddPoint(point.Time.Get(), point.Capacitance.Get()).Any()) MarksDue = true;
  }
  ShowFigures(experiment);
}

// The tracker has already taken in the old value, so the whole series is analysed again.
void TMembraneCommands::PointChanged(const Experiment& /*experiment*/, int /*index*/) {
  Reanalyse = true;
  ReanalyseCounts = Experiment::MarkChange::Unsaved;
}

void TMembraneCommands::RecordingBegun(const Experiment& experiment, bool continued) {
  // A continued recording adds to the points the tracker already holds, so its state must survive.
  if (!continued) {
    Tracker.Reset(InUse.Detection);
    BreakStop.reset();
  }
  ShowFigures(experiment);
}

// The observer calls get a constant experiment and can only raise flags; the marks themselves
// change here.
void TMembraneCommands::Refresh(Experiment& experiment) {
  SettleMarks(experiment);
  ShowFigures(experiment);
}

// Works in three steps: a full re-analysis if one is pending, the stop on a break if run control
// reports one, then the merge into the experiment if either, or a point stored earlier, made marks
// due.
void TMembraneCommands::SettleMarks(Experiment& experiment) {
  Experiment::MarkChange change = Experiment::MarkChange::Unsaved;
  if (Reanalyse) {
    Reanalyse = false;
    Tracker.Reset(InUse.Detection);
    std::vector<double> seconds;
    std::vector<double> picofarads;
    seconds.reserve(static_cast<std::size_t>(experiment.Data.Count()));
    picofarads.reserve(seconds.capacity());
    for (int i = 0; i < experiment.Data.Count(); ++i) {
      seconds.push_back(experiment.Data.At(i).Time.Get());
      picofarads.push_back(experiment.Data.At(i).Capacitance.Get());
    }
    Tracker.AddPoints(seconds, picofarads);
    // The reset above also dropped the break, so it is told to the tracker again, after the
    // points.
    if (BreakStop) Tracker.NoteBreakStop(*BreakStop);
    MarksDue = true;
    change = ReanalyseCounts;
  }
  // The test for an empty BreakStop lets one break be noted once, however often Refresh is called
  // after the run has ended.
  if (const std::optional<RunEnd>& end = Run.EndedByItself();
      end && end->Cause == RunEndCause::MembraneBroke && !BreakStop) {
    BreakStop = end->Seconds;
    if (Tracker.NoteBreakStop(end->Seconds).Any()) MarksDue = true;
    change = Experiment::MarkChange::Unsaved;
  }
  if (!MarksDue) return;
  MarksDue = false;
  std::vector<EventMark> found = AutomaticMarks(Tracker.Analysis(), InUse);
  // Without an aperture the membrane is none of the user's concern, but for a run that the
  // break stopped: that is told and marked whatever is known.
  if (!InUse.Aperture.AreaMm2()) {
    // Without an area, a formed membrane and a plateau are dropped in any case, and a rupture
    // stays only if BreakStop is set.
    std::erase_if(
        found, [&](const EventMark& m) { return m.Kind != EventMarkKind::Rupture || !BreakStop; });
  }
  ApplyAutomaticMarks(experiment, found, DismissedMarks, change);
}

// Figures show only while recording or paused, and come from the latest point; in other states, or
// without points, the text stays empty and the label is hidden.
void TMembraneCommands::ShowFigures(const Experiment& experiment) {
  const RunStateCode state = Run.RunState();
  const bool running = state == RunStateCode::Recording || state == RunStateCode::Paused;
  std::string text;
  if (running && !experiment.Data.Empty()) {
    const TDataPoint& last = experiment.Data.At(experiment.Data.Count() - 1);
    text = MembraneFiguresText(last.Capacitance.Get(), InUse);
  }
  if (text.empty()) {
    FiguresLabel->hide();
    return;
  }
  FiguresLabel->setText(FromAnsi(text));
  FiguresLabel->show();
}
