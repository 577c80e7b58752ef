// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The zeroing and range procedures: their exact module call sequences, their results on the
// dialog's copy, the refusals, and a whole calibration of the simulated converter.

#include "calibration/calibration_procedures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration_file.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_time.h"
#include "records/record_bytes.h"
#include "tests/support/fake_modules.h"
#include "tests/support/temp_dir.h"

namespace {

// The calls of the 1000 readings.
std::vector<std::string> Readings() {
  // Each reading adds two log entries, a delay and then a read, so the list has 2000 entries. The
  // delay comes first, and swapping the two would fail the sequence tests.
  std::vector<std::string> calls;
  for (int i = 0; i < 1000; ++i) {
    calls.push_back("TicklibDelay(0.5)");
    calls.push_back("KapmodRead");
  }
  return calls;
}

std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  // head was passed by value, so the caller's list is not changed.
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A table whose unused entries differ from the neutral ones, to see that they stay.
CalibrationTable Marked() {
  // Entry 0 of ZeroOffsets and of Gains keeps its default, because the tests set those two
  // themselves. For i = 3 the marks are 3.25, 5, 103 and -3.
  CalibrationTable t = DefaultCalibrationTable();
  for (int i = 0; i < 8; ++i) {
    t.AuxOffsets[i].Set(i + 0.25);
    t.AuxGains[i].Set(2 + i);
    if (i > 0) t.ZeroOffsets[i].Set(100 + i);
    if (i > 0) t.Gains[i].Set(-1.0 * i);
  }
  return t;
}

// The three fakes share one FakeWorld, so their calls land in a single log and the order between
// modules can be checked. Fakes must stay declared before them, since members are initialised in
// the order of declaration and the fakes take the pointer.
class Procedures : public ::testing::Test {
 protected:
  Procedures() { Fakes->Logging = true; }
  CalibrationModules Modules() { return {Kapmod, Voltan, Ticklib}; }
  // Notes the length of the call log with each text, which places the text among the module calls.
  // The function refers to the fixture and must not outlive it.
  CalibrationProgress Progress() {
    return [this](std::string_view text) {
      Shown.push_back(std::string(text));
      CallsWhenShown.push_back(Fakes->Log.size());
    };
  }

  std::shared_ptr<FakeWorld> Fakes = std::make_shared<FakeWorld>();
  TFakeKapmod Kapmod{Fakes};
  TFakeVoltan Voltan{Fakes};
  TFakeTicklib Ticklib{Fakes};
  std::vector<std::string> Shown;
  std::vector<std::size_t> CallsWhenShown;  // module calls made before each progress text
};

TEST_F(Procedures, ZeroingCallsTheModulesInItsOrderAndShowsItsProgressAroundThem) {
  CalibrationTable table = DefaultCalibrationTable();
  RunZeroing(table, Modules(), Progress());
  EXPECT_EQ(Fakes->Log,
            Concat({"VoltanSetOutputA(0.05)", "VoltanSetOutputB(0)", "TicklibDelay(50)",
                    "KapmodZero", "KapmodSetElectrodes(2)", "KapmodPrepare", "TicklibDelay(100)"},
                   Readings()));
  EXPECT_EQ(Shown, (std::vector<std::string>{"Zeroing ...", ""}));
  // The first text comes before any module call, and the empty text that clears it comes after the
  // last one.
  EXPECT_EQ(CallsWhenShown, (std::vector<std::size_t>{0, Fakes->Log.size()}));
}

TEST_F(Procedures, RangeCalibrationCallsTheModulesInItsOrderAndShowsItsProgressAroundThem) {
  CalibrationTable table = DefaultCalibrationTable();
  ASSERT_EQ(RunRangeCalibration(table, "10", Modules(), Progress()), RangeOutcome::Done);
  // Unlike zeroing, this sequence waits 100 between KapmodZero and KapmodSetElectrodes, and again
  // after KapmodPrepare.
  EXPECT_EQ(Fakes->Log, Concat({"VoltanSetOutputA(0.05)", "VoltanSetOutputB(0)", "TicklibDelay(50)",
                                "KapmodZero", "TicklibDelay(100)", "KapmodSetElectrodes(2)",
                                "KapmodPrepare", "TicklibDelay(100)"},
                               Readings()));
  EXPECT_EQ(Shown, (std::vector<std::string>{"Calibration", ""}));
  EXPECT_EQ(CallsWhenShown, (std::vector<std::size_t>{0, Fakes->Log.size()}));
}

TEST_F(Procedures, ZeroingTakesTheMeanLessTheZeroReadingAndNothingElse) {
  // 500 readings of 40 and 500 of 41 have the mean 40.5. A procedure that used only a single
  // reading would not arrive at it.
  for (int i = 0; i < 1000; ++i) Kapmod.Readings.push_back(i % 2 ? 41 : 40);
  Kapmod.Zero = 12.25;
  CalibrationTable table = Marked();
  CalibrationTable expected = table;
  expected.ZeroOffsets[0].Set(28.25);  // 40.5 - 12.25
  // The progress function is left empty, so the procedure has to run without one.
  RunZeroing(table, Modules(), {});
  // Comparing the whole record shows that the marked entries were left alone.
  EXPECT_EQ(RecordBytes(table), RecordBytes(expected));
}

TEST_F(Procedures, RangeGainMakesTheCapacitorReadItsValueWithThePresentOffset) {
  // The raw value is 2014 - 4 - 10 = 2000. With the old gain of 0.5 that reads as 1000 pF; the
  // capacitor has 10 nF, so the gain becomes 10000 / 2000 = 5.0.
  Kapmod.Reading = 2014;
  Kapmod.Zero = 4;
  CalibrationTable table = Marked();
  table.ZeroOffsets[0].Set(10);
  table.Gains[0].Set(0.5);  // reads the 2000 raw units as 1 nF
  CalibrationTable expected = table;
  expected.Gains[0].Set(5.0);  // 2000 raw units are 10 nF
  // The leading space in the typed text is accepted.
  ASSERT_EQ(RunRangeCalibration(table, " 10", Modules(), {}), RangeOutcome::Done);
  EXPECT_EQ(RecordBytes(table), RecordBytes(expected));
  // The same reading through the normal conversion now gives 2000 x 5.0 = 10000 pF.
  EXPECT_DOUBLE_EQ(CalibratedCapacitance(table, 2014, 4, 0), 10000.0);
}

// A converter that drops out reads 0: those readings are left out of the mean, and when
// fewer than half of the 1000 answered nothing is measured and the table is kept.
struct DropCase {
  const char* Name;
  int Zeros;  // readings of 0 among the 1000, the first ones
  bool Measured;
  friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.Name; }
};

class CalibrationDrops : public Procedures, public ::testing::WithParamInterface<DropCase> {
 protected:
  void Script(std::uint16_t reading) {
    for (int i = 0; i < 1000; ++i) Kapmod.Readings.push_back(i < GetParam().Zeros ? 0 : reading);
  }
};

TEST_P(CalibrationDrops, ZeroingAveragesOnlyTheReadingsThatAnswered) {
  Script(40);
  Kapmod.Zero = 12.25;
  CalibrationTable table = Marked();
  CalibrationTable expected = table;
  if (GetParam().Measured) expected.ZeroOffsets[0].Set(27.75);  // 40 - 12.25
  EXPECT_EQ(RunZeroing(table, Modules(), Progress()),
            GetParam().Measured ? ZeroingOutcome::Done : ZeroingOutcome::NoAnswer);
  EXPECT_EQ(RecordBytes(table), RecordBytes(expected));
  EXPECT_EQ(Shown, (std::vector<std::string>{"Zeroing ...", ""}));
}

TEST_P(CalibrationDrops, RangeCalibrationAveragesOnlyTheReadingsThatAnswered) {
  Script(2014);
  Kapmod.Zero = 4;
  CalibrationTable table = Marked();
  table.ZeroOffsets[0].Set(10);
  CalibrationTable expected = table;
  if (GetParam().Measured) expected.Gains[0].Set(5.0);  // 2000 raw units are 10 nF
  EXPECT_EQ(RunRangeCalibration(table, "10", Modules(), Progress()),
            GetParam().Measured ? RangeOutcome::Done : RangeOutcome::NoAnswer);
  EXPECT_EQ(RecordBytes(table), RecordBytes(expected));
  EXPECT_EQ(Shown, (std::vector<std::string>{"Calibration", ""}));
}

INSTANTIATE_TEST_SUITE_P(Readings, CalibrationDrops,
                         ::testing::Values(DropCase{"AFewDropped", 30, true},
                                           DropCase{"HalfDropped", 500, true},
                                           DropCase{"MostDropped", 501, false},
                                           DropCase{"AllDropped", 1000, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One refusal. Reading and Gain default to values that would calibrate properly, so the rows with
// a bad text are refused for the text alone.
struct RefusedCase {
  const char* Name;
  const char* Capacitance;
  RangeOutcome Outcome;
  std::uint16_t Reading = 2014;
  double Gain = 1.0;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }
};

class RangeRefused : public Procedures, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RangeRefused, KeepsTheCopy) {
  const RefusedCase& c = GetParam();
  Kapmod.Reading = c.Reading;
  Kapmod.Zero = 4;
  CalibrationTable table = Marked();
  table.ZeroOffsets[0].Set(10);
  table.Gains[0].Set(c.Gain);
  const CalibrationTable before = table;
  // The outcome alone is not enough: the table must also be byte for byte what it was before the
  // call.
  EXPECT_EQ(RunRangeCalibration(table, c.Capacitance, Modules(), Progress()), c.Outcome);
  EXPECT_EQ(RecordBytes(table), RecordBytes(before));
  if (c.Outcome == RangeOutcome::InvalidCapacitance) {
    // Refused before anything is shown or measured.
    EXPECT_TRUE(Fakes->Log.empty());
    EXPECT_TRUE(Shown.empty());
  } else {
    // The progress text is cleared even when the measurement ends in a refusal.
    EXPECT_EQ(Shown, (std::vector<std::string>{"Calibration", ""}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeRefused,
    ::testing::Values(RefusedCase{"Empty", "", RangeOutcome::InvalidCapacitance},
                      RefusedCase{"Zero", "0", RangeOutcome::InvalidCapacitance},
                      RefusedCase{"Negative", "-10", RangeOutcome::InvalidCapacitance},
                      RefusedCase{"Letters", "ten", RangeOutcome::InvalidCapacitance},
                      RefusedCase{"WithUnit", "10 nF", RangeOutcome::InvalidCapacitance},
                      RefusedCase{"Overflowing", "1e999", RangeOutcome::InvalidCapacitance},
                      // The reading equals zero reading plus offset: t is 0.
                      RefusedCase{"NothingMeasured", "10", RangeOutcome::InvalidResult, 14},
                      // Cal typed as 0: t is 0 whatever is measured.
                      RefusedCase{"GainZero", "10", RangeOutcome::InvalidResult, 2014, 0.0},
                      // Below the offset the gain would come out negative.
                      RefusedCase{"BelowTheOffset", "10", RangeOutcome::InvalidResult, 12},
                      // A gain the stored format cannot hold.
                      RefusedCase{"GainOverflows", "1e37", RangeOutcome::InvalidResult, 15, 1e-5},
                      // Gains outside the sound range: 2000 raw units read as 1e-9 nF, or as
                      // 1e7 nF (a 16-bit reading would span 5e-10 pF or 5e6 pF per unit).
                      RefusedCase{"GainBelowTheRange", "1e-9", RangeOutcome::InvalidResult},
                      RefusedCase{"GainAboveTheRange", "1e7", RangeOutcome::InvalidResult}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The two fields

TEST(CalibrationFields, WrittenWith2And6Decimals) {
  CalibrationTable t = DefaultCalibrationTable();
  EXPECT_EQ(ZeroOffsetText(t), "0.00");
  EXPECT_EQ(GainText(t), "1.000000");
  // The texts show entry 0 only, with a fixed number of decimals and the sign kept.
  t.ZeroOffsets[0].Set(-3.5);
  t.Gains[0].Set(0.92);
  EXPECT_EQ(ZeroOffsetText(t), "-3.50");
  EXPECT_EQ(GainText(t), "0.920000");
}

struct TypedCase {
  const char* Name;
  const char* Zero;
  const char* Gain;
  double ZeroAfter;
  double GainAfter;
  const char* Refused = "";  // the text for the dialog to show
  friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.Name; }
};

const char* const ZeroRefused =
    "Invalid value of Zero: the zero offset must be from -65536 to 65536 raw units.";
const char* const GainRefused =
    "Invalid value of Cal: the gain must be from 0.000001 to 1000000 pF per raw unit.";

class TypedValues : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedValues, ASoundNumberReplacesItsValueAnythingElseKeepsIt) {
  const TypedCase& c = GetParam();
  CalibrationTable t = Marked();
  t.ZeroOffsets[0].Set(7.0);
  t.Gains[0].Set(0.5);
  CalibrationTable expected = t;
  expected.ZeroOffsets[0].Set(c.ZeroAfter);
  expected.Gains[0].Set(c.GainAfter);
  EXPECT_EQ(TakeTypedValues(t, c.Zero, c.Gain), c.Refused);
  EXPECT_EQ(RecordBytes(t), RecordBytes(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedValues,
    ::testing::Values(
        TypedCase{"Both", "12.5", "0.9", 12.5, 0.9},
        TypedCase{"LeadingSpaces", "  -3", " 2e-1", -3.0, 0.2},
        TypedCase{"ZeroNotANumber", "x", "0.9", 7.0, 0.9},
        TypedCase{"GainNotANumber", "1", "0,9", 1.0, 0.5},
        TypedCase{"TrailingSpace", "1 ", "2 ", 7.0, 0.5}, TypedCase{"Empty", "", "", 7.0, 0.5},
        // Numbers, but ones that would make nonsense of every reading: refused, with a word.
        TypedCase{"GainZero", "1", "0", 1.0, 0.5, GainRefused},
        TypedCase{"GainNegative", "1", "-0.9", 1.0, 0.5, GainRefused},
        TypedCase{"GainBelowTheRange", "1", "0.0000009", 1.0, 0.5, GainRefused},
        TypedCase{"GainAboveTheRange", "1", "1000001", 1.0, 0.5, GainRefused},
        TypedCase{"ZeroBeyondTheScale", "-65537", "0.9", 7.0, 0.9, ZeroRefused},
        TypedCase{"BeyondStoredRange", "1e39", "-1e40", 7.0, 0.5,
                  "Invalid value of Zero: the zero offset must be from -65536 to 65536 raw "
                  "units.\nInvalid value of Cal: the gain must be from 0.000001 to 1000000 pF "
                  "per raw unit."},
        // The ends of the ranges, as a user types them, are sound.
        TypedCase{"AtTheLowEnds", "-65536", "0.000001", -65536.0, 1e-6},
        TypedCase{"AtTheHighEnds", "65536", "1000000", 65536.0, 1e6}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- What the procedures make, the calibration file's reader takes

// A zero reading outside the converter's raw scale (a driver outside its contract) gives an
// offset beyond it: refused, the table kept.
TEST_F(Procedures, ZeroingRefusesAnOffsetBeyondTheRawScale) {
  Kapmod.Reading = 2014;
  for (const double zero : {-70000.0, 1e30, -1.7e38}) {
    SCOPED_TRACE(zero);
    Kapmod.Zero = zero;
    CalibrationTable table = Marked();
    const CalibrationTable before = table;
    EXPECT_EQ(RunZeroing(table, Modules(), Progress()), ZeroingOutcome::InvalidResult);
    EXPECT_EQ(RecordBytes(table), RecordBytes(before));
  }
  EXPECT_EQ(Shown,
            (std::vector<std::string>{"Zeroing ...", "", "Zeroing ...", "", "Zeroing ...", ""}));
}

// Over typed capacitances from far too small to far too large, and readings from just above
// the offset to full scale, each result is either refused with the table unchanged or a
// table that the reader takes back as it was written (the unused entries of Marked(), gains
// of -1 to -7 among them, are not judged).
TEST_F(Procedures, EveryTableTheyMakeIsOneTheReaderTakes) {
  TTempDir dir;
  Kapmod.Zero = 4;
  int done = 0;
  int refused = 0;
  for (const std::uint16_t reading :
       {std::uint16_t{15}, std::uint16_t{2014}, std::uint16_t{65535}}) {
    for (const char* c :
         {"1e-12", "1e-9", "0.001", "1", "10", "65", "1000", "1e6", "1e9", "1e30"}) {
      SCOPED_TRACE(std::string(c) + " nF at " + std::to_string(reading));
      Kapmod.Reading = reading;
      CalibrationTable table = Marked();
      table.ZeroOffsets[0].Set(10);
      const CalibrationTable before = table;
      const RangeOutcome outcome = RunRangeCalibration(table, c, Modules(), {});
      if (outcome == RangeOutcome::Done) {
        ++done;
        ASSERT_TRUE(WriteCalibration(dir.path(), table));
        const CalibrationReadResult back = ReadCalibration(dir.path());
        EXPECT_EQ(back.Result, CalibrationReadResult::Outcome::Loaded) << back.Problem;
        EXPECT_EQ(RecordBytes(back.Table), RecordBytes(table));
      } else {
        ++refused;
        EXPECT_EQ(outcome, RangeOutcome::InvalidResult);
        EXPECT_EQ(RecordBytes(table), RecordBytes(before));
      }
    }
  }
  // Both sides of the range were met.
  EXPECT_GT(done, 0);
  EXPECT_GT(refused, 0);
}

// ---- The simulated converter, calibrated as a user does it

TEST(SimulatedCalibration, ZeroWithoutAndRangeWithTheReferenceCapacitorReads10Nanofarads) {
  // World and modules are built around one shared time object. The order of the steps then
  // matters: the range step computes the gain with the offset already in the table, so zeroing has
  // to come first.
  auto time = std::make_shared<TVirtualTime>();
  auto world = std::make_shared<TSimWorld>(*FindSimScenario("reference"), time);
  ModuleSet modules = MakeSimulatedModules(world);
  const CalibrationModules m{*modules.Kapmod, *modules.Voltan, *modules.Ticklib};
  CalibrationTable table = DefaultCalibrationTable();

  world->SetReferencePf(std::nullopt);  // the empty holder: cables and holder only
  RunZeroing(table, m, {});
  // The empty holder still has 13.4 pF. The converter's true gain is 0.92, so this appears as 13.4
  // / 0.92, about 14.57 raw units, and becomes the offset.
  EXPECT_NEAR(table.ZeroOffsets[0].Get(), 13.4 / 0.92, 0.1);

  world->SetReferencePf(10000.0);
  ASSERT_EQ(RunRangeCalibration(table, "10", m, {}), RangeOutcome::Done);
  // With the offset taken away, 10000 pF appears as about 10869.6 raw units, and 10000 / 10869.6
  // gives back the gain of 0.92.
  EXPECT_NEAR(table.Gains[0].Get(), 0.92, 0.002);

  // A measurement of the capacitor now: 1000 readings, as the tick averages them.
  double sum = 0;
  for (int i = 0; i < 1000; ++i) sum += modules.Kapmod->KapmodRead();
  // The mean is converted with a newly taken zero reading, the same quantities the procedures
  // themselves work from.
  const double pf = CalibratedCapacitance(table, sum / 1000, modules.Kapmod->KapmodZero().Get(), 0);
  EXPECT_NEAR(pf, 10000.0, 5.0);  // 10.00 nF within the noise of the readings
}

TEST(SimulatedCalibration, RangeAloneAlsoReadsTheCapacitorRight) {
  // Without a zeroing the offset is 0, and the gain takes the stray capacitance along.
  auto time = std::make_shared<TVirtualTime>();
  auto world = std::make_shared<TSimWorld>(*FindSimScenario("reference"), time);
  ModuleSet modules = MakeSimulatedModules(world);
  CalibrationTable table = DefaultCalibrationTable();
  ASSERT_EQ(
      RunRangeCalibration(table, "10", {*modules.Kapmod, *modules.Voltan, *modules.Ticklib}, {}),
      RangeOutcome::Done);
  // The capacitor and the 13.4 pF of the holder are measured together: 10013.4 / 0.92 is about
  // 10884.1 raw units. The gain that makes this read 10000 pF is about 0.9188, a little below the
  // 0.92 found after a zeroing.
  EXPECT_NEAR(table.Gains[0].Get(), 10000.0 / (10013.4 / 0.92), 0.002);
}

}  // namespace
