// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Keeps the window painted while a command blocks the UI thread (the wait for a
// membrane). A pump is open only for one look at the event queue: while Pump() handles
// the pending events it swallows the user input and the close meant for the guarded
// window (its widgets, its native window and its menus) and the messages of its timer, so
// that no other command of the window can run, and notes the Escape key pressed in it.
// Input for any other window, above all a modal box or dialog, passes untouched: a
// question asked at any moment can always be answered. Single-threaded; Pump() returns at
// once.

#include <QObject>

class QWidget;

class TWaitPump : public QObject {
 public:
  // `guarded`: the window whose input waits (not null). `heldTimer`: the timer whose
  // messages are held off while the pump is open (may be null).
  TWaitPump(QWidget* guarded, QObject* heldTimer);
  ~TWaitPump() override;
  TWaitPump(const TWaitPump&) = delete;
  TWaitPump& operator=(const TWaitPump&) = delete;

  // Handles the pending events once. True when Escape has been pressed in the guarded
  // window since the pump was opened.
  bool Pump();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsGuarded(QObject* object) const;

  QWidget* Guarded;
  QObject* HeldTimer;
  bool Escape = false;
};
