// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/accelerators.h"

#include <QKeyEvent>

#include "resources/accelerator_resource.h"
#include "resources/command_ids.h"

namespace {

// There is no default label, so a compiler can warn when a new AccelKey has no case here. A value
// without a case gives Key_unknown.
Qt::Key QtKey(AccelKey key) {
  switch (key) {
    case AccelKey::F1:
      return Qt::Key_F1;
    case AccelKey::F2:
      return Qt::Key_F2;
    case AccelKey::F3:
      return Qt::Key_F3;
    case AccelKey::F5:
      return Qt::Key_F5;
    case AccelKey::R:
      return Qt::Key_R;
    case AccelKey::P:
      return Qt::Key_P;
    case AccelKey::S:
      return Qt::Key_S;
    case AccelKey::Escape:
      return Qt::Key_Escape;
    case AccelKey::C:
      return Qt::Key_C;
    case AccelKey::M:
      return Qt::Key_M;
    case AccelKey::D:
      return Qt::Key_D;
    case AccelKey::X:
      return Qt::Key_X;
    case AccelKey::Y:
      return Qt::Key_Y;
  }
  return Qt::Key_unknown;
}

}  // namespace

int AcceleratorCommand(const QKeyEvent& event) {
  // The keypad flag is no modifier the user holds.
  const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
  // The usual key of Edit > Undo takes a correction back.
  if (held == Qt::ControlModifier && event.key() == Qt::Key_Z) return CmUndoCorrection;
  if (held != Qt::NoModifier) return 0;
  for (const AccelResource& entry : MAIN_ACCEL) {
    if (event.key() == QtKey(entry.Key)) return entry.Command;
  }
  // Beside the table: E makes an event mark.
  if (event.key() == Qt::Key_E) return CmMarkEvent;
  return 0;
}
