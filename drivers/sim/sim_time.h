// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The time base of the simulated modules: the converter's readings, the membrane model and
// the timer module all take their time from one TSimTime, so that they agree.
// Two implementations: TRealTime (the program) and TVirtualTime (tests).
// Used from one thread only.

#include <cstdint>

class TSimTime {
 public:
  virtual ~TSimTime() = default;
  // Microseconds since the time base was made. Never goes back.
  virtual std::int64_t Micros() = 0;
  // Lets the given number of microseconds pass: real time blocks for it, virtual time
  // moves on by it. Zero or less returns at once.
  virtual void Pass(std::int64_t micros) = 0;
};
