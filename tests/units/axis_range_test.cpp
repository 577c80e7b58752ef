// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/axis_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "records/real6.h"

namespace {

// Checks how pairs of limit texts become an AxisRange and how a value is then shown in that
// range's unit. Tables of cases drive the tests: accepted pairs must fill the whole range, refused
// pairs must leave a preset range as it was, and further tables fix the decimals and the displayed
// text. Parse picks the time or the capacitance parser. Each of these also installs its unit table
// for later ParseUnitText calls, so the order of calls matters in the tests of that function.
enum class Axis { Time, Capacitance };

// Passes the parser's result on unchanged: true means the range was filled, false means the texts
// were refused.
bool Parse(Axis axis, AxisRange& range, const AxisTexts& texts) {
  return axis == Axis::Time ? ParseTimeText(range, texts) : ParseCapacitanceText(range, texts);
}

// A range no parse produces, to see that a failed parse leaves every field alone.
AxisRange Sentinel() {
  // The numbers are exact in binary, so ExpectSame can compare them with plain equality. A factor
  // of 7 and the name "xyz" belong to no unit table, so a parser that writes a field before it has
  // accepted both texts is caught.
  AxisRange r;
  r.Low = -123.25;
  r.High = 456.5;
  r.MaxAbs = 456.5;
  r.Decimals = 2;
  r.UnitFactor = 7;
  r.UnitName = "xyz";
  return r;
}

// Compares without a tolerance, because a refused parse must not write at all. A field added to
// AxisRange has to be added here and in Sentinel, or the refusal tests cannot see it being
// overwritten.
void ExpectSame(const AxisRange& a, const AxisRange& b) {
  EXPECT_EQ(a.Low, b.Low);
  EXPECT_EQ(a.High, b.High);
  EXPECT_EQ(a.MaxAbs, b.MaxAbs);
  EXPECT_EQ(a.Decimals, b.Decimals);
  EXPECT_EQ(a.UnitFactor, b.UnitFactor);
  EXPECT_EQ(a.UnitName, b.UnitName);
}

// The negative powers of ten are held as the nearest 6-byte reals, so results built from
// them differ from the decimal value in the 12th digit or so.
void ExpectClose(double expected, double actual, const char* what) {
  // The tolerance is relative above 1 and fixed below it: an expected 7200 allows 7.2e-8, an
  // expected 0 allows 1e-11. Without the floor of 1, an expected 0 would demand an exact result.
  EXPECT_NEAR(expected, actual, 1e-11 * std::fmax(1.0, std::fabs(expected))) << what;
}

// A value fits the 6-byte format when rounding to that format leaves it unchanged. NaN never
// passes, as it is unequal to itself.
bool IsReal6(double v) { return RoundReal6(v) == v; }

// The limits are in seconds or picofarads whatever unit the texts use, while factor and unit
// describe the display: "5 nF" gives high 5000 with factor 1000.
struct GoodCase {
  Axis axis;
  const char* min;
  const char* max;
  double low;
  double high;
  int decimals;
  double factor;
  const char* unit;
};

class ParseAccepts : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ParseAccepts, FillsTheWholeRange) {
  const GoodCase& c = GetParam();
  // Starting from the sentinel, a field that the parser forgets to set keeps its odd value and
  // fails a check below.
  AxisRange range = Sentinel();
  ASSERT_TRUE(Parse(c.axis, range, MakeAxisTexts(c.min, c.max)));
  ExpectClose(c.low, range.Low, "Low");
  ExpectClose(c.high, range.High, "High");
  ExpectClose(std::fmax(std::fabs(c.low), std::fabs(c.high)), range.MaxAbs, "MaxAbs");
  // Exact on purpose: MaxAbs must be the larger of the two stored magnitudes, not one worked out
  // from unrounded limits. For "100 s" to "0 s" it comes from Low.
  EXPECT_EQ(range.MaxAbs, std::fmax(std::fabs(range.Low), std::fabs(range.High)));
  EXPECT_EQ(c.decimals, range.Decimals);
  ExpectClose(c.factor, range.UnitFactor, "UnitFactor");
  EXPECT_EQ(c.unit, range.UnitName);
  for (double v : {range.Low, range.High, range.MaxAbs, range.UnitFactor}) {
    EXPECT_TRUE(IsReal6(v)) << v;
    // Minus zero compares equal to 0, so only the sign bit can tell them apart.
    EXPECT_FALSE(v == 0 && std::signbit(v)) << "negative zero";
  }
}

constexpr Axis T = Axis::Time;
constexpr Axis C = Axis::Capacitance;

// Each limit is its number times the multiplier of its own unit, and the display unit is that of
// the upper text. "1.5 min" to "2 h" gives 1.5 * 60 = 90 and 2 * 3600 = 7200, shown in h with
// factor 3600. The larger number as written is 2, hence 3 decimals.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseAccepts,
    ::testing::Values(
        GoodCase{T, "0", "100 s", 0, 100, 1, 1, "s"},
        GoodCase{T, "500 ms", "2 s", 0.5, 2, 1, 1, "s"},  // decimals from 500 as written
        GoodCase{C, "0 nF", "5 nF", 0, 5000, 3, 1000, "nF"},
        GoodCase{T, "1.5 min", "2 h", 90, 7200, 3, 3600, "h"},
        GoodCase{T, "1 0 0 s", "200 s", 100, 200, 1, 1, "s"},  // spaces anywhere
        GoodCase{T, "s100", "200s", 100, 200, 1, 1, "s"},      // unit anywhere
        GoodCase{T, "1e3 ms", "2 s", 1, 2, 0, 1, "s"},         // 1000 as written
        GoodCase{T, "100 s", "0 s", 100, 0, 1, 1, "s"},        // reversed limits
        GoodCase{T, "-5 s", "5 s", -5, 5, 3, 1, "s"},
        GoodCase{T, "0", "20 min", 0, 1200, 2, 60, "min"},  // bare lower in the upper unit
        GoodCase{T, "2 ms", "1 ns", 0.002, 1e-9, 3, 1e-9, "ns"},
        GoodCase{T, "0", "0.5 us", 0, 5e-7, 4, 1e-6, "us"},
        GoodCase{T, "0", "3 ps", 0, 3e-12, 3, 1e-12, "ps"},
        GoodCase{T, "+.5 s", "5. s", 0.5, 5, 3, 1, "s"},
        GoodCase{T, "0", "1E2 s", 0, 100, 1, 1, "s"},
        GoodCase{T, "1e-50 s", "1 s", 0, 1, 3, 1, "s"},  // too small for a 6-byte real: 0
        GoodCase{T, "-0", "1 s", 0, 1, 3, 1, "s"},       // no negative zero stored
        GoodCase{C, "100 pF", "1 uF", 100, 1e6, 1, 1e6, "uF"},
        GoodCase{C, "0", "2 F", 0, 2e12, 3, 1e12, "F"},
        GoodCase{C, "0", "3 mF", 0, 3e9, 3, 1e9, "mF"},  // "mF" is found before "F"
        GoodCase{C, "1 nF", "1.5e3 pF", 1000, 1500, 0, 1, "pF"}));

struct BadCase {
  Axis axis;
  const char* min;
  const char* max;
};

class ParseRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(ParseRefuses, LeavesTheRangeUntouched) {
  const BadCase& c = GetParam();
  // The preset values reveal a partial write. In the row "5" to "5 nF" both texts can be read and
  // only their equality refuses them, yet Low must still be -123.25.
  AxisRange range = Sentinel();
  EXPECT_FALSE(Parse(c.axis, range, MakeAxisTexts(c.min, c.max)));
  ExpectSame(Sentinel(), range);
}

// Range and equality are judged on the scaled, rounded limits as well as on the numbers written.
// 1e36 alone fits a 6-byte real, but 1e36 h is 3.6e39 seconds and does not. 1e-30 ps is 1e-42
// seconds, which reads as 0 and so equals the upper "0 s".
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseRefuses,
    ::testing::Values(BadCase{T, "", "100 s"},                 // empty lower text
                      BadCase{T, "0", ""},                     // empty upper text
                      BadCase{T, "0", "100"},                  // upper text without a unit
                      BadCase{C, "5", "5 nF"},                 // bare lower in nF: equal limits
                      BadCase{T, "1 s", "1.0000000000001 s"},  // equal once stored
                      BadCase{T, "10 S", "20 s"},              // case matters
                      BadCase{T, "0", "10 S"},                 //
                      BadCase{C, "0", "5 nf"},                 //
                      BadCase{T, "5 mins", "10 s"},            // "min" found, "5s" is no number
                      BadCase{T, "0", "5 mins"},               //
                      BadCase{T, "1,5 s", "2 s"},              // a comma is no decimal point
                      BadCase{T, "0", "1,5 s"},                //
                      BadCase{T, "5\ts", "10 s"},              // only code 32 is removed
                      BadCase{T, "0", "5 F"},                  // a capacitance unit on time
                      BadCase{C, "0", "5 s"},                  // a time unit on capacitance
                      BadCase{T, "0", "inf s"},                // no infinities
                      BadCase{T, "nan", "1 s"},                // no NaN
                      BadCase{T, "0x10", "20 s"},              // no hexadecimal
                      BadCase{T, "1e s", "2 s"},               // exponent without digits
                      BadCase{T, "1 s s", "2 s"},              // one unit only
                      BadCase{T, "0", "2e38 s"},               // number beyond the 6-byte range
                      BadCase{T, "-2e38 s", "1 s"},            //
                      BadCase{T, "1e400", "1 s"},              // beyond even a double
                      BadCase{T, "0", "1e36 h"},               // scaled value beyond the range
                      BadCase{C, "0", "1e30 F"},               //
                      BadCase{T, "1e36 h", "1 s"},             //
                      BadCase{T, "0", "1e-50 s"},              // too small reads 0: equal limits
                      BadCase{T, "1e-30 ps", "0 s"}));         //

// Decimals follow the larger magnitude of the two numbers as written.
struct DecimalsCase {
  const char* min;
  const char* max;
  int decimals;
};

class ParseDecimals : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(ParseDecimals, FollowTheLargerNumberAsWritten) {
  AxisRange range;
  ASSERT_TRUE(ParseTimeText(range, MakeAxisTexts(GetParam().min, GetParam().max)));
  EXPECT_EQ(GetParam().decimals, range.Decimals);
}

// The steps are at 1, 10, 100 and 1000: below 1 gives 4 decimals, and each step takes one away,
// down to 0 from 1000 on. Units play no part: "0.5 h" gives 4 although it is 1800 seconds, and
// "0.5 min" to "0.9 s" goes by 0.9, not by the 30 seconds.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ParseDecimals,
    ::testing::Values(DecimalsCase{"0", "0.999 s", 4}, DecimalsCase{"0", "1 s", 3},
                      DecimalsCase{"0", "9.99 s", 3}, DecimalsCase{"0", "10 s", 2},
                      DecimalsCase{"0", "99.9 s", 2}, DecimalsCase{"0", "100 s", 1},
                      DecimalsCase{"0", "999 s", 1}, DecimalsCase{"0", "1000 s", 0},
                      DecimalsCase{"-1000", "1 s", 0},  // magnitude
                      DecimalsCase{"0", "0.5 h", 4},    // before scaling
                      DecimalsCase{"0.5 min", "0.9 s", 4}));

// The search runs from the end of a table to its start, so a name that is the tail of another must
// stand before it in the table. If "s" were tried before "ms", "5 ms" would leave "5m", which is
// no number.
TEST(UnitTables, NamesInSearchOrderReversed) {
  const char* time[] = {"s", "min", "h", "ms", "us", "ns", "ps"};
  const char* cap[] = {"F", "pF", "nF", "uF", "mF"};
  for (int i = 0; i < TimeUnitCount; ++i) EXPECT_STREQ(time[i], TimeUnits[i].Name);
  for (int i = 0; i < CapacitanceUnitCount; ++i) EXPECT_STREQ(cap[i], CapacitanceUnits[i].Name);
}

// Exact equality, since 1e-3 and the smaller powers have no exact binary form and must be held as
// the rounded 6-byte value. The lists use the same index order as the name test, so a new unit
// needs an entry in both.
TEST(UnitTables, MultipliersAreTheNearestRealSix) {
  const double time[] = {1, 60, 3600, 1e-3, 1e-6, 1e-9, 1e-12};
  const double cap[] = {1e12, 1, 1e3, 1e6, 1e9};
  for (int i = 0; i < TimeUnitCount; ++i) {
    EXPECT_EQ(RoundReal6(time[i]), TimeUnits[i].Multiplier) << TimeUnits[i].Name;
  }
  for (int i = 0; i < CapacitanceUnitCount; ++i) {
    EXPECT_EQ(RoundReal6(cap[i]), CapacitanceUnits[i].Multiplier) << CapacitanceUnits[i].Name;
  }
}

// ParseUnitText is not told the axis; it reads with the table that the last time or capacitance
// parse installed. That state outlives a single call, so the test sets it before each pair of
// checks and shows that units of the other axis are then refused.
TEST(ParseUnitText, UsesTheTableOfTheLastParse) {
  AxisRange range;
  ASSERT_TRUE(ParseCapacitanceText(range, MakeAxisTexts("0", "1 pF")));
  EXPECT_TRUE(ParseUnitText(range, MakeAxisTexts("0", "5 nF")));
  EXPECT_EQ(5000, range.High);
  EXPECT_FALSE(ParseUnitText(range, MakeAxisTexts("0", "5 ms")));

  ASSERT_TRUE(ParseTimeText(range, MakeAxisTexts("0", "1 s")));
  EXPECT_TRUE(ParseUnitText(range, MakeAxisTexts("0", "2 min")));
  EXPECT_EQ(120, range.High);
  EXPECT_FALSE(ParseUnitText(range, MakeAxisTexts("0", "5 nF")));
}

TEST(ParseUnitText, FailedParseStillInstallsItsTable) {
  AxisRange range;
  // The texts are refused, but the switch to the capacitance table stays. A caller cannot take a
  // failed parse to have changed nothing.
  ASSERT_FALSE(ParseCapacitanceText(range, MakeAxisTexts("", "")));
  EXPECT_TRUE(ParseUnitText(range, MakeAxisTexts("0", "5 uF")));
}

// A stored field need not hold a NUL: all 21 bytes are read, and nothing of the next field.
TEST(ParseTimeText, FieldsWithoutTerminator) {
  AxisTexts texts;
  // Each literal has 21 characters, so the copy leaves out its closing NUL. A reader that stopped
  // after 20 bytes would find the lower text blank and the upper one without its unit.
  std::memcpy(texts.Min.Bytes, "                    5", 21);
  std::memcpy(texts.Max.Bytes, "                 10 s", 21);
  AxisRange range;
  ASSERT_TRUE(ParseTimeText(range, texts));
  EXPECT_EQ(5, range.Low);
  EXPECT_EQ(10, range.High);
}

// Twenty characters and a closing NUL fill the 21 bytes, so a text made here is terminated even
// when it was cut.
TEST(MakeAxisTexts, CutsEachTextToTwentyCharacters) {
  const AxisTexts texts = MakeAxisTexts("123456789012345678901234", "5 s");
  EXPECT_EQ("12345678901234567890", texts.Min.Get());
  EXPECT_EQ(0, texts.Min.Bytes[20]);
  EXPECT_EQ("5 s", texts.Max.Get());
}

// The limits only set up the range, which supplies unit, factor and decimals; base is the value to
// show, in seconds or picofarads.
struct ShowCase {
  const char* min;
  const char* max;
  bool capacitance;
  double base;
  const char* text;
};

class FormatWithUnitShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(FormatWithUnitShows, ValueInTheDisplayUnit) {
  const ShowCase& c = GetParam();
  AxisRange axis;
  ASSERT_TRUE(Parse(c.capacitance ? C : T, axis, MakeAxisTexts(c.min, c.max)));
  EXPECT_EQ(c.text, FormatWithUnit(c.base, axis));
}

// The base value is divided by the factor and then rounded: 90 seconds on a range up to "30 min"
// is 90 / 60 = 1.5, with 2 decimals "1.50 min". A small negative value that rounds to zero loses
// its sign, as -0.1 pF does in nF.
INSTANTIATE_TEST_SUITE_P(StatusFields, FormatWithUnitShows,
                         ::testing::Values(ShowCase{"0", "5 nF", true, 2345, "2.345 nF"},
                                           ShowCase{"0", "5 nF", true, 2345.6, "2.346 nF"},
                                           ShowCase{"0", "5 nF", true, -0.1, "0.000 nF"},
                                           ShowCase{"0", "100 s", false, 12.5, "12.5 s"},
                                           ShowCase{"0", "30 min", false, 90, "1.50 min"},
                                           ShowCase{"0", "2000 ms", false, 1.2345, "1235 ms"},
                                           ShowCase{"-5", "5 s", false, -2.5, "-2.500 s"}));

TEST(FormatWithUnit, NoUnitNoSpace) {
  AxisRange axis;
  // Only the decimals are set. The other defaults must leave the value unscaled and add neither a
  // unit nor a trailing space.
  axis.Decimals = 2;
  EXPECT_EQ("1.50", FormatWithUnit(1.5, axis));
}

}  // namespace
