// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct Real6Case {
  double Value;
  // Exponent first, biased by 129, then 39 fraction bits from low byte to high, with the sign in
  // the top bit of the last byte. 24.0 is 1.5 * 2^4: 4 + 129 = 0x85, and the fraction 0.5 sets
  // 0x40.
  std::uint8_t Bytes[6];
};

class Real6Examples : public ::testing::TestWithParam<Real6Case> {};

TEST_P(Real6Examples, WritesTheFileBytes) {
  const Real6Case& c = GetParam();
  const Real6 r = WriteReal6(c.Value);
  EXPECT_EQ(0, std::memcmp(r.Bytes, c.Bytes, 6)) << c.Value;
}

TEST_P(Real6Examples, ReadsBackWithinHalfAUnitOfTheLastBit) {
  const Real6Case& c = GetParam();
  const double back = ReadReal6(c.Bytes);
  // Half a unit is 2^-40 of the power of two at or below the magnitude, so this bound is never
  // tighter than that. For 0.0 it is 0 and the match must be exact.
  EXPECT_NEAR(back, c.Value, std::fabs(c.Value) * std::ldexp(1.0, -40));
}

INSTANTIATE_TEST_SUITE_P(
    FileOrder, Real6Examples,
    ::testing::Values(Real6Case{0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
                      Real6Case{0.055, {0x7C, 0x7B, 0x14, 0xAE, 0x47, 0x61}},
                      Real6Case{1.0, {0x81, 0, 0, 0, 0, 0}}, Real6Case{2.0, {0x82, 0, 0, 0, 0, 0}},
                      Real6Case{16.0, {0x85, 0, 0, 0, 0, 0}},
                      Real6Case{24.0, {0x85, 0, 0, 0, 0, 0x40}},
                      Real6Case{100.0, {0x87, 0, 0, 0, 0, 0x48}},
                      Real6Case{-1.0, {0x81, 0, 0, 0, 0, 0x80}}, Real6Case{0.0, {0, 0, 0, 0, 0, 0}},
                      // the smallest magnitude that is kept
                      Real6Case{std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}}));

TEST(Real6, ReadsTheDocumentedValuesExactly) {
  const std::uint8_t tenth[6] = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  const std::uint8_t small[6] = {0x7C, 0x7B, 0x14, 0xAE, 0x47, 0x61};
  EXPECT_EQ(ReadReal6(tenth), 0.10000000000002274);
  EXPECT_EQ(ReadReal6(small), 0.05500000000000682);
}

TEST(Real6, ZeroExponentReadsAsZeroWhateverTheOtherBytes) {
  const std::uint8_t bytes[6] = {0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF};
  EXPECT_EQ(ReadReal6(bytes), 0.0);
  // EXPECT_EQ takes -0.0 for 0.0, so the sign bit set in the last byte needs this check of its
  // own.
  EXPECT_FALSE(std::signbit(ReadReal6(bytes)));
}

TEST(Real6, RoundsByTheFirstDroppedBitAwayFromZero) {
  const double unit = std::ldexp(1.0, -39);  // one unit of the fraction at exponent 0
  struct {
    double In;
    double Out;
  } cases[] = {
      {1.0 + unit / 2, 1.0 + unit},                  // exactly half: up
      {-(1.0 + unit / 2), -(1.0 + unit)},            // half of a negative: away from zero
      {1.0 + unit / 2 - std::ldexp(1.0, -52), 1.0},  // just below half: down
      {1.0 + unit + unit / 2, 1.0 + 2 * unit},       // odd fraction rounds up as well
      {2.0 - unit / 2, 2.0},                         // carry out of the fraction
      {std::ldexp(2.0 - unit / 2, 40), std::ldexp(1.0, 41)},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundReal6(c.In), c.Out) << c.In;
  EXPECT_EQ(WriteReal6(2.0 - unit / 2), WriteReal6(2.0));
}

TEST(Real6, TinyValuesAndNegativeZeroBecomeSixZeroBytes) {
  const Real6 zero;
  EXPECT_EQ(WriteReal6(-0.0), zero);
  // 2^-129 would need exponent byte 0, which already means zero.
  EXPECT_EQ(WriteReal6(std::ldexp(1.0, -129)), zero);
  EXPECT_EQ(WriteReal6(-std::ldexp(1.5, -130)), zero);
  EXPECT_EQ(WriteReal6(std::numeric_limits<double>::denorm_min()), zero);
  EXPECT_EQ(WriteReal6(std::numeric_limits<double>::quiet_NaN()), zero);
  // Just below 2^-128 rounds up to it: the carry raises the exponent to 1.
  const Real6 up = WriteReal6(std::ldexp(2.0 - std::ldexp(1.0, -45), -129));
  EXPECT_EQ(up.Bytes[0], 1);
}

TEST(Real6, MagnitudesFrom2To127SaturateKeepingTheSign) {
  const std::uint8_t max[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const std::uint8_t min[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // 2^127 would need exponent 256. The last value still has exponent 255, but its first dropped
  // bit is set and the carry runs through the full fraction up to 2^127.
  for (double v : {std::ldexp(1.0, 127), 1e300, std::numeric_limits<double>::infinity(),
                   std::ldexp(2.0 - std::ldexp(1.0, -41), 126)}) {
    EXPECT_EQ(0, std::memcmp(WriteReal6(v).Bytes, max, 6)) << v;
    EXPECT_EQ(0, std::memcmp(WriteReal6(-v).Bytes, min, 6)) << v;
  }
  EXPECT_EQ(ReadReal6(max), Real6Max);
  EXPECT_TRUE(FitsReal6(Real6Max));
  EXPECT_TRUE(FitsReal6(-1e38));
  EXPECT_FALSE(FitsReal6(std::ldexp(1.0, 127)));
  EXPECT_FALSE(FitsReal6(-1e39));
  EXPECT_FALSE(FitsReal6(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(FitsReal6(1e-300));  // reads as 0, which fits
}

// Exponent 0 is left out: it reads as 0 whatever follows, and the other bytes would come back as
// zeros.
TEST(Real6, EveryEncodingReadsBackToItself) {
  // Sweep exponents and fraction patterns, including the sign bit.
  for (int e = 1; e <= 255; e += 7) {
    // The last pattern sets bit 39, which lands in the sign bit.
    for (std::uint64_t f : {0ull, 1ull, 0x4CCCCCCCCDull, 0x7FFFFFFFFFull, 0x8000000001ull}) {
      std::uint8_t b[6] = {static_cast<std::uint8_t>(e)};
      for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(f >> (8 * i));
      const Real6 again = WriteReal6(ReadReal6(b));
      EXPECT_EQ(0, std::memcmp(again.Bytes, b, 6)) << e << " " << f;
    }
  }
}

// ---- The shortest decimal of a stored value

struct ShortestCase {
  double Stored;  // stored with WriteReal6
  const char* Text;
};

class ShortestReal6 : public ::testing::TestWithParam<ShortestCase> {};

// A value typed or measured as a short decimal comes back as that decimal, not as the
// digits of its rounding to 40 bits; plain fixed-point form while it is readable.
TEST_P(ShortestReal6, GivesTheDecimalItWasStoredFrom) {
  EXPECT_EQ(ShortestReal6Text(WriteReal6(GetParam().Stored)), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShortestReal6,
    ::testing::Values(ShortestCase{12.3, "12.3"}, ShortestCase{90, "90"},
                      ShortestCase{-250, "-250"}, ShortestCase{4567, "4567"},
                      ShortestCase{0.1, "0.1"}, ShortestCase{0.055, "0.055"},
                      ShortestCase{1234.5678, "1234.5678"}, ShortestCase{0.00123, "0.00123"},
                      ShortestCase{0.00001, "0.00001"}, ShortestCase{100000, "100000"},
                      ShortestCase{123456789012.0, "123456789012"}, ShortestCase{1.5e-7, "1.5e-07"},
                      ShortestCase{-2.5e20, "-2.5e+20"}, ShortestCase{1e15, "1e+15"},
                      ShortestCase{0, "0"}));

TEST(ShortestReal6, AZeroExponentIsZeroWhateverTheOtherBytes) {
  Real6 stray;
  const std::uint8_t bytes[6] = {0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF};
  std::memcpy(stray.Bytes, bytes, 6);
  EXPECT_EQ(ShortestReal6Text(stray), "0");
}

// Over exponents and fraction patterns: the text reads back (strtod, then stored again) to
// the same bytes, and the same value rounded to one significant digit less would not.
TEST(ShortestReal6, ReadsBackToTheSameBytesWithNoDigitToSpare) {
  for (int e = 1; e <= 255; e += 3) {
    for (std::uint64_t f : {0ull, 1ull, 0x4CCCCCCCCDull, 0x7FFFFFFFFFull, 0x8000000001ull,
                            0x123456789Aull, 0xFEDCBA9876ull}) {
      Real6 r;
      r.Bytes[0] = static_cast<std::uint8_t>(e);
      for (int i = 0; i < 5; ++i) r.Bytes[1 + i] = static_cast<std::uint8_t>(f >> (8 * i));
      const std::string text = ShortestReal6Text(r);
      EXPECT_EQ(WriteReal6(std::strtod(text.c_str(), nullptr)), r) << text;
      // Its significant digits: those of the part before any exponent, less the leading and
      // trailing zeros.
      std::string significant;
      for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9') significant += c;
      }
      significant.erase(0, significant.find_first_not_of('0'));
      significant.erase(significant.find_last_not_of('0') + 1);
      const int digits = static_cast<int>(significant.size());
      if (digits > 1) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, r.Get());
        EXPECT_NE(WriteReal6(std::strtod(shorter, nullptr)), r) << text << " vs " << shorter;
      }
    }
  }
}

}  // namespace
