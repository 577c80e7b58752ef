// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The 6-byte real format in which every stored real number is kept, in memory
// records and in files.
//
//   byte 0      biased exponent e (bias 129); e == 0 means the value 0
//   bytes 1..5  40-bit little-endian field: bit 39 the sign, bits 0..38 the fraction f
//   value       (-1)^s * 2^(e - 129) * (1 + f / 2^39)
//
// Arithmetic is done in double; a value is rounded to Real6 only where it is stored.

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

struct Real6 {
  std::uint8_t Bytes[6] = {0, 0, 0, 0, 0, 0};

  double Get() const;
  void Set(double value);

  friend bool operator==(const Real6&, const Real6&) = default;
};
static_assert(sizeof(Real6) == 6);

// Exact conversion to double (every Real6 value is representable in a double). Inline, so
// that loops over many stored values decode without a call each.
inline double ReadReal6(const std::uint8_t* b) {
  const std::uint32_t e = b[0];
  if (e == 0) return 0.0;
  // 4 + 2 bytes, combined: cheaper than assembling a zeroed 64-bit word byte by byte.
  const std::uint32_t low = std::uint32_t{b[1]} | (std::uint32_t{b[2]} << 8) |
                            (std::uint32_t{b[3]} << 16) | (std::uint32_t{b[4]} << 24);
  const std::uint64_t field = (std::uint64_t{b[5]} << 32) | low;
  const std::uint64_t sign = field >> 39;
  const std::uint64_t fraction = field & ((std::uint64_t{1} << 39) - 1);
  const std::uint64_t bits = (sign << 63) | ((std::uint64_t{e} + 894) << 52) | (fraction << 13);
  return std::bit_cast<double>(bits);
}
inline double ReadReal6(const Real6& r) { return ReadReal6(r.Bytes); }

// Rounds value to Real6: the fraction is rounded by the first dropped bit alone (a half
// rounds away from zero) and a carry out of the fraction raises the exponent. Magnitudes
// below 2^-128 and negative zero give six zero bytes. Magnitudes of 2^127 and above
// (infinities included) saturate to the largest Real6 of that sign; NaN gives zero.
Real6 WriteReal6(double value);
void WriteReal6(double value, std::uint8_t* bytes);

// The largest finite Real6 magnitude, (2 - 2^-39) * 2^126, about 1.7e38.
inline constexpr double Real6Max = 0x1.fffffffffep+126;

// True when value lies inside the range that WriteReal6 represents without saturating.
bool FitsReal6(double value);

// value as it reads back after being stored: ReadReal6(WriteReal6(value)).
inline double RoundReal6(double value) { return WriteReal6(value).Get(); }

// The shortest decimal that reads back to the same stored value: the fewest significant
// digits d (1 to 17) for which the value, rounded to d digits, parsed as a double and stored
// again, gives the value's own Real6. Written with "." and without a locale, in plain
// fixed-point form for magnitudes from 1e-5 up to below 1e15 ("12.3", "90", "-250",
// "0.00123"), else in exponent form ("1.5e-07", "1.7014118346e+38"); 0 as "0". For
// programs that read the numbers back (CSV, JSON), where the decimals of the axes would
// lose digits and the double's own shortest form would show the rounding to 40 bits
// ("12.299999999997").
std::string ShortestReal6Text(const Real6& value);

inline double Real6::Get() const { return ReadReal6(Bytes); }
inline void Real6::Set(double value) { WriteReal6(value, Bytes); }
