// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The arithmetic of the graph's coordinate system: scales computed in extended precision
// and stored as Real6, reals rounded to pixels half to even. Every conversion saturates, so
// extreme stored values (a Real6 reaches 1.7e38) give far-away pixels, never undefined
// behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

// value rounded to Real6 as if stored from the extended-precision result directly. Going
// through a double first would round twice and could differ in the last Real6 bit.
double RoundReal6Wide(long double value);

// Nearest integer, ties to even, saturated to +-2^62; NaN gives 0. The program never changes
// the rounding mode, and under the default mode llrint rounds half to even in one
// conversion. A truncating conversion after rint would switch the x87 rounding mode twice
// per value, and what that costs depends on where the code happens to lie in memory.
// Inline, so that a loop over many points keeps its operands in registers.
inline std::int64_t RoundHalfEven(long double value) {
  constexpr long double limit = 0x1p62L;
  if (std::fabs(value) < limit) [[likely]]
    return std::llrint(value);
  if (value != value) return 0;  // NaN
  return value > 0 ? std::int64_t{1} << 62 : -(std::int64_t{1} << 62);
}

// value saturated to the 32-bit signed range.
inline int ClampToInt32(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
