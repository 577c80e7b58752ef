// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the window shows while a command blocks on a job (a file read or written, a page
// printed): the hourglass and the state text in status field 901. Both are taken back on
// every way out of the scope, so no state text is left behind by a failure. UI thread only.

#include <QApplication>
#include <QCursor>
#include <string>

#include "app/window_texts.h"
#include "resources/command_ids.h"

// The hourglass while the job runs, the former cursor afterwards.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Shows `text` in status field 901 and gives the field its former text back at the end,
// unless Keep is called.
class TStateText {
 public:
  TStateText(TWindowTexts& texts, const char* text)
      : Texts(texts), Former(texts.StatusText(StatusState)) {
    Texts.SetStatusText(StatusState, text);
  }
  ~TStateText() {
    if (Restore) Texts.SetStatusText(StatusState, Former);
  }
  TStateText(const TStateText&) = delete;
  TStateText& operator=(const TStateText&) = delete;
  void Keep() { Restore = false; }

 private:
  TWindowTexts& Texts;
  std::string Former;
  bool Restore = true;
};
