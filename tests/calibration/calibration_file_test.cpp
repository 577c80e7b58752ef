// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "calibration/calibration_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Holds the reading and writing of kapmod.cal to bytes stated by the tests themselves. The file is
// 32 reals of 6 bytes in four arrays of eight, so the zero offset in use stands at byte 96 (16 x
// 6) and the gain in use at byte 144 (24 x 6). Tests put raw bytes in a temporary directory, read
// them, and compare the outcome, the problem text and the table's image. Whatever is missing,
// short, unreadable or out of range has to give the neutral table.
const Bytes One = {0x81, 0, 0, 0, 0, 0};

// The neutral table, byte by byte: offsets zero, gains 1.0.
Bytes NeutralBytes() {
  Bytes b(48, 0);                              // AuxOffsets
  // The exponent byte 0x81 is 129, equal to the bias, and the mantissa bits are zero: 2^0 x 1.0 =
  // 1.0.
  for (int i = 0; i < 8; ++i) Append(b, One);  // AuxGains
  Append(b, Bytes(48, 0));                     // ZeroOffsets
  for (int i = 0; i < 8; ++i) Append(b, One);  // Gains
  return b;
}

class CalibrationFile : public ::testing::Test {
 protected:
  TTempDir Dir;
  fs::path File() const { return Dir / "kapmod.cal"; }
};

TEST_F(CalibrationFile, TheNeutralTableIsWrittenAs192StatedBytes) {
  ASSERT_TRUE(WriteCalibration(Dir.Path, DefaultCalibrationTable()));
  EXPECT_EQ(ReadAll(File()), NeutralBytes());
  // The directory may hold nothing else afterwards, so a temporary file left behind by the writer
  // would fail here.
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"kapmod.cal"});
}

TEST_F(CalibrationFile, NoFileGivesTheNeutralTable) {
  const CalibrationReadResult r = ReadCalibration(Dir.Path);
  // A missing file has an outcome of its own, apart from Unusable, and the result still names the
  // path that was looked for.
  EXPECT_EQ(r.Result, CalibrationReadResult::Outcome::Missing);
  EXPECT_EQ(r.File, File());
  EXPECT_EQ(ImageOf(r.Table), NeutralBytes());
}

TEST_F(CalibrationFile, EveryEntryComesBackExactlyAsItWasRead) {
  // Each of the 32 reals different; some with bit patterns the program would never write
  // (a zero exponent with other bits set), which must survive too.
  Bytes file;
  // The second byte is i itself, which makes every real different. The two entries in use have to
  // pass the range check or the file would be refused: i = 16 gives an offset of about 0.52 and i
  // = 24 a gain of about 133.8. Both are even, so their sign bit is clear, and neither is a
  // multiple of 5, so their exponent is not zero.
  for (int i = 0; i < 32; ++i) {
    Append(file, {static_cast<std::uint8_t>(i % 5 == 0 ? 0x00 : 0x70 + i),
                  static_cast<std::uint8_t>(i), 0x11, 0x22, static_cast<std::uint8_t>(0xF0 - i),
                  static_cast<std::uint8_t>(i % 2 ? 0x80 : 0x05)});
  }
  ASSERT_EQ(file.size(), 192u);
  WriteAll(File(), file);

  CalibrationReadResult r = ReadCalibration(Dir.Path);
  ASSERT_EQ(r.Result, CalibrationReadResult::Outcome::Loaded) << r.Problem;
  EXPECT_EQ(ImageOf(r.Table), file);
  // The calibration procedures change entry 0 only; entries 1 to 7 and the aux arrays are
  // written back unchanged.
  r.Table.ZeroOffsets[0].Set(12.5);
  r.Table.Gains[0].Set(0.98);
  ASSERT_TRUE(WriteCalibration(Dir.Path, r.Table));
  const Bytes written = ReadAll(File());
  ASSERT_EQ(written.size(), 192u);
  // Steps from real to real; 96 and 144 are ZeroOffsets[0] and Gains[0], the two that were set
  // above.
  for (std::size_t at = 0; at < 192; at += 6) {
    const bool inUse = at == 96 || at == 144;
    if (!inUse) {
      EXPECT_EQ(Bytes(written.begin() + at, written.begin() + at + 6),
                Bytes(file.begin() + at, file.begin() + at + 6))
          << "offset " << at;
    }
  }
  const CalibrationReadResult back = ReadCalibration(Dir.Path);
  // 0.98 has no exact 6-byte form, so the value read back is compared with the rounded one, not
  // with the literal.
  EXPECT_EQ(back.Table.ZeroOffsets[0].Get(), RoundReal6(12.5));
  EXPECT_EQ(back.Table.Gains[0].Get(), RoundReal6(0.98));
}

struct ShortCase {
  const char* Name;
  std::size_t Size;
  // Without this, GoogleTest would print the case as a dump of its raw bytes.
  friend void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.Name; }
};

class ShortCalibration : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortCalibration, GivesTheNeutralTable) {
  TTempDir dir;
  // The filler is not zero, so a table partly filled from the short file would differ from the
  // neutral one.
  WriteAll(dir / "kapmod.cal", Bytes(GetParam().Size, 0x42));
  const CalibrationReadResult r = ReadCalibration(dir.Path);
  EXPECT_EQ(r.Result, CalibrationReadResult::Outcome::Unusable);
  EXPECT_EQ(r.Problem, "the file is shorter than 192 bytes");
  EXPECT_EQ(ImageOf(r.Table), NeutralBytes());
}

INSTANTIATE_TEST_SUITE_P(Calibration, ShortCalibration,
                         ::testing::Values(ShortCase{"Empty", 0}, ShortCase{"OneByteShort", 191},
                                           ShortCase{"HalfATable", 96}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only the zero offset and the gain in use are judged: a table that would turn every
// reading into nonsense (-1.7e38 pF) is a damaged file. The bytes are the test's own:
// 6-byte reals, exponent first (bias 129), the sign in the top bit of the last byte.
struct AbsurdCase {
  const char* Name;
  Bytes Offset;
  Bytes Gain;
  const char* Problem;  // null: the table is used
  friend void PrintTo(const AbsurdCase& c, std::ostream* os) { *os << c.Name; }
};

// An exponent byte of zero stands for the value 0, which is a valid offset but not a valid gain.
const Bytes ZeroReal = {0, 0, 0, 0, 0, 0};
const Bytes Largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};  // (2 - 2^-39) x 2^126, 1.7e38
const Bytes MinusLargest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Exponent 0x82 gives 2^1, and 0xA0 is the sign bit plus 0x20, a quarter: -(2 x 1.25) = -2.5.
const Bytes MinusTwoAndAHalf = {0x82, 0, 0, 0, 0, 0xA0};
const Bytes Scale = {0x91, 0, 0, 0, 0, 0};                     // 65536
const Bytes MinusScale = {0x91, 0, 0, 0, 0, 0x80};             // -65536
// The 0x40 is the mantissa bit worth 2^-17, and 2^16 x 2^-17 adds 0.5.
const Bytes BeyondScale = {0x91, 0, 0, 0x40, 0, 0};            // 65536.5
const Bytes Million = {0x94, 0, 0, 0, 0x24, 0x74};             // 1000000
const Bytes AboveMillion = {0x94, 0, 0, 0x01, 0x24, 0x74};     // 1000000.0625
const Bytes Millionth = {0x6D, 0xAF, 0x05, 0xBD, 0x37, 0x06};  // 1e-6 as the writer keeps it
// One unit less in the last mantissa place, 2^-59 or about 1.7e-18, is the nearest smaller value a
// file can hold.
const Bytes BelowMillionth = {0x6D, 0xAE, 0x05, 0xBD, 0x37, 0x06};

// Ties the stated bytes to the writer, because the edge cases below rest on them. The nearest
// 6-byte real lies slightly under 1e-6, yet it has to be accepted as the lowest gain.
TEST(CalibrationBytes, AMillionthIsKeptAsTheTestStatesIt) {
  const Real6 r = WriteReal6(1e-6);
  EXPECT_EQ(Bytes(r.Bytes, r.Bytes + 6), Millionth);
}

class AbsurdCalibration : public ::testing::TestWithParam<AbsurdCase> {};

TEST_P(AbsurdCalibration, IsRefusedAsADamagedFile) {
  const AbsurdCase& c = GetParam();
  Bytes file = NeutralBytes();
  // Only the two entries in use are replaced; the other 30 stay neutral, so a refusal can come
  // only from these.
  std::copy(c.Offset.begin(), c.Offset.end(), file.begin() + 96);
  std::copy(c.Gain.begin(), c.Gain.end(), file.begin() + 144);
  TTempDir dir;
  WriteAll(dir / "kapmod.cal", file);
  const CalibrationReadResult r = ReadCalibration(dir.Path);
  if (c.Problem == nullptr) {
    EXPECT_EQ(r.Result, CalibrationReadResult::Outcome::Loaded) << r.Problem;
    // An accepted table keeps its bytes exactly: a value at the edge is not clamped or rounded.
    EXPECT_EQ(ImageOf(r.Table), file);
    return;
  }
  EXPECT_EQ(r.Result, CalibrationReadResult::Outcome::Unusable);
  EXPECT_EQ(r.Problem, c.Problem);
  EXPECT_EQ(ImageOf(r.Table), NeutralBytes());
}

// Each limit is tried from both sides: the edge itself loads, so the ranges are inclusive, and a
// value just beyond is refused. With both entries bad, one message names the offset first and then
// the gain.
INSTANTIATE_TEST_SUITE_P(
    Calibration, AbsurdCalibration,
    ::testing::Values(
        AbsurdCase{"GainZero", ZeroReal, ZeroReal,
                   "its gain of 0 pF per raw unit is outside 0.000001 to 1000000"},
        AbsurdCase{"GainNegative", ZeroReal, MinusTwoAndAHalf,
                   "its gain of -2.5 pF per raw unit is outside 0.000001 to 1000000"},
        AbsurdCase{"GainLargest", ZeroReal, Largest,
                   "its gain of 1.7014118346e+38 pF per raw unit is outside 0.000001 to 1000000"},
        AbsurdCase{"GainAboveAMillion", ZeroReal, AboveMillion,
                   "its gain of 1000000.0625 pF per raw unit is outside 0.000001 to 1000000"},
        AbsurdCase{"GainBelowAMillionth", ZeroReal, BelowMillionth,
                   "its gain of 9.99999999998e-07 pF per raw unit is outside 0.000001 to 1000000"},
        AbsurdCase{"OffsetLargest", Largest, One,
                   "its zero offset of 1.7014118346e+38 raw units is outside -65536 to 65536"},
        AbsurdCase{"OffsetBeyondTheScale", BeyondScale, One,
                   "its zero offset of 65536.5 raw units is outside -65536 to 65536"},
        AbsurdCase{"Both", MinusLargest, ZeroReal,
                   "its zero offset of -1.7014118346e+38 raw units is outside -65536 to 65536, and "
                   "its gain of 0 pF per raw unit is outside 0.000001 to 1000000"},
        AbsurdCase{"AtTheLowEdges", MinusScale, Millionth, nullptr},
        AbsurdCase{"AtTheHighEdges", Scale, Million, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CalibrationFile, OnlyTheFirst192BytesOfALongerFileAreRead) {
  Bytes file = NeutralBytes();
  // Exponent 0x83 is 131, two above the bias, so the zero entry becomes 2^2. A value other than
  // the neutral one shows that the file was really read.
  file[96] = 0x83;  // ZeroOffsets[0] = 4.0
  file.resize(300, 0x99);
  WriteAll(File(), file);
  const CalibrationReadResult r = ReadCalibration(Dir.Path);
  ASSERT_EQ(r.Result, CalibrationReadResult::Outcome::Loaded);
  EXPECT_EQ(r.Table.ZeroOffsets[0].Get(), 4.0);
}

TEST_F(CalibrationFile, AFileThatCannotBeReadIsUnusable) {
  // A directory in the file's place makes reading fail whatever the user's permissions. The path
  // exists, so the outcome is Unusable and not Missing.
  fs::create_directory(File());
  const CalibrationReadResult r = ReadCalibration(Dir.Path);
  EXPECT_EQ(r.Result, CalibrationReadResult::Outcome::Unusable);
  EXPECT_EQ(r.Problem, "Is a directory");
  EXPECT_EQ(ImageOf(r.Table), NeutralBytes());
}

TEST_F(CalibrationFile, AFailedWriteKeepsTheOldFileAndNamesIt) {
  CalibrationTable changed = DefaultCalibrationTable();
  changed.Gains[0].Set(2.0);

  // First failure: the target name is taken by a directory. The listing below also shows that no
  // temporary file stays behind.
  fs::create_directory(File());
  FileResult r = WriteCalibration(Dir.Path, changed);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Message(), "Cannot write \"kapmod.cal\": Is a directory.");
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"kapmod.cal"});
  // The empty directory has to go before a real file can take its name.
  fs::remove(File());

  WriteAll(File(), NeutralBytes());
  // Second failure: the target directory does not exist. The table already stored one level up has
  // to keep its bytes.
  r = WriteCalibration(Dir / "missing", changed);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(ReadAll(File()), NeutralBytes());
}

}  // namespace
