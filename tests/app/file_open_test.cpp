// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Open through the window: the dialog as asked, a file stated byte by byte made the
// experiment in memory, each kind of damaged file refused with the experiment kept, and
// the user's round trip: record, save, start again, open, see the same curve and header,
// export as text, also with the command-line exporter on the window's own file.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>

#include "file_test_window.h"
#include "files/experiment_file.h"
#include "files/method_slots.h"
#include "records/record_bytes.h"
#include "tests/files/file_test_support.h"

extern char** environ;

namespace {

using namespace filewindow;
using filetest::Bytes;
using filetest::Concat;
using filetest::Header;
using filetest::MethodItem;
using filetest::PointItem;

// A method with its own axes (0..30 min, 0..2 nF) and a name.
Bytes FileMethodBytes() {
  Bytes b(640, 0);
  const Bytes name = filetest::Text("From file", 64);
  std::copy(name.begin(), name.end(), b.begin() + 128);
  filetest::Append(b, filetest::Text("0", 21));
  filetest::Append(b, filetest::Text("30 min", 21));
  filetest::Append(b, filetest::Text("0", 21));
  filetest::Append(b, filetest::Text("2 nF", 21));
  filetest::Append(b, {0x05, 0x00});                          // damping 5
  filetest::Append(b, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00});  // period 1.0
  return b;
}

// Two points, 1 s / 100 pF and 2 s / 24 pF, and the method above.
Bytes GoodFile() {
  return Concat({Header(3), PointItem(filetest::R1, filetest::R100),
                 PointItem(filetest::R2, filetest::R24), MethodItem(FileMethodBytes())});
}

class OpenTest : public FileWindowTest {
 protected:
  void SetUp() override {
    FileWindowTest::SetUp();
    // Two methods, the newer one ("A", numbered 1) checked.
    ConfigRecord config = DefaultConfigRecord();
    InsertMethodSlot(config, DefaultMethodRecord(), "A");
    WriteSettings(config);
    MakeWindow();
  }
};

TEST_F(OpenTest, AsksForAnExperimentFile) {
  Prompts.FileAnswers = {std::nullopt};
  Window->Dispatch(102);
  ASSERT_EQ(Prompts.OpenRequests.size(), 1u);
  const FileDialogRequest& asked = Prompts.OpenRequests[0];
  EXPECT_EQ(asked.Title, "Open");
  ASSERT_EQ(asked.Filters.size(), 1u);
  EXPECT_EQ(asked.Filters[0].Name + " (" + asked.Filters[0].Patterns + ")",
            "Experiment data (*.frm)");
  EXPECT_EQ(asked.FilterIndex, 1);
  EXPECT_EQ(asked.DefaultExtension, "frm");
  EXPECT_EQ(asked.InitialName, "");
  EXPECT_EQ(asked.InitialDirectory, Dir);
  EXPECT_EQ(Exp().Options.LastDirectory.Get(), Dir.string());
}

TEST_F(OpenTest, LoadsAFileStatedByteByByte) {
  filetest::WriteAll(Dir / "given.frm", GoodFile());
  // Read-only archives open: the file is only read.
  ::chmod((Dir / "given.frm").c_str(), 0444);
  OpenFile(Dir / "given.frm");

  EXPECT_TRUE(Prompts.Messages.empty());
  const Experiment& s = Exp();
  ASSERT_EQ(s.Data.Count(), 2);
  EXPECT_EQ(s.Data.At(0), TDataPoint(1.0, 100.0));
  EXPECT_EQ(s.Data.At(1), TDataPoint(2.0, 24.0));
  EXPECT_EQ(s.Data.Limit(), 16100);
  EXPECT_EQ(filetest::ImageOf(s.Method), FileMethodBytes());
  EXPECT_DOUBLE_EQ(s.TimeAxis.High, 1800.0);
  EXPECT_EQ(s.TimeAxis.UnitName, "min");
  EXPECT_DOUBLE_EQ(s.CapacitanceAxis.High, 2000.0);
  EXPECT_EQ(Caption(), "Kestrom - [given.frm]");
  EXPECT_EQ(s.FileTitle, "given.frm");
  EXPECT_EQ(s.FilePath, Dir / "given.frm");
  EXPECT_FALSE(s.DataModified);
  EXPECT_FALSE(s.Untitled);
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(Access::FileDialogs(*Window).ExperimentFilterIndex, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The method numbered 0 is checked; the file's own method is the working copy.
  EXPECT_EQ(Config().MethodIndex, Config().MethodCount);
  EXPECT_TRUE(Menu().IsChecked(518));
  EXPECT_FALSE(Menu().IsChecked(519));
  // Save writes it back byte for byte.
  ::chmod((Dir / "given.frm").c_str(), 0644);
  Window->Dispatch(103);
  EXPECT_EQ(filetest::ReadAll(Dir / "given.frm"), GoodFile());
}

// A file whose method holds a damping and a period the dialogs would refuse: the points
// and every other byte of the method are taken, those two values become the defaults of a
// new method, and a message names the file and the fields, so that the next Run cannot
// record a point every millisecond.
TEST_F(OpenTest, AMethodValueOutOfRangeIsReplacedAndNamed) {
  Bytes method = FileMethodBytes();
  const std::size_t damping = 640 + 4 * 21;
  method[damping] = 0xff;  // damping 32767
  method[damping + 1] = 0x7f;
  std::fill(method.begin() + damping + 2, method.end(), 0);  // period 0
  filetest::WriteAll(Dir / "odd.frm",
                     Concat({Header(3), PointItem(filetest::R1, filetest::R100),
                             PointItem(filetest::R2, filetest::R24), MethodItem(method)}));
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  OpenFile(Dir / "odd.frm");

  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_EQ(Prompts.Messages[0].Text, "Values out of range in the experiment file \"" +
                                          (Dir / "odd.frm").string() +
                                          "\" were replaced by their defaults: Damping, Period.");
  const Experiment& s = Exp();
  ASSERT_EQ(s.Data.Count(), 2);
  EXPECT_EQ(s.Data.At(1), TDataPoint(2.0, 24.0));
  EXPECT_EQ(s.Method.Damping.Get(), DefaultMethodRecord().Damping.Get());
  EXPECT_EQ(s.Method.Period.Get(), DefaultMethodRecord().Period.Get());
  EXPECT_EQ(s.Method.NameText.Get(), "From file");
  EXPECT_EQ(s.TimeAxis.UnitName, "min");
  EXPECT_FALSE(s.DataModified);
}

TEST_F(OpenTest, CancelledSaveQuestionChangesNothing) {
  Record({TDataPoint(1.0, 2.0)});
  Prompts.MessageAnswers = {MessageAnswer::Cancel};
  Window->Dispatch(102);
  EXPECT_TRUE(Prompts.OpenRequests.empty());
  EXPECT_EQ(Exp().Data.Count(), 1);
  EXPECT_TRUE(Exp().DataModified);
}

TEST_F(OpenTest, ACancelledDialogLeavesTheProgramAsAfterNew) {
  filetest::WriteAll(Dir / "given.frm", GoodFile());
  OpenFile(Dir / "given.frm");
  Prompts.FileAnswers = {std::nullopt};
  Window->Dispatch(102);
  const Experiment& s = Exp();
  EXPECT_TRUE(s.Data.Empty());
  EXPECT_EQ(Caption(), "Kestrom");
  EXPECT_TRUE(s.Untitled);
  EXPECT_FALSE(s.DataModified);
  EXPECT_EQ(s.FileTitle, "");
  EXPECT_EQ(s.Method.TimeMinText().Get(), "0");
}

struct DamagedCase {
  const char* Name;
  Bytes File;
  const char* Reason;
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.Name; }
};

class DamagedFile : public OpenTest, public ::testing::WithParamInterface<DamagedCase> {};

// Refused whole with a message naming the file; the experiment shown before stays.
TEST_P(DamagedFile, IsRefusedAndTheExperimentInMemoryStays) {
  filetest::WriteAll(Dir / "good.frm", GoodFile());
  OpenFile(Dir / "good.frm");
  const auto method = RecordBytes(Exp().Method);
  const int methodIndex = Config().MethodIndex;
  if (GetParam().File.empty()) {
    fs::create_directory(Dir / "bad.frm");  // stands for a file that cannot be read
  } else {
    filetest::WriteAll(Dir / "bad.frm", GetParam().File);
  }
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  OpenFile(Dir / "bad.frm");

  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot read \"bad.frm\": " + std::string(GetParam().Reason));
  const Experiment& s = Exp();
  ASSERT_EQ(s.Data.Count(), 2);
  EXPECT_EQ(s.Data.At(1), TDataPoint(2.0, 24.0));
  EXPECT_EQ(RecordBytes(s.Method), method);
  EXPECT_EQ(Config().MethodIndex, methodIndex);
  EXPECT_EQ(Caption(), "Kestrom - [good.frm]");
  EXPECT_EQ(s.FileTitle, "good.frm");
  EXPECT_EQ(s.FilePath, Dir / "good.frm");
  EXPECT_FALSE(s.DataModified);
  EXPECT_FALSE(s.Untitled);
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

const Bytes Point = PointItem(filetest::R1, filetest::R100);

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(
        DamagedCase{"EndsEarly", Concat({Header(3), Point, {0x76, 0x02, 0x81}}),
                    "the file is cut short, in point 2 of 2."},
        DamagedCase{
            "UnknownType",
            Concat({Header(2), {0x99, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, MethodItem()}),
            "the file is damaged: point 1 of 1 is of an unknown kind."},
        DamagedCase{"EmptyItem", Concat({Header(2), {0x00, 0x00}, MethodItem()}),
                    "the file is damaged: point 1 of 1 is empty."},
        DamagedCase{"MoreThan16380Items", Concat({Header(16381), MethodItem()}),
                    "the file is damaged: it claims 16380 points, more than an experiment "
                    "file holds (16379)."},
        DamagedCase{"NoMethodLast", Concat({Header(1), Point}),
                    "the file is damaged: it ends with a point where its method should be."},
        DamagedCase{"CountDoesNotMatch", Concat({Header(2), Point, Point, MethodItem()}),
                    "the file is damaged: its size of 770 bytes does not fit the 1 point it "
                    "claims."},
        DamagedCase{"NotACollection", Concat({Point, MethodItem()}),
                    "not a Kestrom experiment file."},
        DamagedCase{"Unreadable", {}, "Is a directory."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OpenTest, AMissingFileIsReported) {
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  OpenFile(Dir / "gone.frm");
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot read \"gone.frm\": No such file or directory.");
  EXPECT_TRUE(Exp().Untitled);
  EXPECT_EQ(Caption(), "Kestrom");
}

// ---- The round trip of a user

// Points of a rising membrane, as a run records them.
void RecordCurve(DataCollection& data) {
  for (int i = 0; i < 300; ++i) {
    const double t = 0.1 * (i + 1);
    data.Add(TDataPoint(t, 4000.0 * t / (t + 5.0) + (i % 7) * 3.0));
  }
}

// Runs kestrom-export on `input` into `output`; its exit status, or -1.
int RunExporter(const fs::path& input, const fs::path& output) {
  std::string program = KESTROM_EXPORT_PROGRAM;
  std::string in = input.string();
  std::string out = output.string();
  std::vector<char*> argv = {program.data(), in.data(), out.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileWindowTest, RecordSaveStartAgainOpenAndSeeTheSameCurveAndHeader) {
  MakeWindow();
  ShowActive();
  Experiment& s = Exp();
  s.Method.DateText.Set("12.03.2024");
  s.Method.TimeText.Set("09:15:00");
  s.Method.NameText.Set("Bilayer 7");
  s.Method.DescriptionText[2].Set("DPhPC in n-decane");
  s.Method.CapMaxText().Set("4 nF");
  s.ParseAxes();
  RecordCurve(s.Data);
  s.DataModified = true;
  Graph().Repaint();
  const QImage shown = Graph().BackBuffer().copy();
  const DataCollection::PointVector points = s.Data.All();
  const auto method = RecordBytes(s.Method);
  Prompts.FileAnswers = {Chose(Dir / "bilayer7")};
  Window->Dispatch(103);
  ASSERT_TRUE(Prompts.Messages.empty());
  Prompts.MessageAnswers = {};
  Window->close();  // nothing unsaved: no question

  MakeWindow();  // the next start, in the same directory
  ShowActive();
  OpenFile(Dir / "bilayer7.frm");
  EXPECT_EQ(Exp().Data.All(), points);
  EXPECT_EQ(RecordBytes(Exp().Method), method);
  EXPECT_EQ(Caption(), "Kestrom - [bilayer7.frm]");
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(Graph().BackBuffer(), shown);

  // The text for a spreadsheet, and the same text from the command-line exporter.
  Prompts.FileAnswers = {Chose(Dir / "bilayer7", 2)};
  Window->Dispatch(104);
  const std::string text = filetest::ReadText(Dir / "bilayer7.txt");
  EXPECT_EQ(text.rfind("Kestrom\r\nDate: 12.03.2024\r\nTime: 09:15:00\r\nName: Bilayer 7\r\n", 0),
            0u);
  EXPECT_NE(text.find("\r\nTime\tCapacitance\r\n[s]\t[nF]\r\n    0.1\t    0.078\r\n"),
            std::string::npos);
  if (!fs::exists(KESTROM_EXPORT_PROGRAM)) GTEST_SKIP() << "kestrom-export is not built";
  ASSERT_EQ(RunExporter(Dir / "bilayer7.frm", Dir / "tool.txt"), 0);
  EXPECT_EQ(filetest::ReadText(Dir / "tool.txt"), text);
}

}  // namespace
