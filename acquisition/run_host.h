// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Everything run control and the sampling tick do to the main window. The window's run
// commands implement it; the tests implement it with a recorder. All calls come from the window's
// one thread, from inside a run command or a timer message.

#include <string_view>

// The status field ids StatusState (901) to StatusReadout (905).
#include "resources/command_ids.h"

class TRunHost {
 public:
  virtual ~TRunHost() = default;

  // Sets the text of status field `id` (901..905). Never blocks.
  virtual void SetStatusText(int id, std::string_view text) = 0;
  // Sets the window caption. Never blocks.
  virtual void SetCaption(std::string_view text) = 0;

  // Draws the whole graph frame (axes, marks, labels; the curve area empty) from the
  // window's current method, options and axis ranges, and empties status fields 902 to 905.
  virtual void DrawGraphFrame() = 0;
  // Takes the device context for live drawing (RunDC), selects the data pen into it and
  // clips it to the plot rectangle. A context already held is kept or replaced.
  virtual void TakeRunDC() = 0;
  // Releases RunDC; does nothing when none is held.
  virtual void ReleaseRunDC() = 0;
  // Sets the graph's PenUp, so that the next point drawn only moves to its place and starts
  // a new line. Run and Continue lift the pen; each point drawn lowers it; a repaint lifts
  // it too. The points themselves reach the graph from the experiment, which tells its
  // observers of each point stored: the graph draws it on RunDC while one is held.
  virtual void LiftPen() = 0;
  // A new run has replaced the recorded points by an empty collection: whatever the window
  // keeps about the old points (the undo of their corrections) goes. Never blocks.
  virtual void PointsReplaced() = 0;

  // Starts the sampling timer (id 0), or restarts it, with an interval in milliseconds
  // (at least 1). Each expiry calls TRunControl::Tick.
  virtual void StartTimer(int intervalMs) = 0;
  // Stops the sampling timer; does nothing when it is not running.
  virtual void StopTimer() = 0;

  // The system's default beep. Never blocks.
  virtual void Beep() = 0;
  // Shows entry `code` of the message table in a modal message box captioned "Kestrom" and
  // returns the box's answer. Blocks until the user answers.
  virtual int ShowMessage(int code) = 0;
  // The save question: true when the caller may discard the data. Blocks while the question
  // (and a save it starts) is open.
  virtual bool QuerySave() = 0;
  // A module failed during a run: shows `text` in a modal message box captioned "Kestrom"
  // with an exclamation icon. Blocks until the user closes it. Called after the run has
  // stopped, so no timer message arrives meanwhile.
  virtual void ShowModuleFault(std::string_view text) = 0;

  // Called over and over while the program waits for a membrane (after its first reading,
  // then every WaitLookIntervalMs of the system clock): lets paint events
  // through, swallows every other input (clicks, keys, menu commands, timer messages), and
  // returns true when the Escape key is held down or has been pressed since the wait began.
  // Returns at once; never runs a command.
  virtual bool PumpWaitEvents() = 0;
};
