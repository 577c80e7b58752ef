// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's clock seam (system milliseconds and local date/time) following a
// TVirtualTime, so that in tests the system millisecond clock, the date/time stamps and the
// simulated timer module all move together.

#include <cstdint>
#include <memory>

#include "drivers/sim/virtual_time.h"
#include "units/clock.h"

class TVirtualClock final : public TClock {
 public:
  // millisAtZero: SystemMillis() when the virtual time is 0; dateAtZero: Now() then.
  explicit TVirtualClock(std::shared_ptr<TVirtualTime> time, std::int32_t millisAtZero = 0,
                         LocalDateTime dateAtZero = {});
  // millisAtZero plus the virtual milliseconds, wrapping like a signed 32-bit counter.
  std::int32_t SystemMillis() override;
  // dateAtZero plus the whole virtual seconds, across days, months and years.
  LocalDateTime Now() override;

 private:
  std::shared_ptr<TVirtualTime> Time;
  std::int32_t MillisAtZero;
  LocalDateTime DateAtZero;
};
