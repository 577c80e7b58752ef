// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Who is told of the changes of the experiment in memory: a run that begins recording,
// every stored point, a point changed in place (a correction or its undo), the points and
// their marks replaced (a new run, New, Open, a recording recovered), a changed method
// (description, axis texts, damping, period, a method chosen), an event mark made, and
// the two ways the unsaved data ends: saved to a file, or discarded.
//
// The experiment tells every observer of its list (Experiment::Observers), one after the
// other in the list's order. The window's list is its recording journal, which keeps a
// copy of all of it on the disk so that a crash loses nothing, and then its graph, which
// draws each stored point on the live curve. Another view of the recording is one more
// observer at the end of the list; each overrides what it needs, the rest does nothing.
//
// Threading: every call comes from the window's one thread, from inside a command, a
// dialog's outcome or the sampling tick. PointStored runs on every tick: an implementation
// must return at once and never wait for the disk. The experiment passed is the one that
// changed, already changed. An observer must not change the list while it is told.

#include <cstddef>
#include <filesystem>

struct EventMark;
struct Experiment;

class TExperimentObserver {
 public:
  virtual ~TExperimentObserver() = default;

  // Run or Continue begins recording into `experiment`. continued false: a new run; its
  // points were just cleared and its method carries the new date and time. true: Continue
  // carries on with the points it holds (a run stopped, a file opened, a recording
  // recovered); the method's time text has the time of the Continue appended.
  virtual void RecordingBegun(const Experiment& /*experiment*/, bool /*continued*/) {}
  // Point `index` (the last one) was appended to Data by the sampling tick.
  virtual void PointStored(const Experiment& /*experiment*/, int /*index*/) {}
  // Point `index` of Data was changed in place.
  virtual void PointChanged(const Experiment& /*experiment*/, int /*index*/) {}
  // Data and Marks were replaced as a whole (DataGeneration counts it): a new run's empty
  // points, New, Open, a recording recovered from its journal.
  virtual void DataReplaced(const Experiment& /*experiment*/) {}
  // The method record may have changed: the window tells it after every command and mouse
  // message, whether the method changed or not, so an implementation compares it with the
  // one it holds. A command may change the method and then let the ticks run on behind a
  // message box: the points stored meanwhile come before this call.
  virtual void MethodChanged(const Experiment& /*experiment*/) {}
  // The event mark Marks[position] was made (while recording, paused or stopped). It must
  // return at once: a mark made while recording must not delay a tick.
  virtual void MarkAdded(const Experiment& /*experiment*/, std::size_t /*position*/) {}
  // Marks[position] got another text (its time and point stayed), or `mark` was taken out of
  // Marks: the membrane analysis keeps its automatic marks up to date so.
  virtual void MarkReplaced(const Experiment& /*experiment*/, std::size_t /*position*/) {}
  virtual void MarkRemoved(const Experiment& /*experiment*/, const EventMark& /*mark*/) {}
  // The experiment was written to `file` with all its points. runGoesOn: the run is
  // recording or paused, so more points will follow.
  virtual void Saved(const Experiment& /*experiment*/, const std::filesystem::path& /*file*/,
                     bool /*runGoesOn*/) {}
  // The data in memory is given up: the user declined to save it, or it is cleared or
  // replaced after the save question let it go (New, Open, closing the window).
  virtual void Discarded(const Experiment& /*experiment*/) {}
};
