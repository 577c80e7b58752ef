// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/clock.h"

#include <chrono>
#include <ctime>

namespace {

class TSystemClock final : public TClock {
 public:
  std::int32_t SystemMillis() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // Keep the low 32 bits: the count wraps like the platform's millisecond counter.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
  }

  LocalDateTime Now() override {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    LocalDateTime result;
    // localtime_r, not localtime: no shared static buffer.
    if (localtime_r(&now, &local) == nullptr) return result;
    // tm counts years from 1900 and months from 0: December 2023 arrives as 123 and 11.
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    result.Second = local.tm_sec;
    return result;
  }
};

}  // namespace

TClock& SystemClock() {
  static TSystemClock clock;
  return clock;
}
