// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Real time for the simulated modules: std::chrono::steady_clock. Pass() sleeps and never
// spins. Waits of a millisecond or more (the timer module's delays) sleep for their whole
// length. Shorter ones (the converter's conversion of 0.1 ms) follow a timeline of when
// each would end: in a loop of them, when the next end still lies ahead, the call sleeps a
// millisecond at least, and the calls whose ends then lie behind return at once. So a loop
// of readings gets ten readings a millisecond, as many as from a converter answering every
// 0.1 ms, for one wake-up a millisecond, and no reading comes before its time. The first
// millisecond of short waits after a pause of the caller sleeps each wait's own length.

#include <chrono>

#include "drivers/sim/sim_time.h"

class TRealTime final : public TSimTime {
 public:
  TRealTime();
  std::int64_t Micros() override;
  // Blocks the calling thread for micros microseconds (see above for short ones).
  void Pass(std::int64_t micros) override;

 private:
  std::chrono::steady_clock::time_point Start;
  std::chrono::steady_clock::time_point Due;  // where the latest short wait ends
  std::chrono::microseconds InLoop{0};        // short waits since the caller's last pause
};
