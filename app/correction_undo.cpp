// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/correction_undo.h"

#include "app/main_menu.h"
#include "experiment/experiment.h"
#include "resources/command_ids.h"
#include "resources/menu_resource.h"

TCorrectionUndo::TCorrectionUndo(TMainMenu& menu) : Menu(menu) {
  Menu.Append(CmRun, UndoCorrectionItem);
  ShowState();
}

void TCorrectionUndo::Record(const PointCorrection& correction) {
  History.Push(correction);
  ShowState();
}

std::optional<int> TCorrectionUndo::Undo(Experiment& experiment) {
  // The point count is read at the moment of undoing, not when the correction was recorded.
  const std::optional<PointCorrection> undone = History.Undo(experiment.Data.Count());
  // Runs before the early return, so the menu item matches the history whether or not a correction
  // came back.
  ShowState();
  if (!undone) return std::nullopt;
  // Goes straight to the experiment, not through Record, so an undo adds no history entry.
  experiment.ChangePoint(undone->Index, undone->Previous);
  return undone->Index;
}

void TCorrectionUndo::Clear() {
  History.Clear();
  ShowState();
}

void TCorrectionUndo::ShowState() { Menu.SetEnabled(CmUndoCorrection, History.CanUndo()); }
