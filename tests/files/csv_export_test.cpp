// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The CSV export: the points at full precision and the marks beside them, as other
// programs read them.
#include "files/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

EventMark CsvMark(double time, int point, std::string text) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.PointIndex = point;
  m.Text = std::move(text);
  return m;
}

TEST(CsvExport, AnExperimentWithoutPointsIsTheHeaderLine) {
  EXPECT_EQ(CsvPointsText(DataCollection()), "time_s,capacitance_pF\n");
}

// Seconds and picofarads whatever the axes, every digit the stored value has and none it
// does not: a capacitance of 4567.123456 pF keeps its decimals, which the text export's
// nanofarads with 3 decimals would round away.
TEST(CsvExport, WritesThePointsInSecondsAndPicofaradsAtFullPrecision) {
  DataCollection data;
  data.Add(TDataPoint(12.3, 4567));
  data.Add(TDataPoint(90, -250));
  data.Add(TDataPoint(0.1, 4567.123456));
  data.Add(TDataPoint(1e6, 0));
  EXPECT_EQ(CsvPointsText(data),
            "time_s,capacitance_pF\n"
            "12.3,4567\n"
            "90,-250\n"
            "0.1,4567.123456\n"
            "1000000,0\n");
}

struct MarkTextCase {
  const char* Name;
  std::string Text;  // Latin-1, as a mark holds it
  const char* Field;
  friend void PrintTo(const MarkTextCase& c, std::ostream* os) { *os << c.Name; }
};

class CsvMarkText : public ::testing::TestWithParam<MarkTextCase> {};

// The text is always quoted, a quote doubled, Latin-1 written as UTF-8 (RFC 4180 with LF).
TEST_P(CsvMarkText, IsQuotedAndUtf8) {
  const EventMark marks[] = {CsvMark(12.5, 0, GetParam().Text)};
  EXPECT_EQ(CsvMarksText(marks),
            std::string("time_s,point,text\n12.5,0,") + GetParam().Field + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvMarkText,
    ::testing::Values(MarkTextCase{"Plain", "protein added", "\"protein added\""},
                      MarkTextCase{"Comma", "KCl, 1 M", "\"KCl, 1 M\""},
                      MarkTextCase{"Quotes", "the \"good\" one", "\"the \"\"good\"\" one\""},
                      MarkTextCase{"Latin1", "K\xE4lte \xB5M", "\"K\xC3\xA4lte \xC2\xB5M\""},
                      MarkTextCase{"Empty", "", "\"\""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CsvExport, MarksFileNames) {
  EXPECT_EQ(CsvMarksFileFor("out/run1.csv"), fs::path("out/run1.marks.csv"));
  EXPECT_EQ(CsvMarksFileFor("run1"), fs::path("run1.marks.csv"));
}

class CsvExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Data.Add(TDataPoint(12.3, 4567));
    Data.Add(TDataPoint(90, -250));
  }
  TTempDir Dir;
  DataCollection Data;
  TFixedFreeSpace Plenty{1u << 30};
};

TEST_F(CsvExportFile, WritesThePointsAndTheMarksBesideThem) {
  const std::vector<EventMark> marks = {CsvMark(12.5, 0, "protein added"), CsvMark(90.5, 1, "x")};
  ASSERT_TRUE(ExportCsvWithMarks(Dir / "run.csv", Data, marks, Plenty));
  EXPECT_EQ(ReadText(Dir / "run.csv"), "time_s,capacitance_pF\n12.3,4567\n90,-250\n");
  EXPECT_EQ(ReadText(Dir / "run.marks.csv"),
            "time_s,point,text\n12.5,0,\"protein added\"\n90.5,1,\"x\"\n");
}

// An export without marks takes away the marks of an earlier one, and nothing else.
TEST_F(CsvExportFile, MarksOfAnEarlierExportGoAndOtherFilesStay) {
  const std::vector<EventMark> marks = {CsvMark(12.5, 0, "protein added")};
  ASSERT_TRUE(ExportCsvWithMarks(Dir / "run.csv", Data, marks, Plenty));
  ASSERT_TRUE(ExportCsvWithMarks(Dir / "run.csv", Data, {}, Plenty));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.csv"}));

  WriteAll(Dir / "run.marks.csv", Ascii("a spreadsheet of the user's\n"));
  ASSERT_TRUE(ExportCsvWithMarks(Dir / "run.csv", Data, {}, Plenty));
  EXPECT_EQ(ReadText(Dir / "run.marks.csv"), "a spreadsheet of the user's\n");
}

// A file of the marks' name that holds no CSV marks is not replaced: the export is refused
// whole and the points file stays as it was.
TEST_F(CsvExportFile, AnotherFileWhereTheMarksGoRefusesTheExport) {
  const filetest::Bytes experiment = Concat({Header(1), MethodItem()});
  WriteAll(Dir / "run.marks.csv", experiment);
  WriteAll(Dir / "run.csv", Ascii("old\n"));
  const std::vector<EventMark> marks = {CsvMark(12.5, 0, "protein added")};
  const FileResult r = ExportCsvWithMarks(Dir / "run.csv", Data, marks, Plenty);
  EXPECT_EQ(r.Status, FileResult::Code::Refused);
  EXPECT_EQ(r.File, Dir / "run.marks.csv");
  EXPECT_EQ(ReadAll(Dir / "run.marks.csv"), experiment);
  EXPECT_EQ(ReadText(Dir / "run.csv"), "old\n");
}

TEST_F(CsvExportFile, AFullDiskWritesNothing) {
  TFixedFreeSpace full(10);
  const FileResult r = ExportCsvWithMarks(Dir / "run.csv", Data, {}, full);
  EXPECT_EQ(r.Status, FileResult::Code::FullDisk);
  EXPECT_TRUE(fs::is_empty(Dir.Path));
}

}  // namespace
