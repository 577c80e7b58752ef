/*
 * The history and its menu item change together: recording, undoing and clearing each end in
 * ShowState, which recomputes the item's state from CanUndo.
 */
#include "app/correction_undo.h"

#include "app/main_menu.h"
#include "resources/command_ids.h"
#include "resources/menu_resource.h"

TCorrectionUndo::TCorrectionUndo(TMainMenu& menu) : Menu(menu) {
  Menu.Append(CmRun, UndoCorrectionItem);
  // Needs the item appended above, since it sets that item's state.
  ShowState();
}

void TCorrectionUndo::Record(const PointCorrection& correction) {
  History.Push(correction);
  ShowState();
}

std::optional<int> TCorrectionUndo::Undo(DataCollection& data) {
  const std::optional<int> index = History.Undo(data);
  ShowState();
  return index;
}

void TCorrectionUndo::Clear() {
  History.Clear();
  ShowState();
}

void TCorrectionUndo::ShowState() { Menu.SetEnabled(CmUndoCorrection, History.CanUndo()); }
