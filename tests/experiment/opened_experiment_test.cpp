// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Opening an experiment file as the window's Open and kestrom-export do: files stated byte
// by byte, each with what the opened experiment holds and what its messages must say.

#include "experiment/opened_experiment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/files/file_test_support.h"

namespace {

using filetest::Bytes;

// A method of 640 bytes of header texts, the time axis 0 .. `timeMax`, the capacitance axis
// 0 .. 2 nF, and the damping and period as stored.
Bytes OpenedMethodBytes(const char* timeMax, const Bytes& damping, const Bytes& period) {
  // The stored layout in order: a 640-byte header, four axis texts of 21 bytes (time min, time
  // max, capacitance min, capacitance max), a damping of 2 bytes and a period of 6. With those
  // widths the record comes to 640 + 84 + 2 + 6 = 732 bytes.
  Bytes b(640, 0);
  const Bytes name = filetest::Text("From file", 64);
  // Overwrites zeros that are already there, so the name has to fit inside the 640 bytes; the
  // appends below extend the record, and their order is the order of the fields.
  std::copy(name.begin(), name.end(), b.begin() + 128);
  filetest::Append(b, filetest::Text("0", 21));
  filetest::Append(b, filetest::Text(timeMax, 21));
  filetest::Append(b, filetest::Text("0", 21));
  filetest::Append(b, filetest::Text("2 nF", 21));
  filetest::Append(b, damping);
  filetest::Append(b, period);
  return b;
}

// Low byte first: 0x05, 0x00 is 5, the damping expected when nothing is replaced.
const Bytes Damping5 = {0x05, 0x00};
// 0x7FFF, the largest signed 16-bit value; opening must replace it by the default damping.
const Bytes Damping32767 = {0xff, 0x7f};
// A 6-byte real with its exponent byte first: 0x81 with a zero mantissa is 1.0.
const Bytes Period1 = {0x81, 0x00, 0x00, 0x00, 0x00, 0x00};
// An exponent byte of 0 stands for 0.0, a period that opening must replace.
const Bytes Period0 = {0, 0, 0, 0, 0, 0};

// Two points, 1 s / 100 pF and 2 s / 24 pF, and `method`.
Bytes TwoPointFile(const Bytes& method) {
  // The 3 agrees with the items that follow, two points and one method; adding an item here means
  // changing it as well.
  return filetest::Concat({filetest::Header(3), filetest::PointItem(filetest::R1, filetest::R100),
                           filetest::PointItem(filetest::R2, filetest::R24),
                           filetest::MethodItem(method)});
}

// One file and what opening it must give. The cases fill the fields by position, so a new field
// has to be added to each of them. If Opened is false, the test returns before it looks at the
// fields below it.
struct OpenCase {
  const char* Name;
  Bytes File;
  const char* Marks;  // the marks file beside it; nullptr: none
  bool Opened;
  // Names of the replaced fields, in the order the message lists them; empty if the file's values
  // were kept.
  std::vector<std::string> Replaced;
  bool TimeParsed;
  // The upper limit after opening, so for a time text that does not parse it is the default
  // method's 100.
  double TimeHigh;  // seconds
  std::size_t MarkCount;
  // True if a marks file is there but cannot be read; a missing one calls for no report.
  bool MarksReport;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.Name; }
};

class OpenExperimentFile : public ::testing::TestWithParam<OpenCase> {
 protected:
  // gtest builds the fixture anew for each case, so a case without marks has a TTempDir of its own
  // and does not share one with a case that wrote run1.marks.
  filetest::TTempDir Dir;
};

TEST_P(OpenExperimentFile, GivesTheExperimentAndWhatItsMessagesSay) {
  const OpenCase& c = GetParam();
  const std::filesystem::path frm = Dir.Path / "run1.frm";
  filetest::WriteAll(frm, c.File);
  // Same folder and stem as run1.frm: the test gives OpenExperiment just the .frm path, so the
  // marks have to be found from that.
  if (c.Marks) filetest::WriteAll(Dir.Path / "run1.marks", filetest::Ascii(c.Marks));

  const OpenedExperiment opened = OpenExperiment(frm);
  // A wrong outcome ends the case here and prints the reason, since the checks below make sense
  // only for the expected one.
  ASSERT_EQ(static_cast<bool>(opened.Result), c.Opened) << opened.Result.Reason;
  const Experiment& e = opened.Exp;
  if (!c.Opened) {
    // A refused file still yields an Experiment object, but one without points.
    EXPECT_EQ(opened.Result.Status, FileResult::Code::Damaged);
    EXPECT_TRUE(e.Data.Empty());
    return;
  }
  // Fatal if it fails, because At(1) on the next line needs the second point.
  ASSERT_EQ(e.Data.Count(), 2);
  EXPECT_EQ(e.Data.At(1), TDataPoint(2.0, 24.0));
  EXPECT_EQ(e.Data.Limit(), 16100);
  EXPECT_EQ(e.Method.NameText.Get(), "From file");
  EXPECT_EQ(opened.Replaced, c.Replaced);
  // With nothing replaced there is no message at all, and the damping is the 5 from the file.
  if (c.Replaced.empty()) {
    EXPECT_EQ(opened.ReplacedText(), "");
    EXPECT_EQ(e.Method.Damping.Get(), 5);
  } else {
    // This text names both Damping and Period, so a case that replaces just one of them would need
    // its own expectation here.
    EXPECT_EQ(opened.ReplacedText(), "Values out of range in the experiment file \"" +
                                         frm.string() +
                                         "\" were replaced by their defaults: Damping, Period.");
    // Compared with the default record and not with numbers, so the test holds if the defaults
    // change.
    EXPECT_EQ(e.Method.Damping.Get(), DefaultMethodRecord().Damping.Get());
    EXPECT_EQ(e.Method.Period.Get(), DefaultMethodRecord().Period.Get());
  }
  EXPECT_EQ(opened.Axes.Time, c.TimeParsed);
  EXPECT_TRUE(opened.Axes.Capacitance);
  // "30 min" gives 30 * 60 = 1800. "30" has no unit, so the axis stays as it was before the parse,
  // with 100 as its upper limit.
  EXPECT_EQ(e.TimeAxis.High, c.TimeHigh);
  // The file's "2 nF" in picofarads, the same in each case that opens.
  EXPECT_EQ(e.CapacitanceAxis.High, 2000);
  EXPECT_EQ(e.Marks.size(), c.MarkCount);
  // Unreadable marks do not stop the opening: the points and the method are there, the mark count
  // is 0, and the report is the one sign of the trouble.
  EXPECT_EQ(opened.MarksRead.NeedsReport(), c.MarksReport);
  EXPECT_EQ(e.FilePath, frm);
  EXPECT_EQ(e.FileTitle, "");
  // Filling in points and marks must not leave the flag set, or a file just opened would count as
  // unsaved.
  EXPECT_FALSE(e.DataModified);
  EXPECT_FALSE(e.Untitled);
}

// The cases differ from "Sound" in one respect each: the stored values, the time text, the marks
// beside the file, or the file itself.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenExperimentFile,
    ::testing::Values(OpenCase{"Sound",
                               TwoPointFile(OpenedMethodBytes("30 min", Damping5, Period1)),
                               nullptr,
                               true,
                               {},
                               true,
                               1800,
                               0,
                               false},
                      OpenCase{"ValuesOutOfRange",
                               TwoPointFile(OpenedMethodBytes("30 min", Damping32767, Period0)),
                               nullptr,
                               true,
                               {"Damping", "Period"},
                               true,
                               1800,
                               0,
                               false},
                      // A time axis without its unit: the default method's.
                      OpenCase{"TimeAxisThatDoesNotParse",
                               TwoPointFile(OpenedMethodBytes("30", Damping5, Period1)),
                               nullptr,
                               true,
                               {},
                               false,
                               100,
                               0,
                               false},
                      OpenCase{"WithMarks",
                               TwoPointFile(OpenedMethodBytes("30 min", Damping5, Period1)),
                               "Kestrom event marks, version 1\n1.500\t0\tprotein added\n",
                               true,
                               {},
                               true,
                               1800,
                               1,
                               false},
                      OpenCase{"MarksThatCannotBeRead",
                               TwoPointFile(OpenedMethodBytes("30 min", Damping5, Period1)),
                               "no marks file\n",
                               true,
                               {},
                               true,
                               1800,
                               0,
                               true},
                      OpenCase{"Damaged",
                               {0x32, 0x00, 0x02, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x00, 0x00},
                               nullptr,
                               false,
                               {},
                               false,
                               0,
                               0,
                               false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Bytes from standard input open as the same file would, without the marks file of a file
// of their name beside them: there is none to read.
TEST(OpenExperimentBytes, OpensAsTheFileWouldWithoutMarks) {
  filetest::TTempDir dir;
  // Two faults at once: the time text lacks its unit and the damping is out of range. The period
  // of 1 is valid, so Damping is the one field reported.
  const Bytes file = TwoPointFile(OpenedMethodBytes("30", Damping32767, Period1));
  // A decoy: a marks file where one for the name "-" would lie. If the bytes were opened with the
  // file's lookup of marks, "not read" would turn up among the marks.
  filetest::WriteAll(dir.Path / "-.marks",
                     filetest::Ascii("Kestrom event marks, version 1\n1.500\t0\tnot read\n"));
  const std::filesystem::path name = dir.Path / "-";
  const OpenedExperiment opened = OpenExperimentBytes(file, name);
  ASSERT_TRUE(opened.Result) << opened.Result.Reason;
  const Experiment& e = opened.Exp;
  ASSERT_EQ(e.Data.Count(), 2);
  EXPECT_EQ(e.Data.At(0), TDataPoint(1.0, 100.0));
  EXPECT_EQ(e.Method.NameText.Get(), "From file");
  EXPECT_EQ(opened.Replaced, (std::vector<std::string>{"Damping"}));
  EXPECT_FALSE(opened.Axes.Time);
  EXPECT_EQ(e.TimeAxis.High, 100);
  EXPECT_TRUE(e.Marks.empty());
  // Present stays false although the decoy exists, which shows that it was not looked for.
  EXPECT_FALSE(opened.MarksRead.Present);
  EXPECT_FALSE(opened.MarksRead.NeedsReport());
  // The name given is kept as the path, though the content came from the bytes and no file "-" was
  // written.
  EXPECT_EQ(e.FilePath, name);

  // Content of another kind is refused with a reason and without points, as a damaged file is.
  const OpenedExperiment refused = OpenExperimentBytes(filetest::Ascii("hello\n"), name);
  EXPECT_EQ(refused.Result.Status, FileResult::Code::Damaged);
  EXPECT_EQ(refused.Result.Reason, "not a Kestrom experiment file");
  EXPECT_TRUE(refused.Exp.Data.Empty());
}

TEST(ValuesReplaced, NamesTheSourceAndTheFields) {
  // The source is put into the sentence as it stands, so the caller supplies the article and the
  // quotes, here for a journal instead of an experiment file.
  EXPECT_EQ(ValuesReplacedText("the recording journal \"j\"", {"Period"}),
            "Values out of range in the recording journal \"j\" were replaced by their "
            "defaults: Period.");
}

}  // namespace
