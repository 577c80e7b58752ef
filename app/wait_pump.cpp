// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/wait_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

TWaitPump::TWaitPump(QWidget* guarded, QObject* heldTimer)
    : Guarded(guarded), HeldTimer(heldTimer) {
  QCoreApplication::instance()->installEventFilter(this);
}

TWaitPump::~TWaitPump() { QCoreApplication::instance()->removeEventFilter(this); }

bool TWaitPump::Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return Escape;
}

bool TWaitPump::IsGuarded(QObject* object) const {
  if (!object) return false;
  if (object->isWidgetType()) {
    const QWidget* widget = static_cast<QWidget*>(object);
    if (widget->window() == Guarded) return true;
    // The pop-ups of the menu bar are windows of their own, parented to the window.
    const QMenu* menu = qobject_cast<const QMenu*>(widget);
    return menu && menu->parentWidget() && menu->parentWidget()->window() == Guarded;
  }
  // Input arrives at the native window before the toolkit hands it to a widget.
  if (object->isWindowType()) return object == Guarded->windowHandle();
  // A menu item's shortcut is sent to the item, a child of its menu.
  return IsGuarded(object->parent());
}

bool TWaitPump::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!IsGuarded(watched)) return false;
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Escape = true;
      return true;
    case QEvent::ShortcutOverride:
      // Claimed, so that no shortcut fires: the key then arrives as a key press.
      if (!IsGuarded(watched)) return false;
      event->accept();
      return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:  // refused: a file dropped now would be opened mid-command
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:  // the window stays until the command has finished
      return IsGuarded(watched);
    case QEvent::Timer:
      return watched == HeldTimer;
    default:
      return false;
  }
}
