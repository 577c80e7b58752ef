#include "graph/graph_math.h"

#include <cmath>
#include <limits>

#include "records/real6.h"

double RoundReal6Wide(long double value) {
  if (value == 0 || !std::isfinite(value)) return RoundReal6(static_cast<double>(value));
  // Keep 40 significant bits (the hidden bit and 39 fraction bits) and round by the first
  // dropped bit alone, as the Real6 writer does; the result is exact in a double.
  int exponent = 0;
  const long double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  const long double top = std::floor(std::ldexp(mantissa, 40) + 0.5L);
  const long double rounded = std::ldexp(top, exponent - 40);
  return RoundReal6(static_cast<double>(value < 0 ? -rounded : rounded));
}

std::int64_t RoundHalfEven(long double value) {
  if (std::isnan(value)) return 0;
  constexpr long double limit = 0x1p62L;
  if (value >= limit) return std::int64_t{1} << 62;
  if (value <= -limit) return -(std::int64_t{1} << 62);
  // rint rounds like nearbyint under the default rounding mode, but without saving and
  // restoring the floating-point environment, which made it the cost of a whole repaint.
  return static_cast<std::int64_t>(std::rint(value));
}

int ClampToInt32(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
