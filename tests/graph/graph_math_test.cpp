// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/graph_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "records/real6.h"

namespace {

class RoundReal6WideAgrees : public testing::TestWithParam<double> {};

// On values a double holds exactly, the wide rounding is the records' own rounding.
TEST_P(RoundReal6WideAgrees, WithTheRecordsRounding) {
  const double v = GetParam();
  EXPECT_EQ(RoundReal6Wide(v), RoundReal6(v));
}

INSTANTIATE_TEST_SUITE_P(Values, RoundReal6WideAgrees,
                         testing::Values(0.0, 7.0, 0.1, 1.0 / 3.0, -2.5e-3, 1195.0 / 16100.0,
                                         1.0 + 0x1p-40, 1.0 + 0x1p-40 + 0x1p-52, -(1.0 + 0x1p-40),
                                         1e30, 1e-30, 1e300, -1e300,
                                         std::numeric_limits<double>::infinity()));

TEST(RoundReal6Wide, RoundsOnceFromTheWideValue) {
  // Just below the midpoint between 1 and the next Real6: the wide value rounds down, while
  // going through a double first lands on the midpoint and rounds up.
  const long double wide = 1.0L + 0x1p-40L - 0x1p-60L;
  EXPECT_EQ(RoundReal6Wide(wide), 1.0);
  EXPECT_EQ(RoundReal6(static_cast<double>(wide)), 1.0 + 0x1p-39);
  EXPECT_EQ(RoundReal6Wide(-wide), -1.0);
  // A carry out of the fraction raises the exponent.
  EXPECT_EQ(RoundReal6Wide(2.0L - 0x1p-41L), 2.0);
  // Beyond the Real6 range the value saturates.
  EXPECT_EQ(RoundReal6Wide(1e40L), Real6Max);
  EXPECT_EQ(RoundReal6Wide(-1e40L), -Real6Max);
}

struct RoundCase {
  long double Value;
  std::int64_t Expected;
};

class RoundHalfEvenCases : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenCases, Rounds) {
  EXPECT_EQ(RoundHalfEven(GetParam().Value), GetParam().Expected);
}

constexpr std::int64_t Big = std::int64_t{1} << 62;

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfEvenCases,
    testing::Values(RoundCase{0.5L, 0}, RoundCase{1.5L, 2}, RoundCase{2.5L, 2}, RoundCase{-0.5L, 0},
                    RoundCase{-1.5L, -2}, RoundCase{-2.5L, -2}, RoundCase{2.4999L, 2},
                    RoundCase{2.5001L, 3}, RoundCase{-7.6L, -8}, RoundCase{1e30L, Big},
                    RoundCase{-1e30L, -Big},
                    RoundCase{std::numeric_limits<long double>::infinity(), Big},
                    RoundCase{std::numeric_limits<long double>::quiet_NaN(), 0}));

TEST(ClampToInt32, Saturates) {
  EXPECT_EQ(ClampToInt32(5), 5);
  EXPECT_EQ(ClampToInt32(-5), -5);
  EXPECT_EQ(ClampToInt32(std::int64_t{1} << 40), std::numeric_limits<int>::max());
  EXPECT_EQ(ClampToInt32(-(std::int64_t{1} << 40)), std::numeric_limits<int>::min());
}

}  // namespace
