/*
 * A bounded stack of corrections: Push and Undo work at the back, and a full one drops its front.
 */
#include "graph/correction_history.h"

void TCorrectionHistory::Push(const PointCorrection& correction) {
  if (Entries.size() == MaxEntries) Entries.pop_front();
  Entries.push_back(correction);
}

std::optional<int> TCorrectionHistory::Undo(DataCollection& data) {
  if (Entries.empty()) return std::nullopt;
  // A copy, because pop_back destroys the entry before its fields are used.
  const PointCorrection last = Entries.back();
  if (last.Index < 0 || last.Index >= data.Count()) {
    Entries.clear();
    return std::nullopt;
  }
  Entries.pop_back();
  data.SetCapacitance(last.Index, last.Previous);
  return last.Index;
}
