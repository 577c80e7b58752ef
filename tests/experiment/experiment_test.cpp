// Parsing both axes from the method's texts: each axis from its own pair, and a pair that
// does not parse keeps its axis while the other is still parsed.

#include "experiment/experiment.h"

#include <gtest/gtest.h>

namespace {

struct Texts {
  const char* Min;
  const char* Max;
};

struct Range {
  double Low;
  double High;
};

struct AxesCase {
  const char* Name;
  Texts Time;
  Texts Capacitance;
  bool Parsed;
  Range TimeAfter;         // seconds
  Range CapacitanceAfter;  // picofarads
  friend void PrintTo(const AxesCase& c, std::ostream* os) { *os << c.Name; }
};

// The ranges before the parse, so that a kept range shows.
constexpr Range TimeBefore{-1.0, 7.0};
constexpr Range CapacitanceBefore{-2.0, 9.0};

class ParseAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(ParseAxes, TakesEachAxisFromItsTexts) {
  const AxesCase& c = GetParam();
  Experiment e;
  e.TimeAxis.Low = TimeBefore.Low;
  e.TimeAxis.High = TimeBefore.High;
  e.CapacitanceAxis.Low = CapacitanceBefore.Low;
  e.CapacitanceAxis.High = CapacitanceBefore.High;
  e.Method.TimeTexts = MakeAxisTexts(c.Time.Min, c.Time.Max);
  e.Method.CapTexts = MakeAxisTexts(c.Capacitance.Min, c.Capacitance.Max);
  EXPECT_EQ(e.ParseAxes(), c.Parsed);
  EXPECT_DOUBLE_EQ(e.TimeAxis.Low, c.TimeAfter.Low);
  EXPECT_DOUBLE_EQ(e.TimeAxis.High, c.TimeAfter.High);
  EXPECT_DOUBLE_EQ(e.CapacitanceAxis.Low, c.CapacitanceAfter.Low);
  EXPECT_DOUBLE_EQ(e.CapacitanceAxis.High, c.CapacitanceAfter.High);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ParseAxes,
    ::testing::Values(
        AxesCase{"Both", {"10 s", "2 min"}, {"1 nF", "3 nF"}, true, {10, 120}, {1000, 3000}},
        AxesCase{"TimeRefused", {"0", "abc"}, {"0", "5 nF"}, false, TimeBefore, {0, 5000}},
        // Equal limits are refused.
        AxesCase{"CapacitanceRefused",
                 {"0", "100 s"},
                 {"5 nF", "5 nF"},
                 false,
                 {0, 100},
                 CapacitanceBefore}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
