// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/correction_history.h"

// Works as a bounded stack: a push onto 1000 entries drops the front one first, and undo takes
// from the back.
void TCorrectionHistory::Push(const PointCorrection& correction) {
  if (Entries.size() == MaxEntries) Entries.pop_front();
  Entries.push_back(correction);
}

std::optional<PointCorrection> TCorrectionHistory::Undo(int pointCount) {
  if (Entries.empty()) return std::nullopt;
  const PointCorrection last = Entries.back();
  // Valid indexes end at pointCount - 1: with 5 points, index 5 clears everything.
  if (last.Index < 0 || last.Index >= pointCount) {
    Entries.clear();
    return std::nullopt;
  }
  Entries.pop_back();
  return last;
}
