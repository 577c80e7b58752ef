// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/date_time_text.h"

#include "units/number_text.h"

namespace {

// At least two digits, with a leading zero below 10.
std::string TwoDigits(int value) {
  std::string text = FormatWhole(value);
  if (value >= 0 && value < 10) text.insert(0, 1, '0');
  return text;
}

}  // namespace

std::string CurrentDateText(TClock& clock) {
  const LocalDateTime now = clock.Now();
  return FormatWhole(now.Year) + "." + TwoDigits(now.Month) + "." + TwoDigits(now.Day);
}

std::string CurrentTimeText(TClock& clock) {
  const LocalDateTime now = clock.Now();
  return FormatWhole(now.Hour) + ":" + TwoDigits(now.Minute) + ":" + TwoDigits(now.Second);
}
