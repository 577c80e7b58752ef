// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "experiment/experiment.h"

#include <algorithm>
#include <utility>

namespace {

// Writes into the two ranges it is given, so the same code fills an experiment's live axes and the
// defaults below.
AxesParsed ParseBoth(const MethodRecord& method, AxisRange& time, AxisRange& capacitance) {
  // Both are parsed whatever the first gives.
  AxesParsed parsed;
  parsed.Time = ParseTimeText(time, method.TimeTexts);
  parsed.Capacitance = ParseCapacitanceText(capacitance, method.CapTexts);
  return parsed;
}

struct DefaultAxes {
  AxisRange Time;
  AxisRange Capacitance;
};

// The default texts are parsed at the first call, and later calls return the same object. Ranges
// are built here directly, not through an Experiment: its member initialisers call this function
// and would enter the static's initialisation again.
const DefaultAxes& Defaults() {
  static const DefaultAxes axes = [] {
    DefaultAxes a;
    ParseBoth(DefaultMethodRecord(), a.Time, a.Capacitance);
    return a;
  }();
  return axes;
}

}  // namespace

AxesParsed Experiment::ParseAxes() { return ParseBoth(Method, TimeAxis, CapacitanceAxis); }

AxisRange Experiment::DefaultTimeAxis() { return Defaults().Time; }

AxisRange Experiment::DefaultCapacitanceAxis() { return Defaults().Capacitance; }

bool Experiment::StorePoint(const TDataPoint& point) {
  if (!Data.Add(point)) return false;
  DataModified = true;
  const int index = Data.Count() - 1;
  Tell([&](TExperimentObserver& o) { o.PointStored(*this, index); });
  return true;
}

void Experiment::ChangePoint(int index, const Real6& capacitance) {
  // The point and the flag are changed before Tell, because an observer is given only the index
  // and reads the new value from Data.
  Data.SetCapacitance(index, capacitance);
  DataModified = true;
  Tell([&](TExperimentObserver& o) { o.PointChanged(*this, index); });
}

void Experiment::NoteMethodChanged() const {
  Tell([&](TExperimentObserver& o) { o.MethodChanged(*this); });
}

void Experiment::NoteRecordingBegun(bool continued) const {
  Tell([&](TExperimentObserver& o) { o.RecordingBegun(*this, continued); });
}

void Experiment::NoteSaved(const std::filesystem::path& file, bool runGoesOn) {
  // Cleared before the observers are told, so that one asking HasUnsavedData gets false.
  DataModified = false;
  Tell([&](TExperimentObserver& o) { o.Saved(*this, file, runGoesOn); });
}

void Experiment::NoteDiscarded() const {
  Tell([&](TExperimentObserver& o) { o.Discarded(*this); });
}

void Experiment::ReplaceData(DataCollection data, std::vector<EventMark> marks) {
  Replace(std::move(data), std::move(marks), false);
}

void Experiment::TakeUnsavedData(DataCollection data, std::vector<EventMark> marks) {
  Replace(std::move(data), std::move(marks), true);
}

void Experiment::Replace(DataCollection data, std::vector<EventMark> marks, bool unsaved) {
  Data = std::move(data);
  Marks = std::move(marks);
  // Counted even when the new collection is empty, and before Tell, so that an observer meets
  // points, marks, count and flag that belong together.
  ++DataGeneration;
  DataModified = unsaved;
  Tell([&](TExperimentObserver& o) { o.DataReplaced(*this); });
}

std::size_t Experiment::AddMark(EventMark mark, MarkChange change) {
  // Finds the first mark with a later time, which puts equal times behind each other: with marks
  // at 5, 10, 10 and 20 s, a new one at 10 s gets position 3.
  const auto place =
      std::upper_bound(Marks.begin(), Marks.end(), mark.Time.Get(),
                       [](double time, const EventMark& m) { return time < m.Time.Get(); });
  const auto added = Marks.insert(place, std::move(mark));
  if (change == MarkChange::Unsaved) DataModified = true;
  // Taken from the iterator that insert returned, since `place` may be invalid once the vector has
  // grown.
  const auto position = static_cast<std::size_t>(added - Marks.begin());
  Tell([&](TExperimentObserver& o) { o.MarkAdded(*this, position); });
  return position;
}

void Experiment::ReplaceMark(std::size_t position, EventMark mark, MarkChange change) {
  // at() throws for a position outside Marks, before anything is changed. The time is not copied
  // from `mark`, so the order of Marks holds without a new sort.
  EventMark& kept = Marks.at(position);
  kept.Text = std::move(mark.Text);
  kept.Kind = mark.Kind;
  if (change == MarkChange::Unsaved) DataModified = true;
  Tell([&](TExperimentObserver& o) { o.MarkReplaced(*this, position); });
}

void Experiment::RemoveMark(std::size_t position, MarkChange change) {
  // A copy, not a reference: after the erase a reference would name the following mark or none,
  // and the observers still need the one taken out.
  const EventMark removed = Marks.at(position);
  Marks.erase(Marks.begin() + static_cast<std::ptrdiff_t>(position));
  if (change == MarkChange::Unsaved) DataModified = true;
  Tell([&](TExperimentObserver& o) { o.MarkRemoved(*this, removed); });
}
