// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The marks file beside an experiment: its names, its bytes, the reader against damaged
// and foreign files line by line, and the saves that write it together with the
// experiment file or the text export.
#include "files/event_marks_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/experiment_file.h"
#include "files/text_export.h"
#include "records/method_record.h"
#include "tests/files/file_test_support.h"
#include "tests/support/file_size_limit.h"

// Marks in failure messages.
void PrintTo(const EventMark& m, std::ostream* os) {
  *os << "{" << m.Time.Get() << " s, point " << m.PointIndex << ", \"" << m.Text << "\"}";
}

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Files of version 1, as other versions of the program wrote them: read as they stand.
const std::string MarksHeader = "Kestrom event marks, version 1\n";

// The experiment file the marks of the tests belong to, and the first two lines of a file
// of version 2 bound to it.
const FileIdentity MarkedExperiment{784, 0x1a2b3c4d};
// The name and the identity are kept apart because the reader compares the identity alone: the
// cases below read a file whose second line says renamed\xFF.frm, but refuse one whose size or
// check sum differs.
const EventMarksOwner MarkedOwner{"run.frm", MarkedExperiment};
const std::string BoundHeader = "Kestrom event marks, version 2\nfile\t784\t1a2b3c4d\trun.frm\n";

// Points at 1, 2 and 3 s.
DataCollection ThreePoints() {
  // Point i lies at i + 1 seconds, because the indexes count from 0. A mark with index 0 therefore
  // belongs between 1 and 2 s, one with index 1 between 2 and 3 s, and index 3 is the first that
  // does not exist. The times in the cases below rest on this.
  DataCollection data;
  for (int i = 1; i <= 3; ++i) data.Add(TDataPoint(i, 1000 + i));
  return data;
}

// The text goes in as it is, Latin-1 and uncleaned, so that a test can hand control characters to
// the writer. The time passes through WriteReal6, and an expected mark built here has the same
// rounding as a stored one.
EventMark Mark(double time, int index, std::string text) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.PointIndex = index;
  m.Text = std::move(text);
  return m;
}

// Reads text as if it were the content of "run.marks", the name that comes back in the reports.
// Without further arguments the file is judged against ThreePoints and MarkedExperiment; a test
// that needs a mismatch passes its own points or identity.
EventMarksReadResult Parse(const std::string& text, const DataCollection& data = ThreePoints(),
                           const FileIdentity& experiment = MarkedExperiment) {
  // The length is passed along with the pointer, so zero bytes inside the text reach the reader
  // too. The span does not own the bytes; text keeps them alive until the call returns.
  return ParseEventMarks(std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         data, experiment, "run.marks");
}

// Inside this namespace the function hides the type of the same name from filetest, which is why
// the type is written as filetest::Bytes further down.
std::string Bytes(const fs::path& file) { return ReadText(file); }

void WriteText(const fs::path& file, const std::string& text) {
  WriteAll(file, filetest::Bytes(text.begin(), text.end()));
}

// ---- Names

TEST(MarksFileNames, BesideTheExperimentAndTheTextExport) {
  // The ending .frm gives way to .marks in capitals too, and only the last ending counts: a.b.FRM
  // becomes a.b.marks. A name without an ending gets .marks appended.
  EXPECT_EQ(MarksFileFor("/data/run1.frm"), fs::path("/data/run1.marks"));
  EXPECT_EQ(MarksFileFor("run1"), fs::path("run1.marks"));
  EXPECT_EQ(MarksFileFor("a.b.FRM"), fs::path("a.b.marks"));
  // Never the experiment file itself.
  EXPECT_EQ(MarksFileFor("odd.marks"), fs::path("odd.marks.marks"));
  // Here the ending is replaced whether it is .txt or .csv, and the marks file ends in .marks.txt
  // in each case. Exports named out.csv and out in one directory therefore share out.marks.txt.
  EXPECT_EQ(MarksTextFileFor("/data/run1.txt"), fs::path("/data/run1.marks.txt"));
  EXPECT_EQ(MarksTextFileFor("out.csv"), fs::path("out.marks.txt"));
  EXPECT_EQ(MarksTextFileFor("out"), fs::path("out.marks.txt"));
}

// ---- Writing

TEST(MarksFileBytes, FirstLineThenTheFileTheyBelongToThenOneMarkALineInUtf8) {
  // 12.3456 s is rounded to 12.346, not cut. The empty text still has its tab before it, so the
  // line keeps three fields. The tab inside the last text has to become a space, since tabs
  // separate the fields, and \x01 becomes the space at the line's end.
  const std::vector<EventMark> marks = {Mark(1.5, 0, "solvent painted"),
                                        Mark(2.25, 1, "K\xE4lte \xB5M"),  // Latin-1
                                        Mark(12.3456, 2, ""), Mark(3, 2, "tab\there\x01")};
  EXPECT_EQ(EventMarksText(marks, MarkedOwner), BoundHeader +
                                                    "1.500\t0\tsolvent painted\n"
                                                    "2.250\t1\tK\xC3\xA4lte \xC2\xB5M\n"
                                                    "12.346\t2\t\n"
                                                    "3.000\t2\ttab here \n");
  // No marks still give both header lines. Leaving the file out altogether is decided by the save,
  // not by this function.
  EXPECT_EQ(EventMarksText({}, MarkedOwner), BoundHeader);
}

// The name is for the eye: what is no UTF-8 and every control character (a tab or a line
// end would break the layout) is written as '?'.
TEST(MarksFileBytes, TheNameOfTheFileTheyBelongToIsWrittenAsText) {
  // 2^40 is 1099511627776, a size that does not fit in 32 bits, and the check sum has all its bits
  // set.
  const FileIdentity big{std::uint64_t{1} << 40, 0xFFFFFFFF};
  EXPECT_EQ(EventMarksText({}, {"K\xC3\xA4lte\tline\nend\xFF\xC2\x85.frm", big}),
            "Kestrom event marks, version "
            "2\nfile\t1099511627776\tffffffff\tK\xC3\xA4lte?line?end??.frm\n");
  // The check sum is filled up with zeros to eight digits, the size is not, and an empty name
  // leaves the tab at the end of the line.
  EXPECT_EQ(EventMarksText({}, {"", {0, 0}}),
            "Kestrom event marks, version 2\nfile\t0\t00000000\t\n");
}

TEST(MarksFileBytes, ReadBackAsWritten) {
  // Chosen so that nothing has to change on the way: whole milliseconds, already in order of time,
  // no control characters, and a text of exactly 63 characters, the longest that is not cut. The
  // two marks at 1.25 s would show a swap of equal times. The one at 60.5 s lies after the last
  // point, where no next point bounds it.
  const std::vector<EventMark> marks = {Mark(1.25, 0, "a"), Mark(1.25, 0, "same time"),
                                        Mark(2, 1, "\xC0\xFF\xA0 end"),
                                        Mark(60.5, 2, std::string(63, 'x'))};
  const EventMarksReadResult read = Parse(EventMarksText(marks, MarkedOwner));
  ASSERT_TRUE(read.Result) << read.Result.Reason;
  EXPECT_TRUE(read.Issues.empty());
  EXPECT_EQ(read.Marks, marks);
}

// A point's time is a Real6, a mark's time in the file a whole millisecond: a mark made at
// its point, or at the next one, still belongs to it once it is read back.
TEST(MarksFileBytes, AMarkAtAPointBetweenMillisecondsReadsBack) {
  // 1.0004 s is written as 1.000, which lies before its point, and 2.0006 s as 2.001, which lies
  // after the next point. A reader that compared these with the unrounded times of the points
  // would refuse both marks.
  DataCollection data;
  data.Add(TDataPoint(1.0004, 1));
  data.Add(TDataPoint(2.0006, 2));
  const std::vector<EventMark> marks = {Mark(1.0004, 0, "at"), Mark(2.0006, 0, "next")};
  const std::string text = EventMarksText(marks, MarkedOwner);
  EXPECT_EQ(text, BoundHeader + "1.000\t0\tat\n2.001\t0\tnext\n");
  const EventMarksReadResult read = Parse(text, data);
  EXPECT_TRUE(read.Issues.empty()) << read.Report();
  // The marks are counted and not compared with the originals, whose times had digits the file
  // does not hold: 1.0004 s went out as 1.000.
  ASSERT_EQ(read.Marks.size(), 2u);
  // Written again, the same bytes.
  EXPECT_EQ(EventMarksText(read.Marks, MarkedOwner), text);
}

TEST(MarkText, ControlCharactersBecomeSpacesAndTheTextIsCut) {
  // The literal is split because a hexadecimal escape takes in the hexadecimal digits that follow
  // it, here d and e. \x7F and \x85 are control characters and become spaces; \xA0, the no-break
  // space of Latin-1, is none and stays.
  EXPECT_EQ(EventMarkText("a\tb\nc\x7F"
                          "d\x85"
                          "e\xA0"),
            "a b c d e\xA0");
  EXPECT_EQ(EventMarkText(std::string(70, 'y')), std::string(63, 'y'));
}

// ---- Reading line by line

struct MarksLineCase {
  const char* Name;
  std::string Line;
  // Together with Problem this gives three outcomes. A mark and no problem: read as it stands. A
  // mark and a problem: changed, and this is the mark after the change. No mark and a problem:
  // refused.
  std::optional<EventMark> Kept;  // nothing: the line is refused
  // One line gives one issue, however much of it was changed: in ControlCharacters \x01, the third
  // tab and \xC2\x85 each become a space under a single issue. The third tab does not start a new
  // field, because the text runs to the end of the line.
  std::string Problem;            // the start of the problem; empty: no issue
  friend void PrintTo(const MarksLineCase& c, std::ostream* os) { *os << c.Name; }
};

class MarksLineTest : public ::testing::TestWithParam<MarksLineCase> {};

TEST_P(MarksLineTest, RefusedKeptOrChangedWithItsLineNumber) {
  const MarksLineCase& c = GetParam();
  // The line under test is line 3, after a sound one.
  const EventMarksReadResult read = Parse(MarksHeader + "1.000\t0\tfirst\n" + c.Line + "\n");
  ASSERT_TRUE(read.Result) << read.Result.Reason;
  std::vector<EventMark> expected = {Mark(1, 0, "first")};
  if (c.Kept) expected.push_back(*c.Kept);
  // Follows the reader's order: by time, and equal times as they stand in the file. In
  // RoundedToItsPoint both marks lie at 1 s, and the stable sort keeps "first" in front.
  std::stable_sort(expected.begin(), expected.end(), [](const EventMark& a, const EventMark& b) {
    return a.Time.Get() < b.Time.Get();
  });
  EXPECT_EQ(read.Marks, expected);
  if (c.Problem.empty()) {
    EXPECT_TRUE(read.Issues.empty()) << read.Report();
  } else {
    ASSERT_EQ(read.Issues.size(), 1u) << read.Report();
    EXPECT_EQ(read.Issues[0].Line, 3);
    // Only the beginning is compared, so a case can leave out the rest of the message. A problem
    // shorter than expected fails here, since substr then returns all of it.
    EXPECT_EQ(read.Issues[0].Problem.substr(0, c.Problem.size()), c.Problem);
    // An issue that is not Refused stands for a mark that was changed and kept.
    EXPECT_EQ(read.Issues[0].Refused, !c.Kept.has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MarksLineTest,
    ::testing::Values(
        MarksLineCase{"Plain", "1.500\t0\tprotein added", Mark(1.5, 0, "protein added"), ""},
        MarksLineCase{"Latin1", "2.000\t1\tK\xC3\xA4lte", Mark(2, 1, "K\xE4lte"), ""},
        MarksLineCase{"EmptyText", "2.000\t1\t", Mark(2, 1, ""), ""},
        MarksLineCase{"WindowsLineEnd", "2.000\t1\tx\r", Mark(2, 1, "x"), ""},
        MarksLineCase{"FewerDecimals", "2.5\t1\tx", Mark(2.5, 1, "x"), ""},
        MarksLineCase{"ToTheMillisecond", "1.23449\t0\tx", Mark(1.234, 0, "x"), ""},
        MarksLineCase{"RoundedToItsPoint", "0.99951\t0\tx", Mark(1, 0, "x"), ""},
        MarksLineCase{"WithinALastPeriod", "103.000\t2\tx", Mark(103, 2, "x"), ""},
        MarksLineCase{"ControlCharacters",
                      "2.000\t1\ta\x01"
                      "b\tc\xC2\x85",
                      Mark(2, 1, "a b c "), "control characters"},
        MarksLineCase{"BeyondLatin1", "2.000\t1\t\xE2\x82\xAC 5", Mark(2, 1, "? 5"),
                      "characters beyond"},
        MarksLineCase{"Overlong", "2.000\t1\t" + std::string(70, 'z'),
                      Mark(2, 1, std::string(63, 'z')), "the text is longer than 63"},
        MarksLineCase{"InvalidUtf8", "2.000\t1\tK\xE4lte", std::nullopt, "the line is not UTF-8"},
        MarksLineCase{"OverlongUtf8", "2.000\t1\t\xC0\xAF", std::nullopt, "the line is not UTF-8"},
        MarksLineCase{"Surrogate", "2.000\t1\t\xED\xA0\x80", std::nullopt, "the line is not UTF-8"},
        MarksLineCase{"CutUtf8", "2.000\t1\t\xE2\x82", std::nullopt, "the line is not UTF-8"},
        MarksLineCase{"NoTabs", "2.000 1 text", std::nullopt, "the line is not a time"},
        MarksLineCase{"OneTab", "2.000\t1", std::nullopt, "the line is not a time"},
        MarksLineCase{"TimeNoNumber", "soon\t1\tx", std::nullopt, "the time is not"},
        MarksLineCase{"TimeExponent", "2e0\t1\tx", std::nullopt, "the time is not"},
        MarksLineCase{"TimeInfinite", "inf\t1\tx", std::nullopt, "the time is not"},
        MarksLineCase{"TimeTwoPoints", "2.0.0\t1\tx", std::nullopt, "the time is not"},
        MarksLineCase{"TimeTooLarge", "1000000000.001\t2\tx", std::nullopt, "the time is not"},
        MarksLineCase{"IndexNegative", "2.000\t-1\tx", std::nullopt, "the point index is not"},
        MarksLineCase{"IndexFraction", "2.000\t1.0\tx", std::nullopt, "the point index is not"},
        MarksLineCase{"IndexHuge", "2.000\t9999999999\tx", std::nullopt, "the point index is not"},
        MarksLineCase{"IndexBeyondThePoints", "3.500\t3\tx", std::nullopt, "point 3 is not in"},
        MarksLineCase{"NegativeTime", "-0.500\t0\tx", std::nullopt,
                      "the time lies before the start"},
        MarksLineCase{"BeforeItsPoint", "0.999\t0\tx", std::nullopt,
                      "the time 0.999 s lies outside"},
        MarksLineCase{"AfterTheNextPoint", "2.500\t0\tx", std::nullopt,
                      "the time 2.500 s lies outside"},
        MarksLineCase{"LongAfterTheLastPoint", "200.000\t2\tx", std::nullopt,
                      "the time 200.000 s lies outside"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MarksFileReader, SortsByTimeKeepsTheSameTimesInFileOrderAndPassesOverEmptyLines) {
  const EventMarksReadResult read = Parse(MarksHeader +
                                          "2.500\t1\tlater\n"
                                          "\n"
                                          "1.000\t0\tfirst\n"
                                          "2.500\t1\tlater, again\n"
                                          "2.500\t1\tlater\n"
                                          "bad\n");
  ASSERT_TRUE(read.Result);
  EXPECT_EQ(read.Marks,
            (std::vector<EventMark>{Mark(1, 0, "first"), Mark(2.5, 1, "later"),
                                    Mark(2.5, 1, "later, again"), Mark(2.5, 1, "later")}));
  // The empty line counts: the bad one is line 7.
  ASSERT_EQ(read.Issues.size(), 1u);
  EXPECT_EQ(read.Issues[0].Line, 7);
}

struct WholeCase {
  const char* Name;
  // May hold zero bytes. The Binary case passes its length of 4, because a string made from the
  // bare literal would end at the first zero and be empty.
  std::string Bytes;
  std::string Reason;  // empty: read, Ok
  friend void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.Name; }
};

class MarksWholeFileTest : public ::testing::TestWithParam<WholeCase> {};

// A refusal here concerns the file as a whole: no marks come back, even if sound lines follow, as
// in OtherCheckSum. The refusals share the status Damaged and differ in the reason, of which the
// beginning is compared.
TEST_P(MarksWholeFileTest, ForeignOrDamagedFilesAreRefusedWhole) {
  const EventMarksReadResult read = Parse(GetParam().Bytes);
  EXPECT_TRUE(read.Present);
  if (GetParam().Reason.empty()) {
    EXPECT_TRUE(read.Result) << read.Result.Reason;
    // No report needed means there was no issue with a line either, so the accepted cases must be
    // read without any change.
    EXPECT_FALSE(read.NeedsReport());
    return;
  }
  EXPECT_EQ(read.Result.Status, FileResult::Code::Damaged);
  EXPECT_EQ(read.Result.Reason.substr(0, GetParam().Reason.size()), GetParam().Reason);
  EXPECT_TRUE(read.Marks.empty());
  EXPECT_TRUE(read.NeedsReport());
}

// The size has to be a plain decimal number of 64 bits: 18446744073709551616 is 2^64, one too
// many, and 0784 is refused for its leading zero. The check sum needs exactly eight hexadecimal
// digits, in capitals or not. A byte order mark and Windows line ends are accepted. TooLarge
// consists of empty lines after a valid header, which would otherwise be passed over, so the size
// is the one reason to refuse it: the header's own bytes put it over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, MarksWholeFileTest,
    ::testing::Values(
        WholeCase{"Empty", "", "it is empty"},
        WholeCase{"Foreign", "time\tindex\ttext\n1.0\t0\tx\n", "it is not an event marks file"},
        WholeCase{"Binary", std::string("\0\0\0\x01", 4), "it is not an event marks file"},
        WholeCase{"NoLineEnd", "Kestrom event marks, version 1", ""},
        WholeCase{"OtherVersion", "Kestrom event marks, version 3\n1.000\t0\tx\n",
                  "its first line names a version"},
        WholeCase{"VersionZero", "Kestrom event marks, version 0\n", "its first line names"},
        WholeCase{"VersionLeadingZero", "Kestrom event marks, version 01\n",
                  "its first line names"},
        WholeCase{"VersionAndMore", "Kestrom event marks, version 1 \n", "its first line names"},
        // Version 2: the second line names the experiment file's bytes.
        WholeCase{"Bound", BoundHeader + "1.000\t0\tx\n", ""},
        WholeCase{"BoundWithoutMarks", BoundHeader, ""},
        WholeCase{"BoundUpperCaseCheckSum",
                  "Kestrom event marks, version 2\nfile\t784\t1A2B3C4D\trun.frm\n", ""},
        // The name is not compared: a pair renamed together keeps its marks.
        WholeCase{"BoundRenamed",
                  "Kestrom event marks, version 2\r\nfile\t784\t1a2b3c4d\trenamed\xFF.frm\r\n", ""},
        WholeCase{"BoundNoSecondLine", "Kestrom event marks, version 2\n",
                  "its second line does not name the experiment file"},
        WholeCase{"BoundAMarkForTheSecondLine", "Kestrom event marks, version 2\n1.000\t0\tx\n",
                  "its second line does not name the experiment file"},
        WholeCase{"BoundNoName", "Kestrom event marks, version 2\nfile\t784\t1a2b3c4d\n",
                  "its second line does not name"},
        WholeCase{"BoundOtherField", "Kestrom event marks, version 2\nfiles\t784\t1a2b3c4d\tx\n",
                  "its second line does not name"},
        WholeCase{"BoundSizeLeadingZero",
                  "Kestrom event marks, version 2\nfile\t0784\t1a2b3c4d\tx\n",
                  "its second line does not name"},
        WholeCase{"BoundSizeTooLarge",
                  "Kestrom event marks, version 2\nfile\t18446744073709551616\t1a2b3c4d\tx\n",
                  "its second line does not name"},
        WholeCase{"BoundShortCheckSum", "Kestrom event marks, version 2\nfile\t784\t1a2b3c4\tx\n",
                  "its second line does not name"},
        WholeCase{"BoundCheckSumNoHex", "Kestrom event marks, version 2\nfile\t784\t1a2b3c4g\tx\n",
                  "its second line does not name"},
        WholeCase{"OtherSize", "Kestrom event marks, version 2\nfile\t798\t1a2b3c4d\trun.frm\n",
                  "they belong to another experiment"},
        WholeCase{"OtherCheckSum",
                  "Kestrom event marks, version 2\nfile\t784\t1a2b3c4e\trun.frm\n1.000\t0\tx\n",
                  "they belong to another experiment"},
        WholeCase{"ByteOrderMark", "\xEF\xBB\xBF" + MarksHeader + "1.000\t0\tx\n", ""},
        WholeCase{"WindowsLineEnds", "Kestrom event marks, version 1\r\n1.000\t0\tx\r\n", ""},
        WholeCase{"TooLarge", MarksHeader + std::string(MaxEventMarksFileSize, '\n'),
                  "it is larger than 4 MB"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MarksFileReader, KeepsAtMostTheLargestNumberOfMarks) {
  std::string text = MarksHeader;
  // The <= is meant: it makes one line more than the limit.
  for (std::size_t i = 0; i <= MaxEventMarks; ++i) text += "3.000\t2\tx\n";
  const EventMarksReadResult read = Parse(text);
  EXPECT_EQ(read.Marks.size(), MaxEventMarks);
  ASSERT_EQ(read.Issues.size(), 1u);
  // Mark number n, counted from 1, stands on line n + 1 after the header. The one too many is
  // number MaxEventMarks + 1 and so on line MaxEventMarks + 2. The marks before it are kept.
  EXPECT_EQ(read.Issues[0].Line, static_cast<int>(MaxEventMarks) + 2);
  EXPECT_TRUE(read.Issues[0].Refused);
}

TEST(MarksFileReader, TheReportNamesTheFileAndTheFirstLinesThenCountsTheRest) {
  std::string text = MarksHeader + "1.000\t0\t\x01\n";
  for (int i = 0; i < 150; ++i) text += "bad\n";
  const EventMarksReadResult read = Parse(text);
  EXPECT_EQ(read.Issues.size(), EventMarksReadResult::MaxIssuesKept);
  EXPECT_EQ(read.MoreIssues, 151u - EventMarksReadResult::MaxIssuesKept);
  // The last line counts the kept issues that are not shown as well as those in MoreIssues: 151
  // less the 2 shown gives 149. "(left out)" stands at the refused line and not at the changed
  // one.
  EXPECT_EQ(read.Report(2),
            "Some event marks in \"run.marks\" were changed or left out:\n"
            "line 2: control characters in the text became spaces\n"
            "line 3: the line is not a time, a point index and a text separated by tabs (left "
            "out)\n"
            "and 149 more");
  // A file refused as a whole gets a different sentence, with the reason in place of a list of
  // lines.
  EXPECT_EQ(Parse("nothing\n").Report(),
            "The event marks in \"run.marks\" were not read: it is not an event marks file.");
}

// Marks beside an experiment they were not saved with are not read, whatever they hold, and
// the report says whose they are; in a file of version 2 the marks begin on line 3.
TEST(MarksFileReader, MarksOfAnotherExperimentAreNotReadAndTheReportSaysSo) {
  const std::string text = BoundHeader + "1.500\t0\tprotein added\nbad\n";
  const EventMarksReadResult own = Parse(text);
  ASSERT_TRUE(own.Result) << own.Result.Reason;
  EXPECT_EQ(own.Marks, std::vector<EventMark>{Mark(1.5, 0, "protein added")});
  ASSERT_EQ(own.Issues.size(), 1u);
  EXPECT_EQ(own.Issues[0].Line, 4);

  // The check sum begins with a zero digit, which the report has to keep: 0badcafe.
  const EventMarksReadResult other = Parse(text, ThreePoints(), FileIdentity{798, 0x0badcafe});
  EXPECT_EQ(other.Result.Status, FileResult::Code::Damaged);
  EXPECT_TRUE(other.Marks.empty());
  EXPECT_TRUE(other.NeedsReport());
  EXPECT_EQ(other.Report(),
            "The event marks in \"run.marks\" were not read: they belong to another experiment "
            "(they were saved with \"run.frm\" of 784 bytes, check sum 1a2b3c4d; the experiment "
            "file read has 798 bytes, check sum 0badcafe).");
  // Of the same size.
  EXPECT_EQ(Parse(text, ThreePoints(), FileIdentity{784, 0x1a2b3c4e}).Result.Reason,
            "they belong to another experiment (they were saved with \"run.frm\" of 784 bytes, "
            "check sum 1a2b3c4d; the experiment file read has 784 bytes, check sum 1a2b3c4e)");
  // A version 1 file names no experiment: it is read as it stands.
  EXPECT_TRUE(Parse(MarksHeader + "1.500\t0\tx\n", ThreePoints(), FileIdentity{1, 2}).Result);
}

TEST(MarksFileReader, AFileThatIsNotThereIsNoFailure) {
  TTempDir dir;
  // Present tells a missing file from an unreadable one. A missing file is the normal state of an
  // experiment without marks, so Result is a success and there is nothing to report.
  const EventMarksReadResult missing =
      ReadEventMarksFile(dir / "none.marks", ThreePoints(), MarkedExperiment);
  EXPECT_FALSE(missing.Present);
  EXPECT_TRUE(missing.Result);
  EXPECT_FALSE(missing.NeedsReport());
  // A directory of that name is there, and cannot be read.
  fs::create_directory(dir / "dir.marks");
  const EventMarksReadResult directory =
      ReadEventMarksFile(dir / "dir.marks", ThreePoints(), MarkedExperiment);
  EXPECT_TRUE(directory.Present);
  EXPECT_EQ(directory.Result.Status, FileResult::Code::CannotRead);
  EXPECT_TRUE(directory.NeedsReport());
}

TEST(MarksFileReader, TellsAMarksFileOfAnyVersionFromOtherFiles) {
  TTempDir dir;
  // The beginning of the first line decides, after an optional byte order mark. Version 7 counts
  // as a marks file although the reader refuses versions it does not know. "Kestrom event mark" is
  // one letter short, and a directory or a missing file gives a plain false.
  WriteText(dir / "a", MarksHeader);
  WriteText(dir / "b", "\xEF\xBB\xBFKestrom event marks, version 7\n");
  WriteText(dir / "c", "Kestrom event mark");
  WriteText(dir / "d", "notes\n");
  fs::create_directory(dir / "e");
  EXPECT_TRUE(IsEventMarksFile(dir / "a"));
  EXPECT_TRUE(IsEventMarksFile(dir / "b"));
  EXPECT_FALSE(IsEventMarksFile(dir / "c"));
  EXPECT_FALSE(IsEventMarksFile(dir / "d"));
  EXPECT_FALSE(IsEventMarksFile(dir / "e"));
  EXPECT_FALSE(IsEventMarksFile(dir / "missing"));
}

// ---- Saving with the experiment and the text export

class MarksSave : public ::testing::Test {
 protected:
  // The marks fit the points, 1.5 s between points 0 and 1 and 3 s at point 2, and are in order of
  // time. They can therefore be compared as they are with what is read back.
  void SetUp() override {
    Data = ThreePoints();
    Method = DefaultMethodRecord();
    Marks = {Mark(1.5, 0, "protein added"), Mark(3, 2, "stirred")};
  }

  // Takes the marks as an argument, so that a test can save others than Marks, or none with {}.
  // Data and Method come from the fixture, and a test that changes them before the call saves the
  // change.
  FileResult Save(const std::vector<EventMark>& marks) {
    return SaveExperimentWithMarks(Frm, Data, Method, marks, Plenty);
  }

  // Has to stay declared before Frm and Sidecar: members are initialized in the order of their
  // declaration, and both paths are built from Dir.
  TTempDir Dir;
  fs::path Frm = Dir / "run.frm";
  fs::path Sidecar = Dir / "run.marks";
  DataCollection Data;
  MethodRecord Method;
  std::vector<EventMark> Marks;
  // The save is told the free space through this object, so a test can let the space run out by
  // passing another one, without filling a disk.
  TFixedFreeSpace Plenty{1u << 30};
};

TEST_F(MarksSave, WritesTheExperimentFileUnchangedAndTheMarksBesideItBoundToIt) {
  ASSERT_TRUE(Save(Marks));
  // Built from the records alone, without any marks: the experiment file must come out the same
  // whether marks are saved or not.
  const std::vector<std::uint8_t> experiment = ExperimentFileBytes(Data, Method);
  EXPECT_EQ(ReadAll(Frm), experiment);
  // The owner line is computed from the bytes of the experiment, since the size and the check sum
  // follow from them. BoundHeader would not fit here.
  EXPECT_EQ(Bytes(Sidecar), "Kestrom event marks, version 2\n" +
                                MarksOwnerLine("run.frm", experiment) +
                                "1.500\t0\tprotein added\n3.000\t2\tstirred\n");
  // What Open reads back.
  const ExperimentLoadResult loaded = LoadExperimentFile(Frm);
  // The identity comes from the file just loaded. Had the save bound the marks to anything other
  // than the bytes it wrote, they would be refused as those of another experiment and the list
  // would be empty.
  EXPECT_EQ(ReadEventMarksFile(Sidecar, loaded.Data, loaded.Identity).Marks, Marks);
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm", "run.marks"}));
}

TEST_F(MarksSave, WithoutMarksNoMarksFileIsWrittenAndAFormerOneGoes) {
  ASSERT_TRUE(Save({}));
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"run.frm"});
  // This save puts a marks file there for the next one to remove. With an empty list the file has
  // to go, not shrink to its two header lines.
  ASSERT_TRUE(Save(Marks));
  ASSERT_TRUE(Save({}));
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"run.frm"});
}

TEST_F(MarksSave, AFileOfTheMarksFileNameThatHoldsNoMarksIsNeverTouched) {
  // Three bytes that are no experiment show whether the file was written: the save without marks
  // replaces them, and they are put back before the refused one.
  WriteAll(Frm, {1, 2, 3});
  WriteText(Sidecar, "my own notes\n");
  // Without marks the save leaves it.
  ASSERT_TRUE(Save({}));
  EXPECT_EQ(Bytes(Sidecar), "my own notes\n");
  // With marks the save is refused: both files stay as they were.
  WriteAll(Frm, {1, 2, 3});
  // The marks file has to be checked before the experiment file is replaced. In the other order a
  // refusal would leave a new experiment without its marks.
  const FileResult refused = Save(Marks);
  EXPECT_EQ(refused.Status, FileResult::Code::Refused);
  // The result names the file that stood in the way, not the one the save was asked for, and the
  // message takes its name from there.
  EXPECT_EQ(refused.File, Sidecar);
  EXPECT_EQ(refused.Message(),
            "Cannot write \"run.marks\": a file of that name is there and holds no event marks.");
  EXPECT_EQ(ReadAll(Frm), (filetest::Bytes{1, 2, 3}));
  EXPECT_EQ(Bytes(Sidecar), "my own notes\n");
}

TEST_F(MarksSave, AFullDiskLeavesBothFilesAsTheyWere) {
  WriteAll(Frm, {1, 2, 3});
  // The old file holds real marks, so the save may replace it and cannot end as Refused. What
  // stops it is the space.
  WriteText(Sidecar, MarksHeader + "1.000\t0\told\n");
  // Room for the experiment file alone is not enough.
  TFixedFreeSpace room(ExperimentSaveFreeSpace);
  const FileResult full = SaveExperimentWithMarks(Frm, Data, Method, Marks, room);
  EXPECT_EQ(full.Status, FileResult::Code::FullDisk);
  EXPECT_EQ(ReadAll(Frm), (filetest::Bytes{1, 2, 3}));
  EXPECT_EQ(Bytes(Sidecar), MarksHeader + "1.000\t0\told\n");
}

TEST_F(MarksSave, AWriteThatFailsPartWayLeavesBothFilesAsTheyWere) {
  // A proper pair to start from, so that the checks at the end can tell an untouched pair from a
  // half replaced one.
  ASSERT_TRUE(Save({Mark(1, 0, "old")}));
  const std::vector<std::uint8_t> oldExperiment = ReadAll(Frm);
  const std::string oldMarks = Bytes(Sidecar);
  // The experiment file fits, the marks file does not.
  std::vector<EventMark> many;
  // Each line takes 69 bytes: 8 for the time, the index and their tabs, 60 for the text and 1 for
  // the line end. A hundred of them make 6900, well over the limit of 2000.
  for (int i = 0; i < 100; ++i) many.push_back(Mark(3, 2, std::string(60, 'm')));
  // The fourth point makes the new experiment differ from the old one. Without it the file would
  // hold the same bytes after a replacement, and the comparison with oldExperiment would prove
  // nothing.
  Data.Add(TDataPoint(4, 1004));
  FileResult failed;
  {
    // The limit lives in a block of its own, so it is gone before the files are read back and
    // checked; failed is declared outside to outlive it.
    TFileSizeLimit limit(2000);
    failed = Save(many);
  }
  EXPECT_EQ(failed.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(failed.File, Sidecar);
  EXPECT_EQ(ReadAll(Frm), oldExperiment);
  EXPECT_EQ(Bytes(Sidecar), oldMarks);
  // Nothing else may be left in the directory, such as a half written file.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm", "run.marks"}));
}

TEST_F(MarksSave, TheTextExportIsUnchangedAndTheMarksGoBesideIt) {
  AxisRange time;
  AxisRange capacitance;
  // The two ranges are filled from the texts of the method and then go both to the export and to
  // ExportTextBytes. With different ranges the two outputs need not agree.
  ParseTimeText(time, Method.TimeTexts);
  ParseCapacitanceText(capacitance, Method.CapTexts);
  const fs::path txt = Dir / "run.txt";
  ASSERT_TRUE(ExportTextWithMarks(txt, Data, Method, time, capacitance, Marks, Plenty));
  EXPECT_EQ(Bytes(txt), ExportTextBytes(Data, Method, time, capacitance));
  // Bound to the text export's bytes, as the marks of an experiment to its file's.
  const std::string text = Bytes(txt);
  // MarksOwnerLine takes bytes, so the text read back is copied into a vector. The owner is
  // run.txt, the name of the export and not that of an experiment file.
  EXPECT_EQ(Bytes(Dir / "run.marks.txt"),
            "Kestrom event marks, version 2\n" +
                MarksOwnerLine("run.txt", std::vector<std::uint8_t>(text.begin(), text.end())) +
                "1.500\t0\tprotein added\n3.000\t2\tstirred\n");
  // A text export without marks leaves no marks beside it.
  ASSERT_TRUE(ExportTextWithMarks(txt, Data, Method, time, capacitance, {}, Plenty));
  // The second export finds the marks of the first one and removes them, as the save of an
  // experiment does.
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"run.txt"});
}

}  // namespace
