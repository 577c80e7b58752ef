// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Settings files whose values lie outside what the program's dialogs accept: each such
// field is replaced by its default and named, every other byte is used (and written back
// by Config write) exactly as read.

#include "files/settings_values.h"

#include <gtest/gtest.h>

#include <string>

#include "files/settings_file.h"
#include "records/real6.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;

// Checks how ReadSettings treats single field values inside a file of the right size. Each
// parameterised case patches one value into the image of ThreeMethods, reads the file, and
// compares the resulting records with the patched bytes, either with the default put in for that
// field or unchanged. The result then goes through StoreCurrentSettings and WriteSettings, to show
// that saving adds no further change. The last tests call ReplaceValuesOutOfRange directly and
// check the message that ReplacedFieldsText builds from its list. RealBytes supplies the six-byte
// form in which real numbers stand in the file.
Bytes RealBytes(double value) {
  const Real6 r = WriteReal6(value);
  return Bytes(r.Bytes, r.Bytes + 6);
}

// With a nonzero fill as long as the field, this makes a text that has no terminating NUL.
Bytes Filled(std::size_t size, std::uint8_t fill) { return Bytes(size, fill); }

// Offsets in the 7781-byte file.
constexpr std::size_t MethodSize = 732;
// The names follow the ten method records: 10 x 732 = 7320.
constexpr std::size_t Names = 7320;
// Ten names of 21 bytes and the count and index bytes come first: 7320 + 210 + 2 = 7532. The
// options then run to the end of the file.
constexpr std::size_t Options = 7532;

// Three methods in use (slots 0 to 2, the current one slot 1), every value sound and none
// of them the default, so that a replacement shows.
ConfigRecord ThreeMethods() {
  ConfigRecord c = DefaultConfigRecord();
  // The count names the highest slot in use, so 2 gives three methods; slots 3 to 9 keep their
  // defaults and are not in use.
  c.MethodCount = 2;
  c.MethodIndex = 1;
  for (int slot = 0; slot < 3; ++slot) {
    MethodRecord& m = c.StoredMethods[slot];
    m.NameText.Set("run " + std::to_string(slot));
    m.TimeMaxText().Set("30 min");
    m.Damping.Set(50);
    m.Period.Set(0.5);
  }
  // Slot 0 holds the newest method, so the names run from newest to oldest.
  c.MethodNames[0].Set("Newest");
  c.MethodNames[1].Set("Middle");
  c.MethodNames[2].Set("Oldest");
  OptionsRecord& o = c.StoredOptions;
  o.Electrodes = 4;
  o.AutoZeroPeriod.Set(300000);
  o.AxisPartition.Set(5);
  o.LastDirectory.Set("/home/lab/runs");
  o.FrameWidth.Set(12.0);
  o.FrameHeight.Set(18.0);
  o.PrintFont.FaceName.Set("DejaVu Serif");
  return c;
}

struct BadValue {
  const char* Name;
  std::size_t Offset;  // in the file
  // Must cover the whole field, because the test compares its length with the reported Size and
  // restores just as many default bytes.
  Bytes Value;         // written there
  // The field's slot must agree with Offset: 732 + 724 is the damping of slot 1, for example.
  int Slot;            // of the field named, OptionsSlot for the options
  const char* Field;
  friend void PrintTo(const BadValue& c, std::ostream* os) { *os << c.Name; }
};

class BadSettingsValue : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadSettingsValue, IsReplacedByItsDefaultAndNamed) {
  const BadValue& c = GetParam();
  TTempDir dir;
  Bytes file = ImageOf(ThreeMethods());
  std::copy(c.Value.begin(), c.Value.end(), file.begin() + static_cast<std::ptrdiff_t>(c.Offset));
  WriteAll(dir / "tavrine.ini", file);

  const SettingsReadResult r = ReadSettings(dir.Path);
  // A bad value does not make the file unusable; it still counts as Loaded.
  ASSERT_EQ(r.Result, SettingsReadResult::Outcome::Loaded) << r.Problem;
  // Exactly one entry shows that the neighbouring fields were left alone, and the assertion
  // protects the indexing below.
  ASSERT_EQ(r.Replaced.size(), 1u);
  EXPECT_EQ(r.Replaced[0].Field, c.Field);
  EXPECT_EQ(r.Replaced[0].Slot, c.Slot);
  EXPECT_EQ(r.Replaced[0].Offset, c.Offset);
  EXPECT_EQ(r.Replaced[0].Size, c.Value.size());

  // The field holds the bytes of a fresh record; everything else is as read.
  Bytes expected = file;
  const Bytes fresh = ImageOf(DefaultConfigRecord());
  // The default is taken from the same offset of a fresh image, since it can differ by slot: the
  // name of slot 0 is "Standard", that of slot 2 is empty.
  std::copy_n(fresh.begin() + static_cast<std::ptrdiff_t>(c.Offset), c.Value.size(),
              expected.begin() + static_cast<std::ptrdiff_t>(c.Offset));
  EXPECT_EQ(ImageOf(r.Config), expected);
  // The current method is a copy of slot 1, bytes 732 to 1463, and must carry the replacement too
  // when that slot was the bad one.
  EXPECT_EQ(ImageOf(r.Method), Bytes(expected.begin() + MethodSize,
                                     expected.begin() + 2 * MethodSize));  // slot 1
  EXPECT_EQ(ImageOf(r.Options), Bytes(expected.begin() + Options, expected.end()));

  // Config write then stores what was used: the sound bytes as they were read.
  SettingsReadResult again = r;
  // Storing puts Method back into the slot named by MethodIndex and Options into the stored
  // options, so unchanged copies must give the same bytes.
  ASSERT_TRUE(StoreCurrentSettings(again.Config, r.Method, r.Options));
  ASSERT_TRUE(WriteSettings(dir.Path, again.Config));
  EXPECT_EQ(ReadAll(dir / "tavrine.ini"), expected);
  // The replaced values lie within the limits themselves, so a second read finds nothing to
  // replace.
  EXPECT_TRUE(ReadSettings(dir.Path).Replaced.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadSettingsValue,
    ::testing::Values(
        // The period of the current method, slot 1.
        BadValue{"PeriodZero", MethodSize + 726, Bytes(6, 0), 1, "Period"},
        BadValue{"PeriodSmallest", MethodSize + 726, {0x01, 0, 0, 0, 0, 0}, 1, "Period"},  // 2^-128
        BadValue{"PeriodNegative", MethodSize + 726, RMinus1, 1, "Period"},
        BadValue{"PeriodJustBelow", MethodSize + 726, RealBytes(0.049), 1, "Period"},
        BadValue{"PeriodJustAbove", MethodSize + 726, RealBytes(100.1), 1, "Period"},
        BadValue{"PeriodLargest", MethodSize + 726, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 1,
                 "Period"},
        BadValue{"DampingNegative", MethodSize + 724, Le16(-1), 1, "Damping"},
        BadValue{"Damping101", MethodSize + 724, Le16(101), 1, "Damping"},
        BadValue{"Damping32767", MethodSize + 724, Le16(32767), 1, "Damping"},
        // The other methods in use.
        BadValue{"PeriodOfTheNewest", 726, Bytes(6, 0), 0, "Period"},
        BadValue{"DampingOfTheOldest", 2 * MethodSize + 724, Le16(-32768), 2, "Damping"},
        // Texts without their NUL.
        BadValue{"DateText", 0, Filled(64, 'd'), 0, "DateText"},
        BadValue{"OperatorText", MethodSize + 192, Filled(64, 'o'), 1, "OperatorText"},
        BadValue{"LastDescriptionLine", 2 * MethodSize + 576, Filled(64, 'x'), 2,
                 "DescriptionText 6"},
        BadValue{"TimeMinText", MethodSize + 640, Filled(21, '9'), 1, "TimeMinText"},
        BadValue{"TimeMaxText", MethodSize + 661, Filled(21, '9'), 1, "TimeMaxText"},
        BadValue{"CapMinText", MethodSize + 682, Filled(21, '9'), 1, "CapMinText"},
        BadValue{"CapMaxText", MethodSize + 703, Filled(21, '9'), 1, "CapMaxText"},
        BadValue{"MethodName", Names + 2 * 21, Filled(21, 'n'), 2, "MethodNames"},
        BadValue{"LastDirectory", Options + 99, Filled(68, '/'), OptionsSlot, "LastDirectory"},
        BadValue{"FontFaceName", Options + 209, Filled(32, 'F'), OptionsSlot,
                 "PrintFont face name"},
        // The options.
        BadValue{"ElectrodesZero", Options, {0}, OptionsSlot, "Electrodes"},
        BadValue{"Electrodes1", Options, {1}, OptionsSlot, "Electrodes"},
        BadValue{"Electrodes5", Options, {5}, OptionsSlot, "Electrodes"},
        BadValue{"Electrodes255", Options, {255}, OptionsSlot, "Electrodes"},
        BadValue{"AutoZeroPeriodJustBelow",
                 Options + 9,
                 {0xDF, 0x2E, 0, 0},
                 OptionsSlot,
                 "AutoZeroPeriod"},  // 11999 ms
        BadValue{"AutoZeroPeriodNegative",
                 Options + 9,
                 {0xFF, 0xFF, 0xFF, 0xFF},
                 OptionsSlot,
                 "AutoZeroPeriod"},
        BadValue{"AxisPartition1", Options + 21, Le16(1), OptionsSlot, "AxisPartition"},
        BadValue{"AxisPartition256", Options + 21, Le16(256), OptionsSlot, "AxisPartition"},
        BadValue{"AxisPartitionNegative", Options + 21, Le16(-10), OptionsSlot, "AxisPartition"},
        BadValue{"FrameWidthBelow1cm", Options + 167, RealBytes(0.99), OptionsSlot, "FrameWidth"},
        BadValue{"FrameHeightZero", Options + 173, Bytes(6, 0), OptionsSlot, "FrameHeight"},
        BadValue{"FrameHeightNegative", Options + 173, RMinus1, OptionsSlot, "FrameHeight"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Has no slot or field name, unlike BadValue, because nothing may be reported for these cases.
struct SoundValue {
  const char* Name;
  std::size_t Offset;
  Bytes Value;
  friend void PrintTo(const SoundValue& c, std::ostream* os) { *os << c.Name; }
};

class SoundSettingsValue : public ::testing::TestWithParam<SoundValue> {};

// The limits themselves are sound, and so is anything in fields without a range and in the
// slots not in use.
TEST_P(SoundSettingsValue, IsUsedByteForByte) {
  TTempDir dir;
  Bytes file = ImageOf(ThreeMethods());
  // Value may be shorter than its field here, since the rest of the file is compared as patched.
  std::copy(GetParam().Value.begin(), GetParam().Value.end(),
            file.begin() + static_cast<std::ptrdiff_t>(GetParam().Offset));
  WriteAll(dir / "tavrine.ini", file);
  const SettingsReadResult r = ReadSettings(dir.Path);
  ASSERT_EQ(r.Result, SettingsReadResult::Outcome::Loaded) << r.Problem;
  // The message is evaluated only when the check fails, and then the list has a first element to
  // show.
  EXPECT_TRUE(r.Replaced.empty()) << r.Replaced[0].Field;
  EXPECT_EQ(ImageOf(r.Config), file);

  SettingsReadResult again = r;
  ASSERT_TRUE(StoreCurrentSettings(again.Config, r.Method, r.Options));
  ASSERT_TRUE(WriteSettings(dir.Path, again.Config));
  // The round trip must keep even bytes after a NUL and the contents of unused slots.
  EXPECT_EQ(ReadAll(dir / "tavrine.ini"), file);
}

// Makes the longest text a field can hold: a size of 21 gives 20 characters and the NUL. The size
// must be at least 1, as the last byte is overwritten.
Bytes TextOf(std::size_t size, char fill) {
  Bytes b(size, static_cast<std::uint8_t>(fill));
  b.back() = 0;
  return b;
}

// Each limit is paired with a bad case one step away: 12000 ms is kept where 11999 is replaced,
// and a partition of 255 where 256 is. AutoZeroPeriod and FrameHeight have no upper limit, so
// their largest values pass. Slot 3 and its name are ignored because MethodCount is 2.
INSTANTIATE_TEST_SUITE_P(
    Fields, SoundSettingsValue,
    ::testing::Values(
        SoundValue{"PeriodLowest", MethodSize + 726, RealBytes(0.05)},
        SoundValue{"PeriodHighest", MethodSize + 726, R100},
        SoundValue{"DampingZero", MethodSize + 724, Le16(0)},
        SoundValue{"Damping100", MethodSize + 724, Le16(100)},
        SoundValue{"Electrodes2", Options, {2}}, SoundValue{"Electrodes3", Options, {3}},
        SoundValue{"AutoZeroPeriodLowest", Options + 9, {0xE0, 0x2E, 0, 0}},  // 12000 ms
        SoundValue{"AutoZeroPeriodLongest", Options + 9, {0xFF, 0xFF, 0xFF, 0x7F}},
        SoundValue{"AxisPartition2", Options + 21, Le16(2)},
        SoundValue{"AxisPartition255", Options + 21, Le16(255)},
        SoundValue{"FrameWidth1cm", Options + 167, R1},
        SoundValue{"FrameHeightLargest", Options + 173, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        // Full texts, with bytes after the NUL.
        SoundValue{"LongestHeaderText", MethodSize + 128, TextOf(64, 'h')},
        SoundValue{"BytesAfterTheNul", 0, Bytes{'a', 0, 'g', 'a', 'r', 'b', 'a', 'g', 'e'}},
        SoundValue{"LongestMethodName", Names, TextOf(21, 'm')},
        // Fields whose every value means something: the dialogs take these as typed.
        SoundValue{"VesselCapacitanceLargest", Options + 13,
                   Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        SoundValue{"LeftMarginNegative", Options + 179, RMinus1},
        SoundValue{"FlagOfAnyValue", Options + 1, {0x7F}},
        SoundValue{"SlopeAnalysisOther", Options + 6, Le16(5)},
        SoundValue{"ColourWithHighByte", Options + 23, {1, 2, 3, 4}},
        // Slot 3 is not in use: it is overwritten before it becomes a method.
        SoundValue{"UnusedSlotPeriodZero", 3 * MethodSize + 726, Bytes(6, 0)},
        SoundValue{"UnusedSlotText", 3 * MethodSize, Filled(64, 'u')},
        SoundValue{"UnusedName", Names + 3 * 21, Filled(21, 'u')}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReplacedFieldsText, NamesEachMethodAsItsMenuEntryThenTheOptions) {
  ConfigRecord c = ThreeMethods();
  c.StoredMethods[0].Period.Set(0.0);
  c.StoredMethods[0].Damping.Set(500);
  // All 64 bytes are filled, so the text has no NUL and must be replaced by the empty default.
  std::memset(c.StoredMethods[2].NameText.Bytes, 'x', 64);
  c.StoredOptions.Electrodes = 9;
  c.StoredOptions.AxisPartition.Set(0);
  // Works on the record in place and returns the list of what it changed, so the defaults can be
  // checked in the same record below.
  const std::vector<ReplacedField> replaced = ReplaceValuesOutOfRange(c);
  ASSERT_EQ(replaced.size(), 5u);
  // Slot 2 is the oldest, number 0 in the menu.
  EXPECT_EQ(ReplacedFieldsText(c, replaced),
            "method 0 - Oldest (NameText); method 2 - Newest (Damping, Period); options "
            "(Electrodes, AxisPartition)");
  // Compared as stored six-byte values, because 0.1 has no exact binary form.
  EXPECT_EQ(c.StoredMethods[0].Period, WriteReal6(0.1));
  EXPECT_EQ(c.StoredMethods[0].Damping.Get(), 20);
  EXPECT_EQ(c.StoredMethods[2].NameText.Get(), "");
  EXPECT_EQ(c.StoredOptions.Electrodes, 2);
  EXPECT_EQ(c.StoredOptions.AxisPartition.Get(), 10);
}

TEST(ReplacedFieldsText, AReplacedNameShowsAsTheDefaultName) {
  ConfigRecord c = ThreeMethods();
  // The text is built from the record after the replacement, so it shows the default name
  // "Standard" and not the filled buffer. The menu number is count minus slot, 2 - 0 = 2.
  std::memset(c.MethodNames[0].Bytes, 'n', 21);
  const std::vector<ReplacedField> replaced = ReplaceValuesOutOfRange(c);
  EXPECT_EQ(ReplacedFieldsText(c, replaced), "method 2 - Standard (MethodNames)");
}

TEST(ReplacedFieldsText, NamesAtMostTwentyFields) {
  ConfigRecord c = ThreeMethods();
  // The loop fills every stored slot, but the slots above MethodCount are not examined and add
  // nothing to the list.
  for (MethodRecord& m : c.StoredMethods) {
    for (HeaderText& line : m.DescriptionText) std::memset(line.Bytes, 'x', 64);
  }
  c.StoredOptions.Electrodes = 0;
  c.StoredOptions.AutoZeroPeriod.Set(0);
  c.StoredOptions.AxisPartition.Set(0);
  std::memset(c.StoredOptions.LastDirectory.Bytes, 'x', 68);
  const std::vector<ReplacedField> replaced = ReplaceValuesOutOfRange(c);
  ASSERT_EQ(replaced.size(), 22u);  // six lines in each of the three methods, four options
  const std::string lines =
      "(DescriptionText 1, DescriptionText 2, DescriptionText 3, DescriptionText 4, "
      "DescriptionText 5, DescriptionText 6)";
  // The limit counts fields, not groups: 18 description lines and two options make 20, and the
  // remaining 22 - 20 = 2 appear only as a number.
  EXPECT_EQ(ReplacedFieldsText(c, replaced),
            "method 0 - Oldest " + lines + "; method 1 - Middle " + lines + "; method 2 - Newest " +
                lines + "; options (Electrodes, AutoZeroPeriod) and 2 more");
}

}  // namespace
