#include "records/real6.h"

#include <bit>

namespace {

constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;
constexpr std::uint64_t SignBit40 = std::uint64_t{1} << 39;

// The 40-bit field and exponent byte of a double, rounded; returns false for the values
// that become six zero bytes.
struct Encoded {
  int Exponent;  // biased Real6 exponent, before range checks
  std::uint64_t Fraction;
};

inline Encoded Encode(std::uint64_t bits) {
  const int doubleExponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t frac52 = bits & ((std::uint64_t{1} << 52) - 1);
  // Subnormal doubles (exponent field 0) lie far below 2^-128 and come out <= 0 here.
  int e = doubleExponent - 1023 + 129;
  std::uint64_t fraction = (frac52 >> 13) + ((frac52 >> 12) & 1);
  if (fraction > FractionMask) {  // carry out of the fraction
    fraction = 0;
    ++e;
  }
  return {e, fraction};
}

}  // namespace

void WriteReal6(double value, std::uint8_t* b) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const bool nan = (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull &&
                   (bits & 0x000FFFFFFFFFFFFFull) != 0;
  Encoded enc = Encode(bits);
  std::uint64_t field;
  if (enc.Exponent <= 0 || nan) {
    // Zero, negative zero, magnitudes below 2^-128 and NaN.
    enc.Exponent = 0;
    field = 0;
  } else {
    if (enc.Exponent > 255) {  // 2^127 and above, infinities: saturate
      enc.Exponent = 255;
      enc.Fraction = FractionMask;
    }
    field = enc.Fraction | ((bits >> 63) ? SignBit40 : 0);
  }
  b[0] = static_cast<std::uint8_t>(enc.Exponent);
  b[1] = static_cast<std::uint8_t>(field);
  b[2] = static_cast<std::uint8_t>(field >> 8);
  b[3] = static_cast<std::uint8_t>(field >> 16);
  b[4] = static_cast<std::uint8_t>(field >> 24);
  b[5] = static_cast<std::uint8_t>(field >> 32);
}

Real6 WriteReal6(double value) {
  Real6 r;
  WriteReal6(value, r.Bytes);
  return r;
}

bool FitsReal6(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  if ((bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) return false;  // inf, NaN
  return Encode(bits).Exponent <= 255;
}
