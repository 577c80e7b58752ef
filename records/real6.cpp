// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/real6.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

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

std::string ShortestReal6Text(const Real6& value) {
  const double v = value.Get();
  if (v == 0) return "0";
  // Compared with the value's canonical bytes, so that a stored zero or a field with stray
  // bits compares by what it reads as.
  const Real6 canonical = WriteReal6(v);
  char buffer[48];
  for (int digits = 1; digits <= 17; ++digits) {
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, digits - 1);
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    if (digits < 17 && WriteReal6(back) != canonical) continue;
    // "-d.ddde+XX": the sign, the digits and the decimal exponent.
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    if (exponent < -5 || exponent >= 15) return std::string(text);
    const bool negative = text[0] == '-';
    std::string mantissa;
    for (const char c : text.substr(0, e)) {
      if (c >= '0' && c <= '9') mantissa += c;
    }
    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(mantissa.size());
    if (exponent < 0) {
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent >= count - 1) {
      out += mantissa + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else {
      const auto point = static_cast<std::size_t>(exponent + 1);
      out += mantissa.substr(0, point) + "." + mantissa.substr(point);
    }
    return out;
  }
  return {};  // not reached: 17 digits give the double itself
}
