#include "experiment/experiment.h"

bool Experiment::ParseAxes() {
  // Both are parsed whatever the first gives.
  const bool time = ParseTimeText(TimeAxis, Method.TimeTexts);
  const bool capacitance = ParseCapacitanceText(CapacitanceAxis, Method.CapTexts);
  return time && capacitance;
}

bool Experiment::StorePoint(const TDataPoint& point) {
  if (!Data.Add(point)) return false;
  if (Observer) Observer->PointStored(*this, Data.Count() - 1);
  return true;
}

void Experiment::NotePointChanged(int index) const {
  if (Observer) Observer->PointChanged(*this, index);
}

void Experiment::NoteMethodChanged() const {
  if (Observer) Observer->MethodChanged(*this);
}

void Experiment::NoteRecordingBegun(bool continued) const {
  if (Observer) Observer->RecordingBegun(*this, continued);
}

void Experiment::NoteSaved(const std::filesystem::path& file, bool runGoesOn) const {
  if (Observer) Observer->Saved(*this, file, runGoesOn);
}

void Experiment::NoteDiscarded() const {
  if (Observer) Observer->Discarded(*this);
}
