// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/virtual_clock.h"

#include <chrono>
#include <utility>

// Derives a millisecond counter and a calendar date from one TVirtualTime, each as a fixed
// starting value plus the time passed. Both therefore move together, and only when that time does.
TVirtualClock::TVirtualClock(std::shared_ptr<TVirtualTime> time, std::int32_t millisAtZero,
                             LocalDateTime dateAtZero)
    : Time(std::move(time)), MillisAtZero(millisAtZero), DateAtZero(dateAtZero) {}

std::int32_t TVirtualClock::SystemMillis() {
  const auto ms = static_cast<std::uint64_t>(Time->Micros() / 1000);
  // Unsigned addition wraps where signed addition would overflow: from 2147483647, one millisecond
  // more gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(MillisAtZero) +
                                   static_cast<std::uint32_t>(ms));
}

LocalDateTime TVirtualClock::Now() {
  using namespace std::chrono;
  const year_month_day date{year{DateAtZero.Year}, month{static_cast<unsigned>(DateAtZero.Month)},
                            day{static_cast<unsigned>(DateAtZero.Day)}};
  const auto start = sys_days{date} + hours{DateAtZero.Hour} + minutes{DateAtZero.Minute} +
                     seconds{DateAtZero.Second};
  // Parts of a second are dropped: 1999999 microseconds add one second.
  const auto now = start + seconds{Time->Micros() / 1000000};
  // Splitting at midnight carries into day, month and year: 23:59:59 on 31 December plus one
  // second is 00:00:00 on 1 January.
  const auto days = floor<std::chrono::days>(now);
  const year_month_day d{days};
  const hh_mm_ss<seconds> t{now - days};
  LocalDateTime result;
  result.Year = static_cast<int>(d.year());
  result.Month = static_cast<int>(static_cast<unsigned>(d.month()));
  result.Day = static_cast<int>(static_cast<unsigned>(d.day()));
  result.Hour = static_cast<int>(t.hours().count());
  result.Minute = static_cast<int>(t.minutes().count());
  result.Second = static_cast<int>(t.seconds().count());
  return result;
}
