// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The measuring parameters applied on OK: each group of fields on its own, in order, with
// the message of every invalid group, on copies of the records.

#include "acquisition/measuring_parameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "records/record_bytes.h"
#include "resources/command_ids.h"
#include "tests/support/fake_modules.h"

// Runs edited dialog texts through ApplyParameters and checks the records, messages, menu checks
// and timer values that come back. The fixture starts from the default records and their shown
// texts; a test overwrites some fields, calls Apply and compares the result with Before, which the
// call leaves for the test to update. Parameterized suites cover the accepted and refused texts of
// a single field, and plain tests cover how the groups act on one another. This printer is outside
// the unnamed namespace so that GoogleTest finds it by the argument's type and shows readable menu
// checks on a failure.
void PrintTo(const MenuCheck& c, std::ostream* os) {
  *os << c.Command << (c.Checked ? " checked" : " cleared");
}

namespace {

// A converter offering the configurations a test names; it counts the questions.
class OfferedElectrodes : public TFakeKapmod {
 public:
  OfferedElectrodes(std::shared_ptr<FakeWorld> world, std::set<int> offered)
      : TFakeKapmod(std::move(world)), Offered(std::move(offered)) {}
  // Notes the question before answering, so a refused number is also found in Asked. The parameter
  // is one byte, so a larger typed number can only arrive here as its low byte.
  bool KapmodHasElectrodes(std::uint8_t n) override {
    Asked.push_back(n);
    return Offered.count(n) != 0;
  }
  std::set<int> Offered;
  std::vector<int> Asked;
};

class MeasuringParameters : public ::testing::Test {
 protected:
  // The axes are parsed from the default texts, so range and text agree before a test starts.
  // Texts comes last because it is made from the records filled above.
  MeasuringParameters() {
    Before.Method = DefaultMethodRecord();
    Before.Options = DefaultOptionsRecord();
    ParseTimeText(Before.TimeAxis, Before.Method.TimeTexts);
    ParseCapacitanceText(Before.CapacitanceAxis, Before.Method.CapTexts);
    Texts = ShowParameters(Before.Method, Before.Options);
  }
  // Maps a dialog field id to its place in the texts: 106, the period, is index 5. The id is not
  // checked, so it must be one of 101 to 113.
  std::string& Field(int id) { return Texts[static_cast<std::size_t>(id - ParameterFirstId)]; }
  // The result is only returned. A test that needs a second OK must copy its State into Before and
  // show the texts again.
  ParameterResult Apply(RunStateCode state = RunStateCode::Stopped) {
    return ApplyParameters(Texts, Before, state, &Kapmod);
  }

  std::shared_ptr<FakeWorld> Fakes = std::make_shared<FakeWorld>();
  // Declared after Fakes, because members are initialized in the order of declaration and this one
  // takes the world when it is built.
  OfferedElectrodes Kapmod{Fakes, {2, 3, 4}};
  ParameterState Before;
  ParameterTexts Texts;
};

// The last five checks are those of the switches.
std::vector<MenuCheck> SwitchChecks(const ParameterResult& r) {
  // An accepted electrode number puts three checks in front of these, giving eight in all; a
  // refused one leaves just the five. The size test keeps the iterator from going before the
  // beginning.
  if (r.MenuChecks.size() < 5) return {};
  return std::vector<MenuCheck>(r.MenuChecks.end() - 5, r.MenuChecks.end());
}

// The switch items, all as the default options have them.
const std::vector<MenuCheck> DefaultSwitchChecks = {{CmWaitForMembrane, true},
                                                    {CmStopOnBreak, true},
                                                    {CmBeginBeep, true},
                                                    {CmEndBeep, true},
                                                    {CmStopAtMaxTime, false}};

TEST_F(MeasuringParameters, FieldsShowTheRecords) {
  EXPECT_EQ(Texts, (ParameterTexts{"0", "100 s", "0", "5 nF", "20", "0.1", "2", "0.0", "yes", "yes",
                                   "yes", "yes", "no"}));
  MethodRecord method = Before.Method;
  OptionsRecord options = Before.Options;
  // Shown with one decimal, 0.055 becomes 0.1 and the vessel's -2.34 becomes -2.3. The damping of
  // -5 is shown as it is, although the same text would be refused on OK.
  method.Period.Set(0.055);
  method.Damping.Set(-5);
  options.Electrodes = 4;
  options.VesselCapacitance.Set(-2.34);
  options.WaitForMembrane = 7;  // any non-zero flag is on
  options.EndBeep = 0;
  const ParameterTexts shown = ShowParameters(method, options);
  EXPECT_EQ(shown[4], "-5");
  EXPECT_EQ(shown[5], "0.1");
  EXPECT_EQ(shown[6], "4");
  EXPECT_EQ(shown[7], "-2.3");
  EXPECT_EQ(shown[8], "yes");
  EXPECT_EQ(shown[11], "no");
}

TEST_F(MeasuringParameters, OkWithTheShownFieldsChangesNothing) {
  const ParameterResult r = Apply();
  EXPECT_TRUE(r.Messages.empty());
  // Comparing whole records as bytes also covers the fields that the dialog does not show. It
  // holds because each default survives the way to text and back, unlike a period of 0.055.
  EXPECT_EQ(RecordBytes(r.State.Method), RecordBytes(Before.Method));
  EXPECT_EQ(RecordBytes(r.State.Options), RecordBytes(Before.Options));
  for (bool applied : r.Applied) EXPECT_TRUE(applied);
}

// ---- Period

struct PeriodCase {
  const char* Name;
  const char* Text;
  std::optional<double> Stored;  // nullopt: refused with message 8
  friend void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.Name; }
};

class PeriodField : public MeasuringParameters, public ::testing::WithParamInterface<PeriodCase> {};

// The limits apply to the typed number, before it is raised: 0.052 is accepted and stored as
// 0.055, while 0.04 is refused and not raised.
TEST_P(PeriodField, From005To100StoredAtLeast0055) {
  const PeriodCase& c = GetParam();
  Field(106) = c.Text;
  const ParameterResult r = Apply();
  if (c.Stored) {
    EXPECT_TRUE(r.Messages.empty());
    // The expected number goes through the same conversion, since a decimal such as 0.055 has no
    // exact binary value and the stored form may differ from the double.
    EXPECT_EQ(r.State.Method.Period, WriteReal6(*c.Stored));
  } else {
    EXPECT_EQ(r.Messages, std::vector<int>{8});
    EXPECT_EQ(r.State.Method.Period, Before.Method.Period);
  }
  EXPECT_EQ(r.WasApplied(ParameterGroup::Period), c.Stored.has_value());
}

// Spaces are accepted in front of the number but not behind it, and the decimal sign must be a
// point. Both limits, 0.05 and 100, are themselves valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, PeriodField,
    ::testing::Values(
        PeriodCase{"Lowest", "0.05", 0.055}, PeriodCase{"BelowStored", "0.052", 0.055},
        PeriodCase{"Stored", "0.055", 0.055}, PeriodCase{"Tenth", "0.1", 0.1},
        PeriodCase{"Highest", "100", 100.0}, PeriodCase{"Exponent", "2.5e1", 25.0},
        PeriodCase{"LeadingSpaces", "  2", 2.0}, PeriodCase{"TooShort", "0.04", std::nullopt},
        PeriodCase{"TooLong", "101", std::nullopt}, PeriodCase{"TrailingSpace", "2 ", std::nullopt},
        PeriodCase{"Comma", "1,5", std::nullopt}, PeriodCase{"Empty", "", std::nullopt},
        PeriodCase{"Letters", "abc", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MeasuringParameters, PeriodStoredAs0055ShowsAgainAs01AndOkMakesIt01) {
  Field(106) = "0.05";
  const ParameterResult first = Apply();
  ASSERT_EQ(first.State.Method.Period.Bytes[0], 0x7C);  // 0.055: 7C 7B 14 AE 47 61
  // Stands for opening the dialog again: both the records and the texts must be renewed, or the
  // second OK would work on the old state.
  Before = first.State;
  Texts = ShowParameters(Before.Method, Before.Options);
  EXPECT_EQ(Field(106), "0.1");
  EXPECT_EQ(Apply().State.Method.Period, WriteReal6(0.1));
}

struct TimerCase {
  const char* Name;
  RunStateCode State;
  const char* Period;
  // No value means that the running timer is left alone.
  std::optional<std::int32_t> RestartMs;
  friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.Name; }
};

class PeriodTimer : public MeasuringParameters, public ::testing::WithParamInterface<TimerCase> {};

// The interval comes from the stored period, so a typed 0.05 gives 55 ms and not 50. Entering the
// period already in force still restarts the timer, with 100 ms.
TEST_P(PeriodTimer, RestartedAtOnceOnlyWhileRecording) {
  Field(106) = GetParam().Period;
  EXPECT_EQ(Apply(GetParam().State).RestartTimerMs, GetParam().RestartMs);
}

INSTANTIATE_TEST_SUITE_P(
    States, PeriodTimer,
    ::testing::Values(TimerCase{"Recording", RunStateCode::Recording, "0.5", 500},
                      TimerCase{"RecordingRaised", RunStateCode::Recording, "0.05", 55},
                      TimerCase{"RecordingSamePeriod", RunStateCode::Recording, "0.1", 100},
                      TimerCase{"RecordingRefused", RunStateCode::Recording, "0.04", std::nullopt},
                      TimerCase{"Paused", RunStateCode::Paused, "0.5", std::nullopt},
                      TimerCase{"Monitoring", RunStateCode::Monitoring, "0.5", std::nullopt},
                      TimerCase{"Stopped", RunStateCode::Stopped, "0.5", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Damping

struct DampingCase {
  const char* Name;
  const char* Text;
  std::optional<int> Damping;  // nullopt: refused with message 7
  // Damping times period in seconds times 4, rounded to whole milliseconds: 22 x 0.1 x 4 = 8.8
  // gives 9.
  int AveragingMs = 0;         // with the default period of 0.1 s
  friend void PrintTo(const DampingCase& c, std::ostream* os) { *os << c.Name; }
};

class DampingField : public MeasuringParameters,
                     public ::testing::WithParamInterface<DampingCase> {};

// A half goes to the even neighbour: 20.5 gives 20, 21.5 gives 22 and 0.5 gives 0. The range is
// checked before rounding, so 100.4 is refused although it would round to 100.
TEST_P(DampingField, From0To100RoundedHalfToEven) {
  const DampingCase& c = GetParam();
  Field(105) = c.Text;
  const ParameterResult r = Apply();
  if (c.Damping) {
    EXPECT_TRUE(r.Messages.empty());
    EXPECT_EQ(r.State.Method.Damping.Get(), *c.Damping);
    EXPECT_EQ(r.AveragingTimeMs, c.AveragingMs);
  } else {
    EXPECT_EQ(r.Messages, std::vector<int>{7});
    EXPECT_EQ(r.State.Method.Damping.Get(), 20);
    // A refused damping must report no averaging time at all, not the one of the old damping.
    EXPECT_EQ(r.AveragingTimeMs, std::nullopt);
  }
}

// The hexadecimal form is refused here, while the electrode field, which takes whole numbers only,
// accepts it.
INSTANTIATE_TEST_SUITE_P(
    Texts, DampingField,
    ::testing::Values(DampingCase{"HalfDown", "20.5", 20, 8}, DampingCase{"HalfUp", "21.5", 22, 9},
                      DampingCase{"HalfToZero", "0.5", 0, 0}, DampingCase{"Zero", "0", 0, 0},
                      DampingCase{"Full", "100", 100, 40}, DampingCase{"Fraction", "33.3", 33, 13},
                      DampingCase{"Negative", "-1", std::nullopt},
                      DampingCase{"AboveFull", "100.4", std::nullopt},
                      DampingCase{"Hexadecimal", "$1E", std::nullopt},
                      DampingCase{"Letters", "abc", std::nullopt},
                      DampingCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// One OK works with two periods: the averaging time still uses the old 2 s, while the record and
// the restarted timer already take the new 10 s.
TEST_F(MeasuringParameters, AveragingTimeUsesThePeriodInForceBeforeTheOk) {
  Before.Method.Period.Set(2.0);
  Field(105) = "50";
  Field(106) = "10";
  const ParameterResult r = Apply(RunStateCode::Recording);
  EXPECT_EQ(r.AveragingTimeMs, 400);  // 50 x 2 s x 4, not 50 x 10 s x 4 (capped at 2000)
  EXPECT_EQ(r.State.Method.Period, WriteReal6(10.0));
  EXPECT_EQ(r.RestartTimerMs, 10000);
}

// ---- Electrodes

struct ElectrodeCase {
  const char* Name;
  const char* Text;
  std::set<int> Offered;
  std::optional<int> Electrodes;  // nullopt: refused with message 9
  friend void PrintTo(const ElectrodeCase& c, std::ostream* os) { *os << c.Name; }
};

class ElectrodeField : public MeasuringParameters,
                       public ::testing::WithParamInterface<ElectrodeCase> {};

// An accepted number gives a check for each of the three electrode items, so that the former one
// is cleared. A refused number gives none, and the menu keeps its mark.
TEST_P(ElectrodeField, TakenWhenTheConverterOffersIt) {
  const ElectrodeCase& c = GetParam();
  Kapmod.Offered = c.Offered;
  Field(107) = c.Text;
  const ParameterResult r = Apply();
  std::vector<MenuCheck> checks;
  if (c.Electrodes) {
    EXPECT_TRUE(r.Messages.empty());
    EXPECT_EQ(r.State.Options.Electrodes, *c.Electrodes);
    for (int k = 2; k <= 4; ++k) checks.push_back({ElectrodeCommand(k), k == *c.Electrodes});
  } else {
    EXPECT_EQ(r.Messages, std::vector<int>{9});
    EXPECT_EQ(r.State.Options.Electrodes, 2);
  }
  // The switch checks follow in either case, and the comparison of whole vectors fixes this order
  // too.
  checks.insert(checks.end(), DefaultSwitchChecks.begin(), DefaultSwitchChecks.end());
  EXPECT_EQ(r.MenuChecks, checks);
}

const std::set<int> AllThree = {2, 3, 4};
// A driver that answers yes to anything: the check mark must still stay on 401..403.
const std::set<int> Everything = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};

// Numbers are cut to their low byte: 258 - 256 and -254 + 256 are both 2. The unreadable texts run
// with Everything, so their refusal cannot come from the driver's answer, and 5 is refused there
// because no menu item stands for it.
INSTANTIATE_TEST_SUITE_P(Texts, ElectrodeField,
                         ::testing::Values(ElectrodeCase{"Three", "3", AllThree, 3},
                                           ElectrodeCase{"Four", "4", AllThree, 4},
                                           ElectrodeCase{"NoThree", "3", {2, 4}, std::nullopt},
                                           ElectrodeCase{"LowByteOf258", "258", AllThree, 2},
                                           ElectrodeCase{"LowByteOfNegative", "-254", AllThree, 2},
                                           ElectrodeCase{"Hexadecimal", "$3", AllThree, 3},
                                           ElectrodeCase{"NotWhole", "3.0", AllThree, std::nullopt},
                                           ElectrodeCase{"Letters", "x", Everything, std::nullopt},
                                           ElectrodeCase{"Empty", "", Everything, std::nullopt},
                                           ElectrodeCase{"NotAMenuItem", "5", Everything,
                                                         std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MeasuringParameters, ElectrodesAskTheConverterAndNoConverterOffersNone) {
  Field(107) = "3";
  EXPECT_TRUE(Apply().Messages.empty());
  // Exactly one question, for the typed number: the configurations not asked for are not probed.
  EXPECT_EQ(Kapmod.Asked, std::vector<int>{3});
  // Called directly, because Apply always passes the fixture's converter.
  const ParameterResult r = ApplyParameters(Texts, Before, RunStateCode::Stopped, nullptr);
  EXPECT_EQ(r.Messages, std::vector<int>{9});
}

// ---- Axes and the order of the messages

TEST_F(MeasuringParameters, TimeAxisTakesRangeAndTextsTogether) {
  Field(101) = "0";
  Field(102) = "2 min";
  const ParameterResult r = Apply();
  EXPECT_TRUE(r.Messages.empty());
  // The range is held in seconds, 2 x 60 = 120, while the unit name and the stored text keep the
  // minutes as typed.
  EXPECT_EQ(r.State.TimeAxis.High, 120.0);
  EXPECT_EQ(r.State.TimeAxis.UnitName, "min");
  EXPECT_EQ(r.State.Method.TimeMaxText().Get(), "2 min");
}

TEST_F(MeasuringParameters, InvalidTimeAxisKeepsItsTextsAndRangeButTheRestApplies) {
  Field(101) = "0";
  Field(102) = "100";  // the upper text needs a unit
  Field(103) = "1 nF";
  Field(104) = "10 nF";
  const ParameterResult r = Apply();
  EXPECT_EQ(r.Messages, std::vector<int>{6});
  EXPECT_EQ(r.State.Method.TimeMaxText().Get(), "100 s");
  EXPECT_EQ(r.State.TimeAxis.High, Before.TimeAxis.High);
  EXPECT_EQ(r.State.TimeAxis.UnitName, Before.TimeAxis.UnitName);
  // The capacitance range is held in picofarads, so 10 nF becomes 10000. The group is applied in
  // full although the time axis before it was refused.
  EXPECT_EQ(r.State.CapacitanceAxis.High, 10000.0);
  EXPECT_EQ(r.State.Method.CapMinText().Get(), "1 nF");
  EXPECT_TRUE(r.WasApplied(ParameterGroup::CapacitanceAxis));
}

TEST_F(MeasuringParameters, BothAxesInvalidGiveMessage6Then5) {
  Field(102) = "100";
  Field(104) = "x";
  Field(105) = "50";
  const ParameterResult r = Apply();
  // Messages follow the order of the groups, time axis before capacitance axis, and not their
  // numbers.
  EXPECT_EQ(r.Messages, (std::vector<int>{6, 5}));
  EXPECT_EQ(r.State.Method.CapMaxText().Get(), "5 nF");
  EXPECT_EQ(r.State.Method.Damping.Get(), 50);
}

TEST_F(MeasuringParameters, EveryInvalidGroupGivesItsMessageInOrderAndTheRestStillApplies) {
  Field(101) = "x";
  Field(103) = "y";
  Field(105) = "101";
  Field(106) = "0";
  // Refused because the fixture's converter offers only 2, 3 and 4.
  Field(107) = "7";
  Field(108) = "-12.5";
  Field(113) = "yes";
  // Recording is the state in which a valid period restarts the timer, so the missing restart
  // below is due to the refused period alone.
  const ParameterResult r = Apply(RunStateCode::Recording);
  EXPECT_EQ(r.Messages, (std::vector<int>{6, 5, 7, 8, 9}));
  EXPECT_EQ(r.State.Options.VesselCapacitance.Get(), -12.5);
  EXPECT_EQ(r.State.Options.StopAtMaxTime, 1);
  EXPECT_EQ(r.RestartTimerMs, std::nullopt);
  EXPECT_EQ(r.AveragingTimeMs, std::nullopt);
  // The last two entries are the vessel capacitance and the switches, the groups that have no
  // message.
  EXPECT_EQ(r.Applied,
            (std::array<bool, ParameterGroupCount>{false, false, false, false, false, true, true}));
}

// ---- Vessel capacitance and switches

struct VesselCase {
  const char* Name;
  const char* Text;
  // In the cases whose text is ignored this is 7.5, the value set before the OK.
  double Stored;
  friend void PrintTo(const VesselCase& c, std::ostream* os) { *os << c.Name; }
};

class VesselField : public MeasuringParameters, public ::testing::WithParamInterface<VesselCase> {};

TEST_P(VesselField, AnyNumberElseIgnoredWithoutMessage) {
  // Neither the default nor a number typed in any case, so a kept value cannot be mistaken for a
  // stored one.
  Before.Options.VesselCapacitance.Set(7.5);
  Field(108) = GetParam().Text;
  const ParameterResult r = Apply();
  EXPECT_TRUE(r.Messages.empty());
  EXPECT_EQ(r.State.Options.VesselCapacitance, WriteReal6(GetParam().Stored));
}

// 1e39 is a valid double but exceeds the largest six-byte real, about 1.7e38, so it is ignored
// like a text that is no number. A unit is not accepted in this field, unlike in the axis fields.
INSTANTIATE_TEST_SUITE_P(
    Texts, VesselField,
    ::testing::Values(VesselCase{"Negative", "-12.5", -12.5},
                      VesselCase{"LeadingSpaces", "  3", 3.0}, VesselCase{"Zero", "0", 0.0},
                      VesselCase{"Letters", "abc", 7.5}, VesselCase{"Unit", "3 pF", 7.5},
                      VesselCase{"Empty", "", 7.5}, VesselCase{"BeyondStoredRange", "1e39", 7.5}),
    [](const auto& info) { return std::string(info.param.Name); });

struct SwitchCase {
  const char* Text;
  bool On;
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }
};

class SwitchField : public MeasuringParameters, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchField, OnOnlyForExactlyYes) {
  // Starts from the opposite of the expected value, so the test passes only if the option is
  // really written. A text other than yes switches it off; it does not leave it as it was.
  Before.Options.WaitForMembrane = GetParam().On ? 0 : 1;
  Field(109) = GetParam().Text;
  const ParameterResult r = Apply();
  EXPECT_EQ(r.State.Options.WaitForMembrane, GetParam().On ? 1 : 0);
  const std::vector<MenuCheck> checks = SwitchChecks(r);
  ASSERT_EQ(checks.size(), 5u);
  EXPECT_EQ(checks[0], (MenuCheck{CmWaitForMembrane, GetParam().On}));
}

// No name generator here: GoogleTest allows only letters, digits and underscores in test names,
// which rules out the empty text and those with spaces. The cases are numbered, and the printer's
// quotes make the spaces visible.
INSTANTIATE_TEST_SUITE_P(Texts, SwitchField,
                         ::testing::Values(SwitchCase{"yes", true}, SwitchCase{"Yes", false},
                                           SwitchCase{"YES", false}, SwitchCase{"1", false},
                                           SwitchCase{"yes ", false}, SwitchCase{" yes", false},
                                           SwitchCase{"no", false}, SwitchCase{"", false}));

// Indexes 8 to 12 are the fields 109 to 113. Three switches change from their defaults, the
// membrane wait and the begin beep to off and the stop at maximum time to on; the other two must
// stay on.
TEST_F(MeasuringParameters, EachSwitchFieldSetsItsOptionAndItsMenuItem) {
  Texts[8] = "no";
  Texts[9] = "yes";
  Texts[10] = "no";
  Texts[11] = "yes";
  Texts[12] = "yes";
  const ParameterResult r = Apply();
  const OptionsRecord& o = r.State.Options;
  // The flags are compared as numbers, so an option that is on must be stored as exactly 1,
  // although any non-zero value is shown as yes.
  EXPECT_EQ(
      (std::vector<int>{o.WaitForMembrane, o.StopOnBreak, o.BeginBeep, o.EndBeep, o.StopAtMaxTime}),
      (std::vector<int>{0, 1, 0, 1, 1}));
  EXPECT_EQ(SwitchChecks(r), (std::vector<MenuCheck>{{CmWaitForMembrane, false},
                                                     {CmStopOnBreak, true},
                                                     {CmBeginBeep, false},
                                                     {CmEndBeep, true},
                                                     {CmStopAtMaxTime, true}}));
}

}  // namespace
