// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/run_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "records/real6.h"

namespace {

struct RoundCase {
  double Value;
  std::int32_t Expected;
};

class RoundToInt32Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt32Test, NearestWithTiesToEven) {
  EXPECT_EQ(GetParam().Expected, RoundToInt32(GetParam().Value));
}

// Ties go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, while 2.5001 gives 3. Values
// beyond the range, positive infinity included, end at the 32-bit limits, and NaN gives 0.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt32Test,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                      RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2},
                      RoundCase{2.4999, 2}, RoundCase{2.5001, 3}, RoundCase{-2.6, -3},
                      RoundCase{7.9999999999, 8}, RoundCase{1e12, 2147483647},
                      RoundCase{-1e12, -2147483647 - 1}, RoundCase{std::nan(""), 0},
                      RoundCase{std::numeric_limits<double>::infinity(), 2147483647}));

struct AveragingCase {
  int Damping;
  double Period;  // seconds, stored as Real6 as in the method
  std::int32_t ExpectedMs;
};

class AveragingTimeTest : public ::testing::TestWithParam<AveragingCase> {};

TEST_P(AveragingTimeTest, FromDampingAndPeriodCappedAt2000) {
  const AveragingCase& c = GetParam();
  EXPECT_EQ(c.ExpectedMs, AveragingTimeMs(c.Damping, RoundReal6(c.Period)));
}

// The expected values follow 4 x damping x period in seconds: 4 x 20 x 0.1 is 8 ms, and 4 x 100 x
// 10 is 4000, cut to 2000.
INSTANTIATE_TEST_SUITE_P(Values, AveragingTimeTest,
                         ::testing::Values(AveragingCase{20, 0.1, 8},       // the defaults
                                           AveragingCase{100, 1.0, 400},    //
                                           AveragingCase{100, 10.0, 2000},  // 4000 capped
                                           AveragingCase{100, 5.0, 2000},   // exactly the cap
                                           AveragingCase{0, 100.0, 0},      //
                                           AveragingCase{50, 0.05, 10}));

struct IntervalCase {
  double Period;
  std::int32_t ExpectedMs;
};

class SamplingIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SamplingIntervalTest, PeriodInMilliseconds) {
  EXPECT_EQ(GetParam().ExpectedMs, SamplingIntervalMs(RoundReal6(GetParam().Period)));
}

INSTANTIATE_TEST_SUITE_P(Values, SamplingIntervalTest,
                         ::testing::Values(IntervalCase{0.1, 100}, IntervalCase{0.05, 50},
                                           IntervalCase{100.0, 100000}, IntervalCase{1.0, 1000},
                                           // Damaged settings never give a timer of 0 ms.
                                           IntervalCase{0.0, 1}, IntervalCase{-3.0, 1}));

TEST(WrappingDiffTest, CountsAcrossTheWrapOfTheCounter) {
  // The counter steps from 2147483647 to -2147483648, so the later reading is 1 + 119999 = 120000
  // ms on. A plain signed subtraction would overflow here.
  EXPECT_EQ(120000, WrappingDiff(-2147483647 - 1 + 119999, 2147483647));
  EXPECT_EQ(-5, WrappingDiff(10, 15));
}

}  // namespace
