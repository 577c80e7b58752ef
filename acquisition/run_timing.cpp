// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/run_timing.h"

#include <cmath>
#include <limits>

std::int32_t RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  if (v <= lo) return std::numeric_limits<std::int32_t>::min();
  if (v >= hi) return std::numeric_limits<std::int32_t>::max();
  // Done by hand rather than with nearbyint: the result must not depend on the FPU's
  // current rounding mode.
  double whole = std::floor(v);
  const double frac = v - whole;
  // 2.5 has the even whole part 2 and stays 2, 3.5 becomes 4; -2.5 floors to the odd -3 and
  // becomes -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<std::int32_t>(whole);
}

std::int32_t AveragingTimeMs(int damping, double periodSeconds) {
  // Damping 50 at 0.5 s gives 100 ms; damping 100 at 10 s gives 4000 and is cut to 2000.
  const std::int32_t ms = RoundToInt32(damping * periodSeconds * 4.0);
  return ms > MaxAveragingMs ? MaxAveragingMs : ms;
}

std::int32_t SamplingIntervalMs(double periodSeconds) {
  const std::int32_t ms = RoundToInt32(periodSeconds * 1000.0);
  return ms < 1 ? 1 : ms;
}
