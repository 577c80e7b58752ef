// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The undo history of point corrections: each Shift-click correction leaves the point's
// index and its capacitance from before, and undo hands them back, latest first, for the
// window to put back. The window clears it whenever the points are replaced or saved (a
// new run, New, Open, a successful save). Single-threaded; small.

#include <cstddef>
#include <deque>
#include <optional>

#include "graph/pick_context.h"

class TCorrectionHistory {
 public:
  // The oldest corrections are forgotten beyond this many.
  static constexpr std::size_t MaxEntries = 1000;

  void Push(const PointCorrection& correction);

  // Forgets the latest correction and returns it: its point (Index) gets its capacitance
  // Previous back. Nothing when there is nothing to undo. An entry that names none of the
  // `pointCount` stored points (the points were replaced without Clear) empties the history
  // instead: none of it belongs to these points.
  std::optional<PointCorrection> Undo(int pointCount);

  void Clear() { Entries.clear(); }
  bool CanUndo() const { return !Entries.empty(); }
  std::size_t Size() const { return Entries.size(); }

 private:
  std::deque<PointCorrection> Entries;  // oldest first
};
