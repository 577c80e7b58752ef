// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The undo of point corrections as the window offers it: the history of Shift-click
// corrections (graph/correction_history.h) and its item "Undo correction" at the end of the
// Work menu, enabled exactly while there is something to undo. The graph commands record
// and undo; whatever replaces or saves the points (a new run, New, Open, a successful save)
// clears it with one call. UI thread only; never blocks.

#include <optional>

#include "graph/correction_history.h"

class TMainMenu;
struct Experiment;

class TCorrectionUndo {
 public:
  // Appends the item to the Work menu of `menu` (which must outlive this), disabled.
  explicit TCorrectionUndo(TMainMenu& menu);

  void Record(const PointCorrection& correction);
  // Gives the latest corrected point of `experiment` its previous capacitance back
  // (Experiment::ChangePoint); its index, or nothing when there was nothing to undo.
  std::optional<int> Undo(Experiment& experiment);
  // Forgets every correction: the points they belong to are gone or saved.
  void Clear();

  bool CanUndo() const { return History.CanUndo(); }
  const TCorrectionHistory& Corrections() const { return History; }

 private:
  void ShowState();

  TMainMenu& Menu;
  TCorrectionHistory History;
};
