// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Checks the conversions between numbers and text: a strict reader that must use up the whole
// string, readers that skip leading spaces, and writers with fixed decimals, padding or the
// shortest form. Tables of cases hold the syntax, range and rounding rules, and round trips tie
// the writers to ReadNumber. The last test changes the C locale, which the whole process shares,
// so it puts the previous one back before it compares its results.
struct Accepted {
  std::string text;
  double value;
};

class ReadNumberAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ReadNumberAccepts, Value) {
  const std::optional<double> v = ReadNumber(GetParam().text);
  // Has to end the test on failure, because the next line dereferences the optional. That
  // comparison is exact: the reader must return the nearest double, not a close one.
  ASSERT_TRUE(v.has_value()) << GetParam().text;
  EXPECT_EQ(GetParam().value, *v) << GetParam().text;
}

// Long texts built here so that the table shows what they are.
const std::string HundredZeros(100, '0');
const std::string ManyZeros(5000, '0');

// Digits are needed on only one side of the point, so ".5" and "5." both count. The last two rows
// are the largest double and the smallest one above zero.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ReadNumberAccepts,
    ::testing::Values(Accepted{"0", 0}, Accepted{"5", 5}, Accepted{"-5", -5}, Accepted{"+5", 5},
                      Accepted{"007", 7}, Accepted{".5", 0.5}, Accepted{"5.", 5},
                      Accepted{"-.25", -0.25}, Accepted{"+0.125", 0.125}, Accepted{"1e3", 1000},
                      Accepted{"1E3", 1000}, Accepted{"1e+3", 1000}, Accepted{"1e-3", 0.001},
                      Accepted{"1.5e2", 150}, Accepted{".5e1", 5}, Accepted{"5.e-1", 0.5},
                      Accepted{"1e0003", 1000}, Accepted{"0.1", 0.1},
                      Accepted{"1.7976931348623157e308", 1.7976931348623157e308},
                      Accepted{"4.9406564584124654e-324", 4.9406564584124654e-324}));

// A value too small for a double reads as 0 and is not refused. Zeros and exponent must be
// combined before the range is judged: "0.", 5000 zeros and "1e5000" make 10^-5001 * 10^5000 =
// 0.1. In the last row, 900 zeros separate the point from the digit that breaks the tie.
INSTANTIATE_TEST_SUITE_P(
    RangeAndLength, ReadNumberAccepts,
    ::testing::Values(Accepted{"1e-400", 0},                       // below the smallest double: 0
                      Accepted{"1e-99999999999999999999", 0},      // huge exponent text
                      Accepted{"0e99999999999999999999", 0},       // zero with any exponent
                      Accepted{"0." + ManyZeros + "1e5000", 0.1},  // leading zeros do not count
                      Accepted{"1" + ManyZeros + "e-5000", 1},     // nor do trailing ones
                      Accepted{"123456789012345678901234567890", 1.2345678901234568e29},
                      // 2^53 + 1 is a tie between two doubles; a nonzero digit far behind it breaks
                      // the tie upwards, so the digits cut off must still count.
                      Accepted{"9007199254740993", 9007199254740992.0},
                      Accepted{"9007199254740993." + HundredZeros + HundredZeros + HundredZeros +
                                   HundredZeros + HundredZeros + HundredZeros + HundredZeros +
                                   HundredZeros + HundredZeros + "1",
                               9007199254740994.0}));

class ReadNumberRefuses : public ::testing::TestWithParam<std::string> {};

TEST_P(ReadNumberRefuses, Nothing) { EXPECT_FALSE(ReadNumber(GetParam()).has_value()); }

// Spaces are refused at both ends, as skipping leading ones is left to ReadRealText. Forms that
// the C library's strtod would take, such as "inf" and "0x10", are refused too. The last text is
// built with an explicit length of 2, which keeps the NUL as a character that the reader must
// reject.
INSTANTIATE_TEST_SUITE_P(Syntax, ReadNumberRefuses,
                         ::testing::Values("", "+", "-", ".", "+.", "e5", ".e5", "1e", "1e+", "1e-",
                                           "--1", "+-1", "1.2.3", "1e3.5", "1e3e3", "1,5", "1 000",
                                           " 1", "1 ", "1\t", "\t1", "inf", "-inf", "infinity",
                                           "nan", "NaN", "0x10", "0x1p3", "$10", "1f", "1d3", "e",
                                           "E", std::string("1\0", 2)));

// Overflow is refused and does not give infinity. 1.7976931348623159e308 lies more than half a
// step above the largest double, so it cannot round down to it. The last text is 10^5000 written
// without an exponent.
INSTANTIATE_TEST_SUITE_P(Range, ReadNumberRefuses,
                         ::testing::Values("1e309", "-1e400", "1.7976931348623159e308",
                                           "1e99999999999999999999",
                                           "0.000001e99999999999999999999", "1" + ManyZeros));

TEST(ReadNumber, NegativeZeroKeepsItsSign) {
  // Callers store through Real6, which drops the sign; the reader itself stays plain.
  EXPECT_TRUE(std::signbit(*ReadNumber("-0")));
  // A number too small for a double becomes zero but keeps its minus. The sign bit is tested
  // because -0 and 0 compare equal.
  EXPECT_TRUE(std::signbit(*ReadNumber("-1e-400")));
}

TEST(ReadRealText, SkipsLeadingSpacesOnly) {
  // Comparing a number with an optional also fails when the optional is empty, so these lines need
  // no separate check for a value.
  EXPECT_EQ(5, ReadRealText("5"));
  EXPECT_EQ(-15, ReadRealText("   -1.5e1"));
  EXPECT_EQ(0.1, ReadRealText(" .1"));
  for (const char* bad : {"", "   ", "5 ", " 5 x", "\t5", "\n5", "5 0"}) {
    EXPECT_FALSE(ReadRealText(bad).has_value()) << '"' << bad << '"';
  }
}

// An empty value means that the text must be refused, which lets one table and one comparison
// cover both outcomes: two empty optionals are equal.
struct Whole {
  const char* text;
  std::optional<std::int32_t> value;
};

class ReadWholeTextReads : public ::testing::TestWithParam<Whole> {};

TEST_P(ReadWholeTextReads, Value) {
  EXPECT_EQ(GetParam().value, ReadWholeText(GetParam().text)) << '"' << GetParam().text << '"';
}

constexpr std::optional<std::int32_t> None = std::nullopt;

// A '$' starts a hexadecimal number in either letter case, and the sign goes in front of it:
// "-$10" is -16, "$-1" is refused. Leading zeros do not count towards the length, so a long text
// for 42 still reads.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ReadWholeTextReads,
    ::testing::Values(Whole{"0", 0}, Whole{"42", 42}, Whole{"  42", 42}, Whole{"-42", -42},
                      Whole{"+42", 42}, Whole{"$10", 16}, Whole{"$ff", 255}, Whole{"$FF", 255},
                      Whole{"-$10", -16}, Whole{" +$0a", 10},
                      Whole{"0000000000000000000000042", 42}, Whole{"", None}, Whole{"  ", None},
                      Whole{"$", None}, Whole{"-", None}, Whole{"-$", None}, Whole{"4 2", None},
                      Whole{"42 ", None}, Whole{"\t42", None}, Whole{"4.0", None},
                      Whole{"1e3", None}, Whole{"0x10", None}, Whole{"$G", None},
                      Whole{"$-1", None}, Whole{"--1", None}, Whole{"$$1", None},
                      Whole{"12a", None}));

// The limit depends on the sign: "-$80000000" is exactly INT32_MIN, while "$80000000" is
// 2147483648 and must be refused, not wrapped to a negative number. The last row is 2^64 + 1,
// which would read as 1 if the sum wrapped at 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Range, ReadWholeTextReads,
    ::testing::Values(Whole{"2147483647", INT32_MAX}, Whole{"-2147483648", INT32_MIN},
                      Whole{"$7FFFFFFF", INT32_MAX}, Whole{"-$80000000", INT32_MIN},
                      Whole{"2147483648", None}, Whole{"-2147483649", None},
                      Whole{"$80000000", None}, Whole{"$FFFFFFFF", None}, Whole{"4294967296", None},
                      Whole{"99999999999999999999999999", None},
                      Whole{"$10000000000000001", None}));

struct Fixed {
  double value;
  int decimals;
  const char* text;
};

class FormatFixedWrites : public ::testing::TestWithParam<Fixed> {};

TEST_P(FormatFixedWrites, Text) {
  EXPECT_EQ(GetParam().text, FormatFixed(GetParam().value, GetParam().decimals))
      << GetParam().value << " with " << GetParam().decimals;
}

// Rounding looks at the exact binary value. With 20 decimals, 0.1 therefore shows the digits of
// the stored double and not a row of zeros. A carry may lengthen the number: 99.96 with one
// decimal becomes 100.0.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatFixedWrites,
    ::testing::Values(Fixed{0, 0, "0"}, Fixed{0, 2, "0.00"}, Fixed{12.3, 1, "12.3"},
                      Fixed{4.567, 3, "4.567"}, Fixed{2345.6 / 1000, 3, "2.346"},
                      Fixed{1234.6, 0, "1235"}, Fixed{1.4999, 0, "1"}, Fixed{0.1, 2, "0.10"},
                      Fixed{0.055, 1, "0.1"},
                      // exact halves round away from zero
                      Fixed{2.5, 0, "3"}, Fixed{0.5, 0, "1"}, Fixed{0.125, 2, "0.13"},
                      Fixed{-2.5, 0, "-3"}, Fixed{-1.25, 1, "-1.3"},
                      // 1.005 is stored a little below the half: no decimal double rounding
                      Fixed{1.005, 2, "1.00"}, Fixed{9.995, 2, "9.99"}, Fixed{99.96, 1, "100.0"},
                      Fixed{-99.96, 1, "-100.0"}, Fixed{1e20, 0, "100000000000000000000"},
                      Fixed{0.1, 20, "0.10000000000000000555"},
                      Fixed{123456789.125, 2, "123456789.13"}));

// The minus sign is dropped when every digit written is zero: -0.001 with 2 decimals gives "0.00",
// but -0.005 rounds to "-0.01" and keeps it.
INSTANTIATE_TEST_SUITE_P(
    SignAndLimits, FormatFixedWrites,
    ::testing::Values(Fixed{-5, 0, "-5"}, Fixed{-0.5, 1, "-0.5"}, Fixed{-0.0, 0, "0"},
                      Fixed{-0.0, 2, "0.00"}, Fixed{-0.001, 2, "0.00"}, Fixed{-0.4, 0, "0"},
                      Fixed{-0.005, 2, "-0.01"},  // a little above the half in magnitude
                      Fixed{5, -3, "5"},          // decimals below 0 count as 0
                      Fixed{1, 25, "1.00000000000000000000"}));  // at most 20

// The width is the least length of the text, not a limit.
struct Padded {
  double value;
  int decimals;
  int width;
  const char* text;
};

class FormatFixedPads : public ::testing::TestWithParam<Padded> {};

TEST_P(FormatFixedPads, RightAligned) {
  const Padded& c = GetParam();
  EXPECT_EQ(c.text, FormatFixed(c.value, c.decimals, c.width));
}

// Spaces fill the left side up to the width, and the sign counts as a character: "-1.5" has four,
// so width 5 adds one space. "1234567.8" has nine and stays whole at width 7. Minus zero loses its
// sign before padding, so " 0.0" gets one space at width 4.
INSTANTIATE_TEST_SUITE_P(Widths, FormatFixedPads,
                         ::testing::Values(Padded{12.3, 1, 7, "   12.3"},
                                           Padded{4.567, 3, 9, "    4.567"},
                                           Padded{1234.6, 0, 7, "   1235"},
                                           Padded{-1.5, 1, 5, " -1.5"},
                                           Padded{1234567.8, 1, 7, "1234567.8"},  // whole
                                           Padded{1.5, 1, 3, "1.5"}, Padded{1.5, 1, 0, "1.5"},
                                           Padded{-0.0, 1, 4, " 0.0"}));

TEST(FormatWhole, Decimal) {
  EXPECT_EQ("0", FormatWhole(0));
  EXPECT_EQ("-5", FormatWhole(-5));
  EXPECT_EQ("9223372036854775807", FormatWhole(LLONG_MAX));
  // The smallest value has no positive counterpart in 64 bits, so a writer cannot simply negate it
  // and print the digits.
  EXPECT_EQ("-9223372036854775808", FormatWhole(LLONG_MIN));
}

// The shortest text of a value reads back as exactly that value, without an exponent.
TEST(FormatShortest, ReadsBackExactly) {
  // The sum 0.1 + 0.2 is not the double nearest to 0.3, so it needs all 17 digits to read back as
  // itself.
  const struct {
    double value;
    const char* text;
  } written[] = {{0.0, "0"},
                 {-0.0, "0"},
                 {150, "150"},
                 {2.1, "2.1"},
                 {-0.25, "-0.25"},
                 {1e-6, "0.000001"},
                 {1e20, "100000000000000000000"},
                 {0.1 + 0.2, "0.30000000000000004"}};
  for (const auto& w : written) EXPECT_EQ(w.text, FormatShortest(w.value)) << w.value;
  for (double v : {1.0 / 3, 0.017671458676442587, 8.8541878128e-12, 123456.789, 5e-324}) {
    const std::string text = FormatShortest(v);
    EXPECT_EQ(std::string::npos, text.find_first_of("eE")) << text;
    // No value in the list is -1, so a text that the reader refuses fails the comparison here.
    EXPECT_EQ(v, ReadNumber(text).value_or(-1)) << text;
  }
}

// What is written with enough decimals reads back within half a unit of the last digit.
TEST(FormatFixed, ReadsBackThroughReadNumber) {
  for (double v : {0.0, 1.0 / 3, -2.0 / 3, 123.456, -98765.4321, 1e15 + 0.5, 6.02e23, 1e-7}) {
    for (int d : {0, 1, 4, 12}) {
      const std::string text = FormatFixed(v, d);
      const std::optional<double> back = ReadNumber(text);
      ASSERT_TRUE(back.has_value()) << text;
      // The first term is half a unit of the last decimal, 0.00005 for 4 decimals, with a little
      // room for the rounding of the check itself. The second covers the spacing of doubles, which
      // decides for large values such as 6.02e23.
      EXPECT_LE(std::fabs(*back - v), 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + std::fabs(v) * 1e-15)
          << text;
    }
  }
}

// Qt sets the C locale from the environment; a comma locale must change nothing here.
TEST(NumberText, IndependentOfTheCLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"};
  // Copied into a string because a later setlocale call may overwrite the text that the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* name : names) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      found = name;
      break;
    }
  }
  if (!found) {
    // Build a German locale of our own from the system's locale sources.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrom-locale";
    std::filesystem::create_directories(dir);
    const std::string command =
        "localedef -c -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // Only a failure to start the shell stops this branch. The exit status of localedef is not
    // judged; whether the new locale can be used is decided by setlocale below.
    if (std::system(command.c_str()) >= 0) {
      // The C library looks at this variable when it loads a locale, so it is needed only around
      // the setlocale call.
      setenv("LOCPATH", dir.c_str(), 1);
      if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) found = "de_DE.UTF-8";
      unsetenv("LOCPATH");
    }
  }
  // No setlocale call has succeeded on this path, so there is nothing to restore.
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const bool comma = std::localeconv()->decimal_point[0] == ',';
  const std::optional<double> point = ReadNumber("1.5");
  const std::optional<double> withComma = ReadNumber("1,5");
  const std::string written = FormatFixed(1.5, 2);
  // Everything that depends on the locale was read above. Restoring comes before the skip and the
  // checks, since a skip leaves the function and later tests would then run with the comma locale.
  std::setlocale(LC_ALL, previous.c_str());
  if (!comma) GTEST_SKIP() << found << " has no decimal comma";
  EXPECT_EQ(1.5, point);
  EXPECT_FALSE(withComma.has_value());
  EXPECT_EQ("1.50", written);
}

}  // namespace
