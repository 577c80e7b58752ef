// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The experiment in memory: the current method and options, the calibration in use, the
// two axis ranges parsed from the method's texts, the recorded points, whether they are
// saved, and the file they belong to. The main window owns the one Experiment of the
// program and hands it whole to run control and to the command handlers; a change of the
// axis texts (a method chosen, a file loaded, a new run) ends with ParseAxes. Plain data,
// used on the window's one thread.
//
// Its changes are told to the observers of Observers, in their order (the window's
// recording journal, then its graph; experiment_observer.h). The points and marks change
// through the functions below, which set DataModified and tell the observers themselves:
// nobody sets the flag or tells an observer beside them. The method is a field that the
// dialogs, the zoom and the method menu edit in place: the window notes it after every
// command and mouse message (NoteMethodChanged), and the journal writes it only when it
// differs from the one it holds.
//
// The event marks belong to the points: whatever replaces or clears the points (a new run,
// New, Open) does it through ReplaceData, which replaces the marks with them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calibration/calibration_table.h"
#include "experiment/experiment_observer.h"
#include "records/data_collection.h"
#include "records/event_mark.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "records/real6.h"
#include "units/axis_range.h"

// Which of the two axes ParseAxes took from the method's texts.
struct AxesParsed {
  bool Time = false;
  bool Capacitance = false;
  explicit operator bool() const { return Time && Capacitance; }
};

struct Experiment {
  MethodRecord Method;  // the current method (working copy of a stored one)
  OptionsRecord Options;
  CalibrationTable Calibration;
  // Seconds and picofarads, parsed from Method.TimeTexts and Method.CapTexts by ParseAxes.
  // A new experiment starts with the axes of the default method (0 .. 100 s, 0 .. 5 nF),
  // which an axis keeps until texts of its own parse.
  AxisRange TimeAxis = DefaultTimeAxis();
  AxisRange CapacitanceAxis = DefaultCapacitanceAxis();

  // The recorded points. A new collection (a file loaded) is assigned into this object:
  // whoever holds the Experiment sees it.
  DataCollection Data{DataCollection::ProgramLimit, 0};
  // A point was recorded, corrected or a mark made since the data was cleared, loaded or
  // saved. Written only by the functions below (tests set it to arrange a state).
  bool DataModified = false;
  bool Untitled = true;  // the data has no file

  // The event marks, in time order (marks of the same time in the order they were made).
  std::vector<EventMark> Marks;
  // Counts ReplaceData: whatever noted a point by its index (an open mark entry) can tell
  // that the points it meant are gone.
  std::uint64_t DataGeneration = 0;

  // The experiment file with its directory: where Save writes, whatever directory a later
  // dialog used. Meaningful only while Untitled is false.
  std::filesystem::path FilePath;
  std::string FileTitle;  // file name of the experiment as the caption shows it; "" untitled

  // What the save question asks about: points or marks that are not saved. An experiment
  // without points and marks (a run stopped before its first point) has nothing to lose,
  // whatever the flag says.
  bool HasUnsavedData() const { return DataModified && (!Data.Empty() || !Marks.empty()); }

  // Parses TimeAxis and CapacitanceAxis again from the method's two pairs of texts: the
  // one place where the axis texts become ranges. An axis whose texts do not parse keeps
  // its range, so the graph always has a width to divide by. Says which parsed.
  AxesParsed ParseAxes();
  // The axes of DefaultMethodRecord()'s texts.
  static AxisRange DefaultTimeAxis();
  static AxisRange DefaultCapacitanceAxis();

  // Told of the changes below, one after the other in this order; not owned, none null, and
  // not changed while one is told. The main window puts its recording journal first and
  // its graph second; another view goes at the end.
  std::vector<TExperimentObserver*> Observers;

  // Appends `point` to Data, counts it as unsaved (points recorded after a save are not in
  // the file yet) and tells the observers; false (nothing stored, nothing told) when the
  // collection is full. The sampling tick stores every point through this.
  bool StorePoint(const TDataPoint& point);
  // Gives point `index` of Data the capacitance `capacitance` in place (a correction, or the
  // undo of one), counts it as unsaved and tells the observers. `index` must name a point.
  void ChangePoint(int index, const Real6& capacitance);
  // The method may have changed (its description, axis texts, damping or period; a method
  // chosen): tells the observers; the journal compares it with the method it holds. The
  // window calls it after every command and mouse message; nobody else needs to.
  void NoteMethodChanged() const;
  // Run or Continue begins recording (see TExperimentObserver::RecordingBegun).
  void NoteRecordingBegun(bool continued) const;
  // The experiment was written to `file` with its points and marks: nothing is unsaved any
  // more. Tells the observers; runGoesOn: recording or paused.
  void NoteSaved(const std::filesystem::path& file, bool runGoesOn);
  // The data in memory is given up (the save question's No; cleared or replaced after it).
  void NoteDiscarded() const;

  // Gives up the points and their marks for `data` and `marks` (a new run, New, Open):
  // nothing is unsaved afterwards, until a point is stored or changed or a mark made.
  // Tells the observers.
  void ReplaceData(DataCollection data, std::vector<EventMark> marks = {});
  // The same with points and marks that no file holds (a recording recovered from its
  // journal): they count as unsaved when the observers are told.
  void TakeUnsavedData(DataCollection data, std::vector<EventMark> marks);

  // How a change of the marks counts: as a change the save question asks about, or as one
  // derived from what the files hold already (the membrane analysis' marks of an experiment
  // just opened), which leaves DataModified as it is.
  enum class MarkChange { Unsaved, Derived };

  // Keeps `mark` in its place in time, after the marks of the same time, counts it as a
  // change that the save question asks about, and tells the observers. Returns its position
  // in Marks.
  std::size_t AddMark(EventMark mark, MarkChange change = MarkChange::Unsaved);
  // Gives Marks[position] the text and kind of `mark` in place, its time and point staying
  // (an automatic mark whose figures changed), counts the change and tells the observers.
  // `position` must name a mark.
  void ReplaceMark(std::size_t position, EventMark mark, MarkChange change = MarkChange::Unsaved);
  // Takes Marks[position] away (an automatic mark of an event no longer found), counts the
  // change and tells the observers with the mark taken. `position` must name a mark.
  void RemoveMark(std::size_t position, MarkChange change = MarkChange::Unsaved);

 private:
  void Replace(DataCollection data, std::vector<EventMark> marks, bool unsaved);
  template <class Call>
  void Tell(Call&& call) const {
    for (TExperimentObserver* observer : Observers) call(*observer);
  }
};
