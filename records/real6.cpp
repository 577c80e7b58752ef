#include "records/real6.h"

#include <bit>
#include <cmath>

namespace {

constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;

// Biased Real6 exponent and 39-bit fraction of a finite, non-zero double, after rounding.
// Returns the exponent before range checks (may be <= 0 or > 255).
int Encode(double value, std::uint64_t& fraction) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int doubleExponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t frac52 = bits & ((std::uint64_t{1} << 52) - 1);
  int e;
  if (doubleExponent == 0) {
    // Subnormal doubles lie far below 2^-128.
    return 0;
  }
  e = doubleExponent - 1023 + 129;
  fraction = frac52 >> 13;
  if (frac52 & (std::uint64_t{1} << 12)) {
    ++fraction;
    if (fraction > FractionMask) {
      fraction = 0;
      ++e;
    }
  }
  return e;
}

}  // namespace

double ReadReal6(const std::uint8_t* b) {
  const std::uint32_t e = b[0];
  if (e == 0) return 0.0;
  // 4 + 2 bytes, combined: cheaper than assembling a zeroed 64-bit word byte by byte.
  const std::uint32_t low = std::uint32_t{b[1]} | (std::uint32_t{b[2]} << 8) |
                            (std::uint32_t{b[3]} << 16) | (std::uint32_t{b[4]} << 24);
  const std::uint64_t high = b[5];
  const std::uint64_t field = (high << 32) | low;
  const std::uint64_t sign = field >> 39;
  const std::uint64_t fraction = field & FractionMask;
  const std::uint64_t bits = (sign << 63) | ((std::uint64_t{e} + 894) << 52) | (fraction << 13);
  return std::bit_cast<double>(bits);
}

void WriteReal6(double value, std::uint8_t* b) {
  for (int i = 0; i < 6; ++i) b[i] = 0;
  if (value == 0.0 || std::isnan(value)) return;
  const bool negative = std::signbit(value);
  std::uint64_t fraction = 0;
  int e;
  if (std::isinf(value)) {
    e = 256;
  } else {
    e = Encode(value, fraction);
  }
  if (e <= 0) return;
  if (e > 255) {
    e = 255;
    fraction = FractionMask;
  }
  const std::uint64_t field = fraction | (negative ? (std::uint64_t{1} << 39) : 0);
  b[0] = static_cast<std::uint8_t>(e);
  for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(field >> (8 * i));
}

Real6 WriteReal6(double value) {
  Real6 r;
  WriteReal6(value, r.Bytes);
  return r;
}

bool FitsReal6(double value) {
  if (std::isnan(value)) return false;
  if (std::isinf(value)) return false;
  if (value == 0.0) return true;
  std::uint64_t fraction = 0;
  return Encode(value, fraction) <= 255;
}
