// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Why a run ended by itself, on the tool strip: a run stopped by the tick on a membrane
// break, at the maximum time or at its last point ends with field 901 empty, so a label in
// the strip's free part (where the membrane's live figures stand while a run goes on) says
// "Stopped: membrane broke at 39.9 s" until the next command.
//
// On the window's thread; never blocks.

class QLabel;
class QWidget;
class TRunControl;

class TRunEndNotice {
 public:
  // The label is a child of `client`, in the place of `figures` (a child of it too, hidden
  // while stopped). Everything given must outlive this.
  TRunEndNotice(const TRunControl& run, QWidget& client, const QLabel& figures);

  // After every tick of the window timer: shows the end of a run the tick stopped.
  void TickDone();
  // Before every command: the notice goes.
  void Hide();

  const QLabel& Label() const { return *Notice; }

 private:
  const TRunControl& Run;
  QLabel* Notice;  // owned by the client area
};
