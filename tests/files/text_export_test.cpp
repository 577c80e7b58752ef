// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/text_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/files/file_test_support.h"
#include "units/axis_range.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Checks the text export byte for byte: sixteen header lines from the method record and the axes,
// then one line per data point in the axes' display units. Most tests compare the string from
// ExportTextBytes, with PointLines cutting off the header where only the numbers matter. The
// fixture at the end runs ExportText on a temporary directory with a set amount of free space, and
// checks the file it writes and the failures it reports. Axis builds the ranges by hand, so the
// number formats can be tested without parsing axis texts.
AxisRange Axis(std::uint8_t decimals, double factor, const char* unit) {
  AxisRange a;
  a.Decimals = decimals;
  a.UnitFactor = factor;
  a.UnitName = unit;
  return a;
}

// Seconds are the unit of the stored times, so the factor is 1.
const AxisRange Seconds1 = Axis(1, 1, "s");
// Capacitances are stored in picofarads and divided by the factor, so 4567 appears as 4.567.
const AxisRange Nanofarads3 = Axis(3, 1000, "nF");

// The sixteen header lines of the default method with the default axes.
const std::string DefaultHeader =
    "Kestrom\r\n"
    "Date: \r\n"
    "Time: \r\n"
    "Name: \r\n"
    "Operator: \r\n"
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "Damping:  20\r\n"
    "Period:   0.1\r\n"
    "\r\n"
    "Time\tCapacitance\r\n"
    "[s]\t[nF]\r\n";

std::string PointLines(double time, double capacitance, const AxisRange& t, const AxisRange& c) {
  DataCollection data;
  data.Add(TDataPoint(time, capacitance));
  const std::string all = ExportTextBytes(data, DefaultMethodRecord(), t, c);
  // Everything after the sixteenth line.
  std::size_t at = 0;
  // Each round steps past one CRLF, so after sixteen rounds the position is the first byte of the
  // first point line.
  for (int i = 0; i < 16; ++i) at = all.find("\r\n", at) + 2;
  return all.substr(at);
}

TEST(TextExport, AnExperimentWithoutPointsIsTheSixteenHeaderLines) {
  // With no points the text ends right after the unit line, without an extra empty line.
  EXPECT_EQ(ExportTextBytes(DataCollection(), DefaultMethodRecord(), Seconds1, Nanofarads3),
            DefaultHeader);
}

TEST(TextExport, TheDefaultAxesAsParsedGiveSecondsAndNanofarads) {
  AxisRange t, c;
  ASSERT_TRUE(ParseTimeText(t, DefaultMethodRecord().TimeTexts));
  ASSERT_TRUE(ParseCapacitanceText(c, DefaultMethodRecord().CapTexts));
  // The parsed axes must give the same format as Seconds1 and Nanofarads3, which the other tests
  // set by hand.
  EXPECT_EQ(PointLines(12.3, 4567, t, c), "   12.3\t    4.567\r\n");
}

TEST(TextExport, HeaderTextsAreWrittenAsStored) {
  MethodRecord m = DefaultMethodRecord();
  m.DateText.Set("1996.05.07");
  m.TimeText.Set("9:05:07, 9:30:00");
  m.NameText.Set("DPhPC in decane");
  m.OperatorText.Set("M\xFCller");  // an ANSI byte, not UTF-8
  m.DescriptionText[0].Set("line one");
  m.DescriptionText[2].Set("  indented\tand tabbed");
  // A field filled to the last byte without its NUL: all 64 bytes, nothing more.
  std::memset(m.DescriptionText[5].Bytes, 'z', 64);
  m.Damping.Set(5);
  // The header rounds to one decimal, giving 0.3, whatever the decimals of the axes.
  m.Period.Set(0.26);  // 1 decimal, rounded
  // Without points only the unit names of these axes reach the text, as [min] and [pF].
  const std::string text =
      ExportTextBytes(DataCollection(), m, Axis(2, 60, "min"), Axis(0, 1, "pF"));
  EXPECT_EQ(text,
            "Kestrom\r\n"
            "Date: 1996.05.07\r\n"
            "Time: 9:05:07, 9:30:00\r\n"
            "Name: DPhPC in decane\r\n"
            "Operator: M\xFCller\r\n"
            "line one\r\n"
            "\r\n"
            "  indented\tand tabbed\r\n"
            "\r\n"
            "\r\n" +
                std::string(64, 'z') +
                "\r\n"
                "Damping:  5\r\n"
                "Period:   0.3\r\n"
                "\r\n"
                "Time\tCapacitance\r\n"
                "[min]\t[pF]\r\n");
}

TEST(TextExport, PeriodAndDampingHaveNoLeadingSpacesOrZeros) {
  MethodRecord m = DefaultMethodRecord();
  m.Damping.Set(100);
  m.Period.Set(12.04);
  const std::string text = ExportTextBytes(DataCollection(), m, Seconds1, Nanofarads3);
  // The spaces after the colons belong to the labels and stay the same for 5, 20 or 100; 12.04
  // becomes 12.0, keeping its decimal zero.
  EXPECT_NE(text.find("\r\nDamping:  100\r\nPeriod:   12.0\r\n"), std::string::npos);
}

struct LineCase {
  const char* Name;
  double Time;         // seconds
  double Capacitance;  // picofarads
  AxisRange TimeAxis;
  AxisRange CapacitanceAxis;
  // Holds the line without its CRLF, which the test appends.
  const char* Line;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }
};

class TextExportLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextExportLine, IsWrittenInTheDisplayUnitsRightAligned) {
  const LineCase& c = GetParam();
  EXPECT_EQ(PointLines(c.Time, c.Capacitance, c.TimeAxis, c.CapacitanceAxis),
            std::string(c.Line) + "\r\n");
}

// Time is right-aligned in 7 characters and capacitance in 9, with a tab between. Each value is
// divided by its factor and then rounded: 90 / 60 gives 1.50, and -250 / 1000 gives -0.250, where
// the sign takes up part of the field.
INSTANTIATE_TEST_SUITE_P(
    Files, TextExportLine,
    ::testing::Values(
        LineCase{"DefaultAxes", 12.3, 4567, Seconds1, Nanofarads3, "   12.3\t    4.567"},
        LineCase{"Minutes", 90, 4567, Axis(2, 60, "min"), Nanofarads3, "   1.50\t    4.567"},
        LineCase{"NoDecimals", 1234.6, 1234.6, Axis(0, 1, "s"), Axis(0, 1, "pF"),
                 "   1235\t     1235"},
        LineCase{"NegativeCapacitance", 0.5, -250, Seconds1, Nanofarads3, "    0.5\t   -0.250"},
        LineCase{"FourDecimals", 0.1234, 0.5, Axis(4, 1, "s"), Axis(4, 1000, "nF"),
                 " 0.1234\t   0.0005"},
        // a number wider than its field is written whole
        LineCase{"WiderThanTheField", 12345678.9, -123456789, Seconds1, Nanofarads3,
                 "12345678.9\t-123456.789"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextExport, PointLinesFollowTheCollectionOrder) {
  DataCollection data;
  data.Add(TDataPoint(0.0, 0.0));
  data.Add(TDataPoint(0.1, 1000));
  data.Add(TDataPoint(0.2, 2500));
  EXPECT_EQ(ExportTextBytes(data, DefaultMethodRecord(), Seconds1, Nanofarads3),
            DefaultHeader +
                "    0.0\t    0.000\r\n"
                "    0.1\t    1.000\r\n"
                "    0.2\t    2.500\r\n");
}

class TextExportFile : public ::testing::Test {
 protected:
  TTempDir Dir;
  // Ten points fix the space that ExportText asks for: 18 bytes a point plus 1000, so 1180.
  DataCollection Data = TenPoints();

  static DataCollection TenPoints() {
    DataCollection d;
    for (int i = 0; i < 10; ++i) d.Add(TDataPoint(i, 100 * i));
    return d;
  }
};

TEST_F(TextExportFile, WritesTheTextToTheFile) {
  // Exactly the required amount is enough.
  TFixedFreeSpace space(1180);  // 18 x 10 + 1000
  const fs::path file = Dir / "run.txt";
  const FileResult r = ExportText(file, Data, DefaultMethodRecord(), Seconds1, Nanofarads3, space);
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_EQ(ReadText(file), ExportTextBytes(Data, DefaultMethodRecord(), Seconds1, Nanofarads3));
  // The free space is asked for the directory that holds the file, not for the file's own path.
  EXPECT_EQ(space.LastDirectory, Dir.Path);
}

TEST_F(TextExportFile, TooLittleFreeSpaceCreatesNoFile) {
  // One byte less than the 1180 needed is refused, and the empty directory shows that this happens
  // before a file is created.
  TFixedFreeSpace space(1179);
  const FileResult r =
      ExportText(Dir / "run.txt", Data, DefaultMethodRecord(), Seconds1, Nanofarads3, space);
  EXPECT_EQ(r.Status, FileResult::Code::FullDisk);
  EXPECT_EQ(r.Message(), "Cannot write. Full disk.");
  EXPECT_TRUE(Dir.Names().empty());
  // Free space that cannot be determined is treated like a full disk.
  TFixedFreeSpace unknown(std::nullopt);
  EXPECT_EQ(ExportText(Dir / "run.txt", Data, DefaultMethodRecord(), Seconds1, Nanofarads3, unknown)
                .Status,
            FileResult::Code::FullDisk);
}

TEST_F(TextExportFile, AFailedExportKeepsTheOldFile) {
  WriteAll(Dir / "old.txt", {'o', 'l', 'd'});
  fs::create_directory(Dir / "dir.txt");
  // There is ample space here, so the failure comes from the target being a directory and not from
  // the space check.
  TFixedFreeSpace space(1u << 20);
  const FileResult r =
      ExportText(Dir / "dir.txt", Data, DefaultMethodRecord(), Seconds1, Nanofarads3, space);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Message(), "Cannot write \"dir.txt\": Is a directory.");
  EXPECT_EQ(ReadText(Dir / "old.txt"), "old");
  // The exact list shows that the failed export leaves no temporary file behind.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"dir.txt", "old.txt"}));
}

}  // namespace
