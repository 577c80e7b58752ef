// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The clock seam: the system millisecond clock and the wall-clock date and time.
// The program uses SystemClock(); tests install a TSettableClock so that zero-correction
// intervals and date/time stamps are deterministic.

#include <cstdint>

struct LocalDateTime {
  int Year = 2000;
  int Month = 1;  // 1..12
  int Day = 1;    // 1..31
  int Hour = 0;   // 0..23
  int Minute = 0;
  int Second = 0;
};

class TClock {
 public:
  virtual ~TClock() = default;
  // Milliseconds since an arbitrary start (the platform's time since system start);
  // wraps around like a signed 32-bit counter. Never blocks.
  virtual std::int32_t SystemMillis() = 0;
  // The local date and time of day.
  virtual LocalDateTime Now() = 0;
};

// The real clock: std::chrono::steady_clock and the local time of system_clock.
TClock& SystemClock();

// A clock that moves only when told.
class TSettableClock : public TClock {
 public:
  std::int32_t SystemMillis() override { return Millis; }
  LocalDateTime Now() override { return DateTime; }
  void Advance(std::int32_t ms) {
    Millis = static_cast<std::int32_t>(static_cast<std::uint32_t>(Millis) +
                                       static_cast<std::uint32_t>(ms));
  }

  std::int32_t Millis = 0;
  LocalDateTime DateTime;
};
