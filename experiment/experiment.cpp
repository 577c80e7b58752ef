#include "experiment/experiment.h"

#include <algorithm>
#include <utility>

bool Experiment::ParseAxes() {
  // Both are parsed whatever the first gives.
  const bool time = ParseTimeText(TimeAxis, Method.TimeTexts);
  const bool capacitance = ParseCapacitanceText(CapacitanceAxis, Method.CapTexts);
  return time && capacitance;
}

void Experiment::ReplaceData(DataCollection data, std::vector<EventMark> marks) {
  Data = std::move(data);
  Marks = std::move(marks);
  ++DataGeneration;
}

std::size_t Experiment::AddMark(EventMark mark) {
  const auto place =
      std::upper_bound(Marks.begin(), Marks.end(), mark.Time.Get(),
                       [](double time, const EventMark& m) { return time < m.Time.Get(); });
  const auto added = Marks.insert(place, std::move(mark));
  DataModified = true;
  return static_cast<std::size_t>(added - Marks.begin());
}
