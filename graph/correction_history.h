#pragma once
// The undo history of point corrections: each Shift-click correction leaves the point's
// index and its capacitance from before, and undo puts them back, latest first. The window
// clears it whenever the points are replaced or saved (a new run, New, Open, a successful
// save). Single-threaded; small.

#include <cstddef>
#include <deque>
#include <optional>

#include "graph/pick_context.h"
#include "records/data_collection.h"

class TCorrectionHistory {
 public:
  // The oldest corrections are forgotten beyond this many.
  static constexpr std::size_t MaxEntries = 1000;

  void Push(const PointCorrection& correction);

  // Gives the latest correction's point its previous capacitance back and forgets the
  // correction. Returns the point's index, or nothing when there is nothing to undo. An
  // entry that names no stored point (the points were replaced without Clear) empties the
  // history instead: none of it belongs to these points.
  std::optional<int> Undo(DataCollection& data);

  void Clear() { Entries.clear(); }
  bool CanUndo() const { return !Entries.empty(); }
  std::size_t Size() const { return Entries.size(); }

 private:
  std::deque<PointCorrection> Entries;  // oldest first
};
