// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The event marks through the File commands: Save writes the marks file beside the
// experiment file in the same save and Open reads it back; Save as carries the marks to the
// new name; a save that fails leaves both files as they were; damaged and foreign marks
// files are told and left out while the experiment loads; Save as text writes the marks
// beside the text; an experiment without marks has no marks file.

#include <string>
#include <vector>

#include "file_test_window.h"
#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/text_export.h"
#include "resources/message_table.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filewindow;

// A file of version 1, as other versions of the program wrote it.
const std::string MarksHeader = "Kestrom event marks, version 1\n";

void WriteText(const fs::path& file, const std::string& text) {
  filetest::WriteAll(file, filetest::Bytes(text.begin(), text.end()));
}

class MarksFileWindowTest : public FileWindowTest {
 protected:
  void SetUp() override {
    FileWindowTest::SetUp();
    MakeWindow();
  }

  // Two points, 1 s and 2 s, and a mark between them.
  void RecordWithMark() {
    Record({TDataPoint(1.0, 100.0), TDataPoint(2.0, 24.0)});
    AddMark(1.5, 0, "protein K\xE4lte");
  }
  void AddMark(double time, int index, const char* text) {
    EventMark m;
    m.Time = WriteReal6(time);
    m.PointIndex = index;
    m.Text = text;
    Exp().AddMark(m);
  }
  void SaveAs(const fs::path& file, int filter = 1) {
    Prompts.FileAnswers.push_back(Chose(file, filter));
    Window->Dispatch(104);
  }
  std::string LastMessage() const {
    return Prompts.Messages.empty() ? std::string() : Prompts.Messages.back().Text;
  }

  // The marks file of RecordWithMark's experiment saved as `file` (bound to its bytes),
  // with `more` lines after its mark.
  static std::string MarksOfRun(const fs::path& file, const std::string& more = "") {
    return "Kestrom event marks, version 2\n" +
           filetest::MarksOwnerLine(file.filename().string(), filetest::ReadAll(file)) +
           "1.500\t0\tprotein K\xC3\xA4lte\n" + more;
  }
};

TEST_F(MarksFileWindowTest, SaveWritesTheMarksBesideTheExperimentAndOpenReadsThemBack) {
  RecordWithMark();
  const std::vector<EventMark> made = Exp().Marks;
  Prompts.FileAnswers.push_back(Chose(Dir / "run.frm"));
  Window->Dispatch(103);
  EXPECT_EQ(filetest::ReadAll(Dir / "run.frm"), ExperimentFileBytes(Exp().Data, Exp().Method));
  EXPECT_EQ(filetest::ReadText(Dir / "run.marks"), MarksOfRun(Dir / "run.frm"));
  EXPECT_FALSE(Exp().DataModified);

  Window->Dispatch(101);  // New: saved, so no question
  EXPECT_TRUE(Exp().Marks.empty());
  OpenFile(Dir / "run.frm");
  EXPECT_EQ(Exp().Data.Count(), 2);
  EXPECT_EQ(Exp().Marks, made);
  EXPECT_FALSE(Exp().DataModified);
  EXPECT_TRUE(Prompts.Messages.empty()) << LastMessage();
  // A mark made now is a change.
  AddMark(2, 1, "stirred");
  EXPECT_TRUE(Exp().DataModified);
  Window->Dispatch(103);  // Save, to the file of the experiment
  EXPECT_EQ(filetest::ReadText(Dir / "run.marks"),
            MarksOfRun(Dir / "run.frm", "2.000\t1\tstirred\n"));
}

TEST_F(MarksFileWindowTest, SaveAsAnotherNameCarriesTheMarksAndLeavesTheFirstFiles) {
  RecordWithMark();
  SaveAs(Dir / "run.frm");
  SaveAs(Dir / "second.frm");
  EXPECT_EQ(filetest::ReadText(Dir / "second.marks"), MarksOfRun(Dir / "second.frm"));
  EXPECT_EQ(filetest::ReadText(Dir / "run.marks"), MarksOfRun(Dir / "run.frm"));
  EXPECT_EQ(NamesIn(Dir),
            (std::vector<std::string>{"run.frm", "run.marks", "second.frm", "second.marks"}));
}

TEST_F(MarksFileWindowTest, AnExperimentWithoutMarksHasNoMarksFileAndAFormerOneGoes) {
  Record({TDataPoint(1.0, 100.0)});
  SaveAs(Dir / "plain.frm");
  EXPECT_EQ(NamesIn(Dir), std::vector<std::string>{"plain.frm"});
  // Another experiment without marks saved over one with marks: its marks go with it.
  Window->Dispatch(101);
  RecordWithMark();
  SaveAs(Dir / "run.frm");
  ASSERT_TRUE(fs::exists(Dir / "run.marks"));
  Window->Dispatch(101);
  Record({TDataPoint(1.0, 50.0)});
  SaveAs(Dir / "run.frm");
  EXPECT_EQ(NamesIn(Dir), (std::vector<std::string>{"plain.frm", "run.frm"}));
}

TEST_F(MarksFileWindowTest, ASaveThatFailsLeavesBothFilesAsTheyWere) {
  RecordWithMark();
  SaveAs(Dir / "run.frm");
  const filetest::Bytes experiment = filetest::ReadAll(Dir / "run.frm");
  const std::string marks = MarksOfRun(Dir / "run.frm");
  AddMark(2, 1, "second");
  Exp().Data.Add(TDataPoint(3.0, 30.0));

  // A full disk.
  Space.Bytes = ExperimentSaveFreeSpace;
  Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  Window->Dispatch(103);
  EXPECT_EQ(LastMessage(), "Cannot write. Full disk.");
  EXPECT_EQ(filetest::ReadAll(Dir / "run.frm"), experiment);
  EXPECT_EQ(filetest::ReadText(Dir / "run.marks"), marks);
  EXPECT_TRUE(Exp().DataModified);

  // A file of the marks file's name that is the user's own.
  Space.Bytes = std::uint64_t{1} << 40;
  WriteText(Dir / "run.marks", "my notes\n");
  Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  Window->Dispatch(103);
  EXPECT_EQ(LastMessage(),
            "Cannot write \"run.marks\": a file of that name is there and holds no event marks.");
  EXPECT_EQ(filetest::ReadAll(Dir / "run.frm"), experiment);
  EXPECT_EQ(filetest::ReadText(Dir / "run.marks"), "my notes\n");
  EXPECT_TRUE(Exp().DataModified);
  EXPECT_EQ(NamesIn(Dir), (std::vector<std::string>{"run.frm", "run.marks"}));
}

struct SidecarCase {
  const char* Name;
  std::string Contents;  // empty: a directory of that name
  int MarksKept;
  std::string Message;
  friend void PrintTo(const SidecarCase& c, std::ostream* os) { *os << c.Name; }
};

class DamagedSidecarTest : public MarksFileWindowTest,
                           public ::testing::WithParamInterface<SidecarCase> {};

TEST_P(DamagedSidecarTest, IsToldAndLeftOutWhileTheExperimentLoads) {
  const SidecarCase& c = GetParam();
  RecordWithMark();
  SaveAs(Dir / "run.frm");
  Window->Dispatch(101);
  fs::remove(Dir / "run.marks");
  if (c.Contents.empty()) {
    fs::create_directory(Dir / "run.marks");
  } else {
    WriteText(Dir / "run.marks", c.Contents);
  }
  Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  OpenFile(Dir / "run.frm");
  EXPECT_EQ(Exp().Data.Count(), 2);
  EXPECT_EQ(Caption(), "Kestrom - [run.frm]");
  EXPECT_EQ(static_cast<int>(Exp().Marks.size()), c.MarksKept);
  EXPECT_FALSE(Exp().DataModified);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, c.Message);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSidecarTest,
    ::testing::Values(
        SidecarCase{"Foreign", "my notes\n", 0,
                    "The event marks in \"run.marks\" were not read: it is not an event marks "
                    "file."},
        SidecarCase{"OtherVersion", "Kestrom event marks, version 9\n1.5\t0\tx\n", 0,
                    "The event marks in \"run.marks\" were not read: its first line names a "
                    "version of the event marks format that this program does not read."},
        SidecarCase{"Directory", "", 0,
                    "The event marks in \"run.marks\" were not read: Is a directory."},
        SidecarCase{
            "SomeLinesDamaged",
            MarksHeader + "1.500\t0\tgood\n1.700\t5\tno such point\n\xFF\n2.500\t1\tafter\n", 2,
            "Some event marks in \"run.marks\" were changed or left out:\n"
            "line 3: point 5 is not in the experiment, which has 2 points (left out)\n"
            "line 4: the line is not UTF-8 text (left out)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A save killed between its two renames leaves the new experiment beside the former one's
// marks: Open shows the new experiment without them, and says whose they are once it is
// shown.
TEST_F(MarksFileWindowTest, MarksOfTheFormerExperimentAreToldAndNotDrawnOnTheNewOne) {
  RecordWithMark();
  SaveAs(Dir / "run.frm");
  const filetest::Bytes formerExperiment = filetest::ReadAll(Dir / "run.frm");
  const filetest::Bytes former = filetest::ReadAll(Dir / "run.marks");
  Window->Dispatch(101);
  // The next run, of three points, the mark of the former one would fit it.
  Record({TDataPoint(1.0, 50.0), TDataPoint(2.0, 60.0), TDataPoint(3.0, 70.0)});
  SaveAs(Dir / "run.frm");
  ASSERT_FALSE(fs::exists(Dir / "run.marks"));
  filetest::WriteAll(Dir / "run.marks", former);
  Window->Dispatch(101);

  Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  OpenFile(Dir / "run.frm");
  EXPECT_EQ(Exp().Data.Count(), 3);
  EXPECT_EQ(Caption(), "Kestrom - [run.frm]");
  EXPECT_TRUE(Exp().Marks.empty());
  EXPECT_FALSE(Exp().DataModified);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text,
            "The event marks in \"run.marks\" were not read: they belong to another experiment "
            "(they were saved with \"run.frm\" of 770 bytes, check sum " +
                filetest::Crc32Text(formerExperiment) +
                "; the experiment file read has 784 bytes, check sum " +
                filetest::Crc32Text(filetest::ReadAll(Dir / "run.frm")) + ").");
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
}

TEST_F(MarksFileWindowTest, SaveAsTextWritesTheTextUnchangedAndTheMarksBesideIt) {
  RecordWithMark();
  SaveAs(Dir / "run.txt", 2);
  EXPECT_EQ(filetest::ReadText(Dir / "run.txt"),
            ExportTextBytes(Exp().Data, Exp().Method, Exp().TimeAxis, Exp().CapacitanceAxis));
  EXPECT_EQ(filetest::ReadText(Dir / "run.marks.txt"), MarksOfRun(Dir / "run.txt"));
  // A text export is no save of the experiment.
  EXPECT_TRUE(Exp().DataModified);
  EXPECT_EQ(Caption(), "Kestrom");
}

}  // namespace
