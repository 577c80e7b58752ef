// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/real_time.h"

#include <algorithm>
#include <thread>

namespace {

// The shortest sleep: a wake-up costs the machine far more than a 0.1 ms conversion.
constexpr std::chrono::microseconds Grain(1000);

}  // namespace

TRealTime::TRealTime() : Start(std::chrono::steady_clock::now()), Due(Start) {}

std::int64_t TRealTime::Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               Start)
      .count();
}

void TRealTime::Pass(std::int64_t micros) {
  if (micros <= 0) return;
  const auto now = std::chrono::steady_clock::now();
  const std::chrono::microseconds length(micros);
  if (length >= Grain) {
    std::this_thread::sleep_until(now + length);
    // What the sleep overshot is not given to the short waits that follow.
    Due = std::chrono::steady_clock::now();
    InLoop = std::chrono::microseconds(0);
    return;
  }
  // The first short wait (since the start or a long wait) and a caller back from elsewhere
  // start the timeline from now, so that the time before it never counts as waited. Its
  // first waits sleep their own length; only a loop of them, a grain's worth on, sleeps a
  // grain at a time.
  if (InLoop.count() == 0 || Due + 2 * Grain < now) {
    Due = now;
    InLoop = std::chrono::microseconds(0);
  }
  Due += length;
  InLoop += length;
  if (Due <= now) return;  // already slept for by an earlier call
  std::this_thread::sleep_until(InLoop < Grain ? Due : std::max(Due, now + Grain));
}
