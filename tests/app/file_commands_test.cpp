// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Save, Save as and the text export through the window: the dialog as asked, the bytes
// written, the caption, the flags and the status field, the names and directories
// remembered, and every way a write can fail (full disk, a directory in the way, no
// permission) together with the save question whose save did not succeed.

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <fstream>

#include "file_test_window.h"
#include "files/settings_file.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filewindow;
using filetest::Bytes;

// Joins name and patterns so that one comparison covers both. It adds a single blank before the
// bracket, so the further blanks expected of the text type must be part of that filter's Name.
std::string FilterText(const FileFilter& f) { return f.Name + " (" + f.Patterns + ")"; }

// Root may write into a directory whatever its permission bits say, so a test that relies on a
// refused write has to be skipped for it.
bool RunningAsRoot() { return ::geteuid() == 0; }

// The method of the tests' experiments: the defaults with a name.
Bytes NamedMethodBytes() {
  // The name is laid over the default record from byte 128 on. The copy does not lengthen b, so
  // the default bytes must already reach past the end of the name field.
  Bytes b = filetest::DefaultMethodBytes();
  const Bytes name = filetest::Text("Run A", 64);
  std::copy(name.begin(), name.end(), b.begin() + 128);
  return b;
}

// Fixture with a window on an experiment whose method differs from the defaults by its name alone,
// which is what NamedMethodBytes() builds. The tests drive it with command numbers: 103 is Save,
// 104 is Save as, which also does the text export.
class SaveTest : public FileWindowTest {
 protected:
  void SetUp() override {
    FileWindowTest::SetUp();
    // The window has to exist before Exp() is used, since the experiment is reached through it.
    MakeWindow();
    Exp().Method.NameText.Set("Run A");
  }
  // Two points: 1 s / 100 pF and 2 s / 24 pF.
  void RecordTwo() { Record({TDataPoint(1.0, 100.0), TDataPoint(2.0, 24.0)}); }
};

// Follows one complete save: the dialog request, the state during the write, the exact bytes of
// the file and then everything the window has to remember or clear.
TEST_F(SaveTest, SaveOnAnUntitledExperimentAsksForTheNameAndWritesTheStream) {
  RecordTwo();
  std::string stateWhileWriting;
  bool hourglassWhileWriting = false;
  // The status text and the wait cursor are gone again when Dispatch returns, so they can only be
  // observed from this hook, which runs in the middle of the command.
  Space.During = [&] {
    stateWhileWriting = Texts().StatusText(901);
    // overrideCursor() gives null when no override is set, so the pointer is tested before its
    // shape is read.
    const QCursor* cursor = QApplication::overrideCursor();
    hourglassWhileWriting = cursor && cursor->shape() == Qt::WaitCursor;
  };
  // The answers are queued before the command because Dispatch returns only after the dialog has
  // been answered and the file written.
  Prompts.FileAnswers = {Chose(Dir / "run1.frm")};
  Window->Dispatch(103);

  ASSERT_EQ(Prompts.SaveRequests.size(), 1u);
  const FileDialogRequest& asked = Prompts.SaveRequests[0];
  EXPECT_EQ(asked.Title, "Save as");
  ASSERT_EQ(asked.Filters.size(), 2u);
  EXPECT_EQ(FilterText(asked.Filters[0]), "Experiment data (*.frm)");
  EXPECT_EQ(FilterText(asked.Filters[1]), "Text file data    (*.txt)");
  // A dialog that can follow the chosen type gives a typed name the type's extension.
  EXPECT_EQ(asked.Filters[0].Extension, "frm");
  EXPECT_EQ(asked.Filters[1].Extension, "txt");
  // The index counts from 1, unlike the filter list: 1 stands for Filters[0], the experiment type,
  // and 2 for Filters[1], the text type.
  EXPECT_EQ(asked.FilterIndex, 1);
  EXPECT_EQ(asked.DefaultExtension, "frm");
  EXPECT_EQ(asked.InitialDirectory, Dir);  // nothing remembered yet: the start-up directory
  EXPECT_EQ(asked.InitialName, "");

  // The header counts the method item along with the points, hence 3 for two points. The method
  // follows the last point.
  const Bytes expected = filetest::Concat(
      {filetest::Header(3), filetest::PointItem(filetest::R1, filetest::R100),
       filetest::PointItem(filetest::R2, filetest::R24), filetest::MethodItem(NamedMethodBytes())});
  // Checks the expectation itself before it is used: 742 bytes of header and method plus 14 for
  // each point give 770.
  ASSERT_EQ(expected.size(), 742u + 2 * 14);
  EXPECT_EQ(filetest::ReadAll(Dir / "run1.frm"), expected);
  // The whole directory listing is compared, so a leftover file under any name would fail here.
  EXPECT_EQ(NamesIn(Dir), std::vector<std::string>{"run1.frm"});  // no temporary left

  const Experiment& s = Exp();
  EXPECT_EQ(stateWhileWriting, "   Saving");
  EXPECT_TRUE(hourglassWhileWriting);
  // Null shows that the override was taken off again, not merely replaced by another cursor.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(Caption(), "Kestrom - [run1.frm]");
  EXPECT_EQ(s.FileTitle, "run1.frm");
  EXPECT_EQ(s.FilePath, Dir / "run1.frm");
  EXPECT_FALSE(s.DataModified);
  EXPECT_FALSE(s.Untitled);
  // The method carrier never stays in the collection.
  ASSERT_EQ(s.Data.Count(), 2);
  EXPECT_EQ(s.Data.At(1), TDataPoint(2.0, 24.0));
  // The field receives the directory alone, without the file name, as the place where the next
  // dialog opens.
  EXPECT_EQ(s.Options.LastDirectory.Get(), Dir.string());
  EXPECT_TRUE(Prompts.Messages.empty());
}

// With no points the method is the only item, so the count is 1 and the size is that of header and
// method alone.
TEST_F(SaveTest, AnExperimentWithoutPointsIs742BytesWithCountOne) {
  Prompts.FileAnswers = {Chose(Dir / "empty.frm")};
  Window->Dispatch(104);
  EXPECT_EQ(filetest::ReadAll(Dir / "empty.frm"),
            filetest::Concat({filetest::Header(1), filetest::MethodItem(NamedMethodBytes())}));
}

TEST_F(SaveTest, SaveWritesTheSameFileWhateverDirectoryWasUsedSince) {
  fs::create_directories(Dir / "a");
  fs::create_directories(Dir / "b");
  RecordTwo();
  // The answers are used in order, one for each dialog. The 2 chooses the text type, which
  // completes "notes" to "notes.txt".
  Prompts.FileAnswers = {Chose(Dir / "a" / "run.frm"), Chose(Dir / "b" / "notes", 2)};
  Window->Dispatch(104);
  Window->Dispatch(104);  // a text export into another directory
  EXPECT_EQ(NamesIn(Dir / "b"), std::vector<std::string>{"notes.txt"});
  // The export leaves the experiment's name, caption and flags alone.
  EXPECT_EQ(Exp().FileTitle, "run.frm");
  EXPECT_EQ(Caption(), "Kestrom - [run.frm]");
  EXPECT_FALSE(Exp().Untitled);

  // The point goes straight into the collection, so the modified flag is set by hand; otherwise
  // the check that the save clears it would prove nothing.
  Exp().Data.Add(TDataPoint(3.0, 16.0));
  Exp().DataModified = true;
  Window->Dispatch(103);
  EXPECT_EQ(Prompts.SaveRequests.size(), 2u);  // no dialog for a titled experiment
  // Three points now: 742 + 42 = 784 bytes. The save went to directory "a" although the export had
  // since made "b" the last directory used, so it follows the experiment's full path.
  EXPECT_EQ(filetest::ReadAll(Dir / "a" / "run.frm").size(), 742u + 3 * 14);
  EXPECT_EQ(NamesIn(Dir / "b"), std::vector<std::string>{"notes.txt"});
  EXPECT_FALSE(Exp().DataModified);
}

// An export is not a save: the points still count as unsaved and the experiment stays untitled, so
// a later New or Open must still ask about them.
TEST_F(SaveTest, TextExportWritesTheHeaderAndPointLinesAndChangesNoFlag) {
  MethodRecord& m = Exp().Method;
  m.DateText.Set("01.02.2024");
  m.TimeText.Set("10:11:12");
  m.OperatorText.Set("Eva");
  m.DescriptionText[0].Set("line 1");
  m.DescriptionText[5].Set("line 6");
  // The values show the conversion and the layout: 4567 pF is written as 4.567 nF and -12 pF as
  // -0.012 nF, with the time padded to 7 characters and the capacitance to 9. The four unset
  // description lines between the first and the sixth come out empty.
  Record({TDataPoint(12.3, 4567.0), TDataPoint(90.0, -12.0)});
  std::string stateWhileWriting;
  Space.During = [&] { stateWhileWriting = Texts().StatusText(901); };
  Prompts.FileAnswers = {Chose(Dir / "run1.txt", 2)};
  Window->Dispatch(104);

  EXPECT_EQ(filetest::ReadText(Dir / "run1.txt"),
            "Kestrom\r\n"
            "Date: 01.02.2024\r\n"
            "Time: 10:11:12\r\n"
            "Name: Run A\r\n"
            "Operator: Eva\r\n"
            "line 1\r\n\r\n\r\n\r\n\r\nline 6\r\n"
            "Damping:  20\r\n"
            "Period:   0.1\r\n"
            "\r\n"
            "Time\tCapacitance\r\n"
            "[s]\t[nF]\r\n"
            "   12.3\t    4.567\r\n"
            "   90.0\t   -0.012\r\n");
  EXPECT_EQ(stateWhileWriting, "  Writting");
  EXPECT_EQ(Texts().StatusText(901), "");
  const Experiment& s = Exp();
  EXPECT_TRUE(s.DataModified);
  EXPECT_TRUE(s.Untitled);
  EXPECT_EQ(s.FileTitle, "");
  EXPECT_EQ(Caption(), "Kestrom");
  // Even though the experiment is untouched, the chosen type is remembered for the next Save as
  // dialog.
  EXPECT_EQ(Access::FileDialogs(*Window).SaveAsFilterIndex, 2);
  EXPECT_TRUE(Prompts.Messages.empty());
}

// Filter is the type chosen in the dialog, counted from 1; Chosen is the name the dialog returns
// and Written the name expected on disk.
struct NameCase {
  const char* Name;
  int Filter;
  const char* Chosen;
  const char* Written;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }
};

class SaveAsName : public SaveTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveAsName, TakesTheExtensionOfTheChosenType) {
  Prompts.FileAnswers = {Chose(Dir / GetParam().Chosen, GetParam().Filter)};
  Window->Dispatch(104);
  EXPECT_EQ(NamesIn(Dir), std::vector<std::string>{GetParam().Written});
  // The format is recognised by the first line of the content, not by the name. "run.dat" under
  // type 1 must therefore hold the experiment stream: the chosen type decides what is written, the
  // extension does not.
  const bool text = filetest::ReadText(Dir / GetParam().Written).rfind("Kestrom\r\n", 0) == 0;
  EXPECT_EQ(text, GetParam().Filter == 2);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveAsName,
    ::testing::Values(NameCase{"ExperimentTyped", 1, "run", "run.frm"},
                      NameCase{"TextTyped", 2, "run", "run.txt"},
                      // A dialog that appended the experiment extension under the text type.
                      NameCase{"TextGivenFrm", 2, "run.frm", "run.txt"},
                      NameCase{"ExperimentNamedAsTheUserWished", 1, "run.dat", "run.dat"}),
    [](const auto& info) { return std::string(info.param.Name); });

class CompletedNameExists : public SaveTest, public ::testing::WithParamInterface<MessageAnswer> {};

// The dialog asked about "run"; "run.txt" is asked about before it is replaced.
TEST_P(CompletedNameExists, IsReplacedOnlyOnYes) {
  // These three bytes mark the old file, so its content tells afterwards whether it was replaced.
  filetest::WriteAll(Dir / "run.txt", {'o', 'l', 'd'});
  Prompts.FileAnswers = {Chose(Dir / "run", 2)};
  Prompts.MessageAnswers = {GetParam()};
  Window->Dispatch(104);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "run.txt already exists.\nDo you want to replace it?");
  EXPECT_EQ(Prompts.Messages[0].Buttons, MessageButtons::YesNo);
  const std::string content = filetest::ReadText(Dir / "run.txt");
  // One comparison serves both answers: after No the content must still be "old", after Yes it
  // must not be.
  EXPECT_EQ(content == "old", GetParam() == MessageAnswer::No);
  // After No the export must not have gone to another name either, such as the bare "run".
  EXPECT_EQ(NamesIn(Dir), std::vector<std::string>{"run.txt"});
}

INSTANTIATE_TEST_SUITE_P(Answers, CompletedNameExists,
                         ::testing::Values(MessageAnswer::Yes, MessageAnswer::No),
                         [](const auto& info) {
                           return std::string(info.param == MessageAnswer::Yes ? "Yes" : "No");
                         });

// Each request is checked against what the dialog before it left behind. The directory and the
// type follow the last file chosen, text exports included, while the proposed name follows the
// experiment.
TEST_F(SaveTest, SaveAsRemembersTheTypeTheDirectoryAndTheName) {
  fs::create_directories(Dir / "sub");
  fs::create_directories(Dir / "sub2");
  // An empty answer stands for Cancel. The two at the end serve the third and the fourth dialog.
  Prompts.FileAnswers = {Chose(Dir / "sub" / "run.frm"), Chose(Dir / "sub2" / "t.txt", 2),
                         std::nullopt, std::nullopt};
  Window->Dispatch(104);
  Window->Dispatch(104);
  Window->Dispatch(104);  // cancelled
  ASSERT_EQ(Prompts.SaveRequests.size(), 3u);
  EXPECT_EQ(Prompts.SaveRequests[1].InitialDirectory, Dir / "sub");
  EXPECT_EQ(Prompts.SaveRequests[1].InitialName, "run.frm");
  EXPECT_EQ(Prompts.SaveRequests[1].FilterIndex, 1);
  EXPECT_EQ(Prompts.SaveRequests[2].InitialDirectory, Dir / "sub2");
  EXPECT_EQ(Prompts.SaveRequests[2].InitialName, "run.frm");  // the experiment's, not the text's
  EXPECT_EQ(Prompts.SaveRequests[2].FilterIndex, 2);
  // A cancelled dialog leaves the directory where it was.
  EXPECT_EQ(Exp().Options.LastDirectory.Get(), (Dir / "sub2").string());
  // A fourth dialog is needed to see the effect of the cancelled one: it must open in "sub2" as
  // the third did.
  Window->Dispatch(104);
  EXPECT_EQ(Prompts.SaveRequests[3].InitialDirectory, Dir / "sub2");
}

TEST_F(SaveTest, ADirectoryTooLongForTheFieldIsKeptWholeForTheSession) {
  // The name alone has 70 characters, more than the 67 that the option field is taken to hold in
  // these tests, so the path cannot fit wherever the temporary directory lies.
  const fs::path longDir = Dir / std::string(70, 'x');
  fs::create_directories(longDir);
  Prompts.FileAnswers = {Chose(longDir / "run.frm"), std::nullopt};
  Window->Dispatch(104);
  EXPECT_EQ(Exp().Options.LastDirectory.Get(), "");  // never a cut path
  Window->Dispatch(104);
  // The option field is empty by now, so the directory must come from what the window itself
  // remembers.
  EXPECT_EQ(Prompts.SaveRequests[1].InitialDirectory, longDir);
}

struct StoredDirectoryCase {
  const char* Name;
  bool Exists;
  friend void PrintTo(const StoredDirectoryCase& c, std::ostream* os) { *os << c.Name; }
};

// Built on FileWindowTest rather than SaveTest, because the settings must be written before the
// window is made and SaveTest makes the window in SetUp().
class StoredLastDirectory : public FileWindowTest,
                            public ::testing::WithParamInterface<StoredDirectoryCase> {};

// The settings' LastDirectory opens the first dialog; one that has gone gives the start-up
// directory.
TEST_P(StoredLastDirectory, OpensTheFirstDialog) {
  const fs::path stored = Dir / "stored";
  if (GetParam().Exists) fs::create_directory(stored);
  if (stored.string().size() > 67) GTEST_SKIP() << "the temporary directory is too long";
  ConfigRecord config = DefaultConfigRecord();
  config.StoredOptions.LastDirectory.Set(stored.string());
  WriteSettings(config);
  MakeWindow();
  // The dialog is cancelled at once; only the directory it was asked to open in matters.
  Prompts.FileAnswers = {std::nullopt};
  Window->Dispatch(102);
  ASSERT_EQ(Prompts.OpenRequests.size(), 1u);
  EXPECT_EQ(Prompts.OpenRequests[0].InitialDirectory, GetParam().Exists ? stored : Dir);
}

INSTANTIATE_TEST_SUITE_P(Directories, StoredLastDirectory,
                         ::testing::Values(StoredDirectoryCase{"Exists", true},
                                           StoredDirectoryCase{"Gone", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Failures

struct FreeSpaceCase {
  const char* Name;
  bool Text;  // the export of three points, else a Save of the titled experiment
  // No value means that the free space could not be found out, which is expected to refuse the
  // write just as too little space does.
  std::optional<std::uint64_t> Free;
  bool Written;
  friend void PrintTo(const FreeSpaceCase& c, std::ostream* os) { *os << c.Name; }
};

class FreeSpaceTest : public SaveTest, public ::testing::WithParamInterface<FreeSpaceCase> {};

// A first save of the empty experiment provides a file whose bytes can be compared after a refused
// write. Only then are the three points recorded and the free space limited.
TEST_P(FreeSpaceTest, ASaveNeeds736BytesAndAnExport18PerPointAnd1000) {
  Prompts.FileAnswers = {Chose(Dir / "run.frm")};
  Window->Dispatch(104);
  const Bytes old = filetest::ReadAll(Dir / "run.frm");
  Record({TDataPoint(1.0, 1.0), TDataPoint(2.0, 2.0), TDataPoint(3.0, 3.0)});
  // Save opens the dialog for an untitled experiment, and the Save cases queue no answer for a
  // second one.
  Exp().Untitled = false;  // still the file saved above
  // Set only after the first save, which has to succeed in every case.
  Space.Bytes = GetParam().Free;
  // Used up only when the write is refused; in the cases that succeed no message appears and the
  // answer stays in the queue.
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  if (GetParam().Text) {
    Prompts.FileAnswers = {Chose(Dir / "run.txt", 2)};
    Window->Dispatch(104);
  } else {
    Window->Dispatch(103);
  }
  // The space must be asked for where the file will go, whether or not the write then takes place.
  EXPECT_EQ(Space.LastDirectory, Dir);
  const Experiment& s = Exp();
  if (GetParam().Written) {
    EXPECT_TRUE(Prompts.Messages.empty());
    EXPECT_EQ(fs::exists(Dir / "run.txt"), GetParam().Text);
    return;
  }
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot write. Full disk.");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_EQ(Prompts.Messages[0].Buttons, MessageButtons::Ok);
  EXPECT_EQ(NamesIn(Dir), std::vector<std::string>{"run.frm"});
  // The refusal must come before the existing file is touched, so a full disk never costs the user
  // the earlier save.
  EXPECT_EQ(filetest::ReadAll(Dir / "run.frm"), old);
  EXPECT_TRUE(s.DataModified);
  EXPECT_EQ(Caption(), "Kestrom - [run.frm]");
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Both limits are tried one byte short and exactly met. The export of three points needs 18 * 3 +
// 1000 = 1054 bytes, so 1053 is refused and 1054 is enough.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FreeSpaceTest,
    ::testing::Values(
        FreeSpaceCase{.Name = "Save735", .Text = false, .Free = 735, .Written = false},
        FreeSpaceCase{.Name = "Save736", .Text = false, .Free = 736, .Written = true},
        FreeSpaceCase{.Name = "SaveUnknown", .Text = false, .Free = std::nullopt, .Written = false},
        FreeSpaceCase{.Name = "Export1053", .Text = true, .Free = 18 * 3 + 999, .Written = false},
        FreeSpaceCase{.Name = "Export1054", .Text = true, .Free = 18 * 3 + 1000, .Written = true},
        FreeSpaceCase{
            .Name = "ExportUnknown", .Text = true, .Free = std::nullopt, .Written = false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct WriteFailureCase {
  const char* Name;
  int Filter;
  const char* File;
  friend void PrintTo(const WriteFailureCase& c, std::ostream* os) { *os << c.Name; }
};

class WriteFailure : public SaveTest, public ::testing::WithParamInterface<WriteFailureCase> {};

// A directory where the file should go makes the write fail, for root too.
TEST_P(WriteFailure, IsReportedWithTheNameAndTheReasonAndNothingIsMarkedSaved) {
  RecordTwo();
  // The inner directory keeps the target from being empty, so a plain remove could not clear it
  // out of the way, and its survival shows that nothing was deleted to make room.
  fs::create_directories(Dir / GetParam().File / "inside");
  Prompts.FileAnswers = {Chose(Dir / GetParam().File, GetParam().Filter)};
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Window->Dispatch(104);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
  // The message gives the bare file name without its directory, followed by the system's reason.
  EXPECT_EQ(Prompts.Messages[0].Text,
            "Cannot write \"" + std::string(GetParam().File) + "\": Is a directory.");
  EXPECT_TRUE(fs::is_directory(Dir / GetParam().File / "inside"));
  EXPECT_EQ(NamesIn(Dir), std::vector<std::string>{GetParam().File});  // no temporary left
  const Experiment& s = Exp();
  // The flags may change only after the write has succeeded. Were they cleared earlier, a later
  // New or Open would drop these points without asking.
  EXPECT_TRUE(s.DataModified);
  EXPECT_TRUE(s.Untitled);
  EXPECT_EQ(s.FileTitle, "");
  EXPECT_EQ(Caption(), "Kestrom");
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_EQ(s.Data.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteFailure,
                         ::testing::Values(WriteFailureCase{"Experiment", 1, "run.frm"},
                                           WriteFailureCase{"Text", 2, "run.txt"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only the directory loses its write permission; the old file keeps its own. The save is refused
// all the same, because it needs to create a file in that directory.
TEST_F(SaveTest, AReadOnlyDirectoryKeepsTheOldFile) {
  if (RunningAsRoot()) GTEST_SKIP() << "permissions do not apply to root";
  const fs::path ro = Dir / "ro";
  fs::create_directory(ro);
  Prompts.FileAnswers = {Chose(ro / "run.frm")};
  Window->Dispatch(104);
  const Bytes old = filetest::ReadAll(ro / "run.frm");
  ASSERT_EQ(old.size(), 742u);
  ::chmod(ro.c_str(), 0555);
  RecordTwo();
  // Keeps Save on the file written above; as an untitled experiment it would open a dialog that
  // has no answer waiting.
  Exp().Untitled = false;
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Window->Dispatch(103);
  ::chmod(ro.c_str(), 0755);
  // The permissions are restored before this check because a failing ASSERT leaves the test at
  // once, and the directory would then stay read-only for the clean-up.
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot write \"run.frm\": Permission denied.");
  EXPECT_EQ(filetest::ReadAll(ro / "run.frm"), old);
  EXPECT_TRUE(Exp().DataModified);
}

// ---- The save question

struct QuestionCase {
  const char* Name;
  int Command;  // New or Open
  std::deque<std::optional<FileDialogAnswer>> Files;
  std::deque<MessageAnswer> Answers;
  std::string Told;  // the box after the question
  friend void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.Name; }
};

class SaveQuestion : public SaveTest, public ::testing::WithParamInterface<QuestionCase> {};

// Yes lets the data go only when the save succeeded; a failed or cancelled save stops the
// command that asked, and the user is told why: the failure, or that nothing was saved.
TEST_P(SaveQuestion, AFailedOrCancelledSaveKeepsTheDataAndEndsTheCommand) {
  RecordTwo();
  Prompts.FileAnswers = GetParam().Files;
  Prompts.MessageAnswers = GetParam().Answers;
  Window->Dispatch(GetParam().Command);
  ASSERT_EQ(Prompts.Messages.size(), 2u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Data not saved. Save the file?");
  EXPECT_EQ(Prompts.Messages[1].Text, GetParam().Told);
  const Experiment& s = Exp();
  EXPECT_EQ(s.Data.Count(), 2);
  EXPECT_TRUE(s.DataModified);
  EXPECT_TRUE(s.Untitled);
  EXPECT_TRUE(Prompts.OpenRequests.empty());  // Open asks for no file
  EXPECT_TRUE(Prompts.FileAnswers.empty());
  EXPECT_TRUE(Prompts.MessageAnswers.empty());
}

const auto Yes = MessageAnswer::Yes;
const auto No = MessageAnswer::No;
const auto Ok = MessageAnswer::Ok;
// A directory that does not exist: the write fails and is reported, naming the folder (never
// as a full disk).
const fs::path Nowhere = "/nonexistent-kestrom-dir/run.frm";
const std::string NowhereFailure =
    "Cannot write \"run.frm\": the folder /nonexistent-kestrom-dir: No such file or directory.";
const std::string NotSaved =
    "The experiment was not saved, so it is kept and nothing else is done.";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SaveQuestion,
    ::testing::Values(
        QuestionCase{"NewSaveFailed", 101, {Chose(Nowhere)}, {Yes, Ok}, NowhereFailure},
        QuestionCase{"NewSaveCancelled", 101, {std::nullopt}, {Yes, Ok}, NotSaved},
        QuestionCase{"OpenSaveFailed", 102, {Chose(Nowhere)}, {Yes, Ok}, NowhereFailure},
        QuestionCase{"OpenSaveCancelled", 102, {std::nullopt}, {Yes, Ok}, NotSaved}),
    [](const auto& info) { return std::string(info.param.Name); });

// After a text export, the question's Yes still saves the experiment: its dialog offers
// the experiment type alone, and Save as keeps the type chosen last.
TEST_F(SaveTest, TheQuestionsYesSavesTheExperimentAfterATextExport) {
  RecordTwo();
  Prompts.FileAnswers = {Chose(Dir / "export.txt", 2)};
  Window->Dispatch(104);
  ASSERT_TRUE(fs::exists(Dir / "export.txt"));
  ASSERT_TRUE(Exp().DataModified);  // an export saves nothing

  Prompts.MessageAnswers = {Yes};
  Prompts.FileAnswers = {Chose(Dir / "kept")};
  Window->Dispatch(101);
  ASSERT_EQ(Prompts.SaveRequests.size(), 2u);
  const FileDialogRequest& asked = Prompts.SaveRequests[1];
  EXPECT_EQ(asked.Title, "Save as");
  ASSERT_EQ(asked.Filters.size(), 1u);
  EXPECT_EQ(FilterText(asked.Filters[0]), "Experiment data (*.frm)");
  EXPECT_EQ(asked.FilterIndex, 1);
  EXPECT_EQ(asked.InitialDirectory, Dir);
  EXPECT_EQ(filetest::ReadAll(Dir / "kept.frm").size(), 742u + 2 * 14);
  EXPECT_EQ(NamesIn(Dir), (std::vector<std::string>{"export.txt", "kept.frm"}));
  EXPECT_TRUE(Exp().Data.Empty());  // saved, so New went on
  EXPECT_EQ(Prompts.Messages.size(), 1u);

  Prompts.FileAnswers = {std::nullopt};
  Window->Dispatch(104);
  ASSERT_EQ(Prompts.SaveRequests.size(), 3u);
  EXPECT_EQ(Prompts.SaveRequests[2].Filters.size(), 2u);
  EXPECT_EQ(Prompts.SaveRequests[2].FilterIndex, 2);
}

// A name completed to an existing file that the user will not replace saves nothing.
TEST_F(SaveTest, TheQuestionsSaveNotReplacingAFileSaysNothingWasSaved) {
  std::ofstream(Dir / "kept.frm") << "old";
  RecordTwo();
  Prompts.MessageAnswers = {Yes, No, Ok};
  Prompts.FileAnswers = {Chose(Dir / "kept")};
  Window->Dispatch(101);
  ASSERT_EQ(Prompts.Messages.size(), 3u);
  EXPECT_EQ(Prompts.Messages[1].Text, "kept.frm already exists.\nDo you want to replace it?");
  EXPECT_EQ(Prompts.Messages[2].Text, NotSaved);
  EXPECT_EQ(filetest::ReadText(Dir / "kept.frm"), "old");
  EXPECT_EQ(Exp().Data.Count(), 2);
  EXPECT_TRUE(Exp().DataModified);
}

// The same question with files of the test's own directory.
TEST_F(SaveTest, NewWithYesSavesFirstThenDiscards) {
  RecordTwo();
  Prompts.MessageAnswers = {Yes};
  Prompts.FileAnswers = {Chose(Dir / "kept.frm")};
  Window->Dispatch(101);
  // The file holds both points, 742 + 28 = 770 bytes, so it was written before New emptied the
  // collection.
  EXPECT_EQ(filetest::ReadAll(Dir / "kept.frm").size(), 742u + 2 * 14);
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_TRUE(Exp().Untitled);
  EXPECT_EQ(Caption(), "Kestrom");
}

// Saving while a run records is allowed: the file gets the points so far, the run goes on.
TEST_F(SaveTest, SaveWhileRecordingKeepsTheRunGoing) {
  Window->Dispatch(201);
  ASSERT_EQ(RunState(), RunStateCode::Recording);
  // Added by hand, so that the size of the file does not depend on how many timer ticks the test
  // happens to get: one point makes 742 + 14 = 756 bytes.
  Exp().Data.Add(TDataPoint(0.1, 10.0));
  Prompts.FileAnswers = {Chose(Dir / "live.frm")};
  Window->Dispatch(103);
  EXPECT_EQ(filetest::ReadAll(Dir / "live.frm").size(), 742u + 14);
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  EXPECT_TRUE(Timer().isActive());
  // Save uses this same status field for its own text, so during a run it must put the run's text
  // back instead of leaving the field empty as it does otherwise.
  EXPECT_EQ(Texts().StatusText(901), "Measuring");
  Window->Dispatch(203);
}

}  // namespace
