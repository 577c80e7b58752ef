// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/date_time_text.h"

#include <gtest/gtest.h>

#include <climits>

#include "units/clock.h"

namespace {

// Checks the date and time texts made from a clock, and the clocks themselves. A settable clock
// holds a fixed moment, so the texts can be compared exactly; the system clock is checked only for
// plausible fields and a counter that does not run back. That counter wraps at 32 bits, so two
// readings are compared by their difference.
struct Stamp {
  LocalDateTime now;
  const char* date;
  const char* time;
};

class DateTimeTexts : public ::testing::TestWithParam<Stamp> {};

TEST_P(DateTimeTexts, FromTheClock) {
  TSettableClock clock;
  clock.DateTime = GetParam().now;
  EXPECT_EQ(GetParam().date, CurrentDateText(clock));
  EXPECT_EQ(GetParam().time, CurrentTimeText(clock));
}

// Month, day, minute and second are padded to two digits, the hour is not: 9:05:07. The year 987
// stays at three digits.
INSTANTIATE_TEST_SUITE_P(
    Stamps, DateTimeTexts,
    ::testing::Values(Stamp{{1996, 5, 7, 9, 5, 7}, "1996.05.07", "9:05:07"},
                      Stamp{{2000, 1, 1, 0, 0, 0}, "2000.01.01", "0:00:00"},        // midnight
                      Stamp{{2023, 12, 31, 23, 59, 59}, "2023.12.31", "23:59:59"},  // December
                      Stamp{{2024, 10, 10, 10, 10, 10}, "2024.10.10", "10:10:10"},
                      Stamp{{987, 2, 28, 12, 0, 9}, "987.02.28", "12:00:09"}));

TEST(SettableClock, MillisecondsWrapLikeASigned32BitCounter) {
  TSettableClock clock;
  // One below the maximum plus 3 passes the top by two steps, landing one above the minimum; going
  // back 2 crosses the same edge again.
  clock.Millis = INT32_MAX - 1;
  clock.Advance(3);
  EXPECT_EQ(INT32_MIN + 1, clock.SystemMillis());
  clock.Advance(-2);
  EXPECT_EQ(INT32_MAX, clock.SystemMillis());
}

TEST(SystemClock, GivesAPlausibleLocalTime) {
  const LocalDateTime now = SystemClock().Now();
  EXPECT_GE(now.Year, 2020);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  EXPECT_GE(now.Day, 1);
  EXPECT_LE(now.Day, 31);
  EXPECT_GE(now.Hour, 0);
  EXPECT_LE(now.Hour, 23);
  EXPECT_GE(now.Minute, 0);
  EXPECT_LE(now.Minute, 59);
  EXPECT_GE(now.Second, 0);
  // Sixty allows for a leap second.
  EXPECT_LE(now.Second, 60);
}

TEST(SystemClock, MillisecondsNeverRunBackwards) {
  const std::int32_t first = SystemClock().SystemMillis();
  const std::int32_t second = SystemClock().SystemMillis();
  // Differences are taken modulo 2^32, as every user of the counter must.
  const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(second) -
                                                 static_cast<std::uint32_t>(first));
  EXPECT_GE(elapsed, 0);
}

}  // namespace
