#pragma once
// The arithmetic of the graph's coordinate system: scales computed in extended precision
// and stored as Real6, reals rounded to pixels half to even. Every conversion saturates, so
// extreme stored values (a Real6 reaches 1.7e38) give far-away pixels, never undefined
// behaviour.

#include <cstdint>

// value rounded to Real6 as if stored from the extended-precision result directly. Going
// through a double first would round twice and could differ in the last Real6 bit.
double RoundReal6Wide(long double value);

// Nearest integer, ties to even (under the default rounding mode), saturated to +-2^62; NaN
// gives 0.
std::int64_t RoundHalfEven(long double value);

// value saturated to the 32-bit signed range.
int ClampToInt32(std::int64_t value);
