// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The states of a measurement. The first three equal the command numbers of Run, Pause and
// Stop; Monitoring is entered by Pause while stopped (live reading without recording).

#include <cstdint>

enum class RunStateCode : std::int16_t {
  Recording = 201,
  Paused = 202,
  Stopped = 203,
  Monitoring = 405,
};

// What a run command did, for the window that called it.
enum class CommandOutcome {
  Done,     // the command ran
  Ignored,  // the state does not allow the command; nothing changed
  // ClaimModules failed (message 1 or 2 has been shown); the state stays stopped.
  ModulesUnavailable,
  // The save question was cancelled in Run: Stop has run, the data stays.
  SaveCancelled,
  // Escape ended the wait for a membrane. The run has started (recording, timer running);
  // the same key press means Stop, so the caller runs Stop next. Until it does, the next
  // Tick runs Stop instead of sampling, so no point is recorded either way.
  EscapeDuringWait,
};
