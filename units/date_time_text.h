// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The date and time stamps of a run.

#include <string>

#include "units/clock.h"

// year.month.day, for example 1996.05.07.
std::string CurrentDateText(TClock& clock = SystemClock());
// hour:minute:second without a leading zero on the hour, for example 9:05:07.
std::string CurrentTimeText(TClock& clock = SystemClock());
