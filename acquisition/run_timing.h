// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The timing rules of a measurement: timer intervals, the averaging time of a tick, the
// thresholds and limits. Shared by run control, the damping and period commands and the
// measuring parameters dialog.

#include <cstdint>

#include "drivers/modules.h"

// The owner name handed to the modules when they are claimed.
inline constexpr char ModuleOwnerName[] = "Kestrom";

inline constexpr std::int32_t MaxAveragingMs = 2000;   // a tick never reads longer
inline constexpr std::int32_t PauseIntervalMs = 300;   // timer while paused or monitoring
inline constexpr std::int32_t PauseAveragingMs = 200;  // averaging while paused or monitoring
inline constexpr int StopPointCount = 16000;           // a recording stops at this count

// Single raw readings: above the first a membrane is present (the wait ends), below the
// second it is broken or absent (end beep, break stop).
inline constexpr std::uint16_t MembranePresentAbove = 100;
inline constexpr std::uint16_t MembraneAbsentBelow = 500;

// The mean of a tick's averaging window is taken over the readings that answered
// (ReadingAnswered of the module contracts), and the window gives a point when at least half
// of its readings answered.
inline constexpr bool WindowGivesPoint(std::int32_t answered, std::int32_t readings) {
  return EnoughAnswered(answered, readings);
}
// The single reading of the end beep or the break test, when it did not answer, is taken
// again for at most this long (system clock) and this many readings: a converter that is
// back at once answers within it, so that a short drop is neither a break nor a fault.
inline constexpr std::int32_t AnswerRetryMs = 5;
inline constexpr int AnswerRetryReadings = 100;

// The averaging loop also watches the system millisecond clock: when it has run this much
// longer than the averaging time, the timer module's clock is taken to have stopped.
inline constexpr std::int32_t TimerStallMarginMs = 500;

// Whether the sampling timer starts again after a tick, so that the next tick comes a full
// interval after this one ended: a late tick is not made up for (the window's timer would
// otherwise fire at once and then again on its old phase). True when the tick began at
// least half an interval after it was due (the event loop was held up) or when it was due
// again before it ended (a reading blocked); never for an ordinary tick, since starting the
// timer again shifts the phase of every later tick. All in milliseconds.
inline constexpr bool RestartAfterTick(std::int32_t lateMs, std::int32_t tookMs,
                                       std::int32_t intervalMs) {
  return 2 * std::int64_t{lateMs} >= intervalMs || std::int64_t{lateMs} + tookMs >= intervalMs;
}

// v rounded to the nearest integer, ties to even, as a signed 32-bit value. Values beyond
// the 32-bit range give its nearest end; NaN gives 0.
std::int32_t RoundToInt32(double v);

// R(damping x period x 4.0) milliseconds, at most 2000: damping in percent, period in
// seconds. The averaging time of a recording tick.
std::int32_t AveragingTimeMs(int damping, double periodSeconds);

// R(period x 1000) milliseconds: the timer interval while recording. At least 1, so that
// a period of zero or below (only a damaged settings file holds one) cannot ask the window
// for a timer that fires without pause or not at all.
std::int32_t SamplingIntervalMs(double periodSeconds);

// a - b on a counter that wraps like a signed 32-bit integer.
inline std::int32_t WrappingDiff(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
