// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The Methods menu through its commands: the two dialogs, Insert method and Delete method
// with the menu's labels, numbers and check mark, invalid numbers, and Config write with
// the settings file it leaves for the next start.

#include <QLabel>
#include <algorithm>

#include "file_test_window.h"
#include "files/method_slots.h"
#include "files/settings_file.h"
#include "files/ui/method_delete_dialog.h"
#include "files/ui/method_insert_dialog.h"
#include "records/record_bytes.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filewindow;

// Takes the texts in the order findChildren returns the labels, so a comparison with the result
// covers number, wording and order at once. An extra label in the dialog fails it too.
std::vector<std::string> LabelsOf(QDialog& d) {
  std::vector<std::string> labels;
  for (const QLabel* l : d.findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
  return labels;
}

// One row for each dialog of the menu. Labels has to list every label of the dialog, in order,
// because the test compares the whole list.
struct MethodDialogCase {
  const char* Name;
  int Command;
  int MethodsBefore;  // methods in the settings file
  const char* Title;
  std::vector<std::string> Labels;
  friend void PrintTo(const MethodDialogCase& c, std::ostream* os) { *os << c.Name; }
};

// A settings file with `methods` methods: "Standard" (numbered 0) and then "M1", "M2"...
ConfigRecord ConfigWithMethods(int methods) {
  // The default record already holds one method, so the loop starts at 1 and runs methods - 1
  // times. Each insertion goes into slot 0 and moves the older methods up: for 3 the slots hold
  // "M2", "M1", "Standard". The damping equals the number in the name, which lets a test tell
  // which stored method was loaded; "Standard" has 20, which 1 to 9 cannot be mistaken for.
  ConfigRecord config = DefaultConfigRecord();
  MethodRecord method = DefaultMethodRecord();
  for (int i = 1; i < methods; ++i) {
    method.Damping.Set(static_cast<std::int16_t>(i));
    InsertMethodSlot(config, method, "M" + std::to_string(i));
  }
  return config;
}

// Runs the same checks on both dialogs, which share the object names of their controls: "101" for
// the field, "1" for OK and "2" for Cancel.
class MethodDialogTest : public FileWindowTest,
                         public ::testing::WithParamInterface<MethodDialogCase> {};

TEST_P(MethodDialogTest, ShowsItsTemplate) {
  // The settings have to be on disk before MakeWindow, since the window reads them as it starts.
  WriteSettings(ConfigWithMethods(GetParam().MethodsBefore));
  MakeWindow();
  // Set by the script as its last check. It stays false if no dialog opened, or if the ASSERT in
  // the script failed, which leaves only the lambda and not the test.
  bool checked = false;
  Prompts.DialogScripts = {[&](QDialog& d) {
    EXPECT_EQ(LabelsOf(d), GetParam().Labels);
    auto* edit = d.findChild<QLineEdit*>("101");
    auto* ok = d.findChild<QPushButton*>("1");
    auto* cancel = d.findChild<QPushButton*>("2");
    ASSERT_TRUE(edit && ok && cancel);
    EXPECT_EQ(edit->text().toStdString(), "");
    EXPECT_EQ(edit->maxLength(), 20);
    EXPECT_EQ(ok->text().toStdString(), "&OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text().toStdString(), "&Cancel");
    EXPECT_FALSE(cancel->isDefault());
    // Typing more than the field takes keeps the first 20 characters.
    QTest::keyClicks(edit, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(edit->text().toStdString(), "abcdefghijklmnopqrst");
    checked = true;
    QTest::mouseClick(cancel, Qt::LeftButton);
  }};
  // Taken before the command so that the menu after Cancel can be compared with it.
  const std::vector<MenuMethodItem> before = MethodItems(*Window);
  Window->Dispatch(GetParam().Command);
  EXPECT_TRUE(checked);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{GetParam().Title});
  // Cancel changes nothing.
  EXPECT_EQ(MethodItems(*Window), before);
  // MethodCount is the highest slot in use, not the number of methods: one method gives 0, two
  // give 1.
  EXPECT_EQ(Config().MethodCount, GetParam().MethodsBefore - 1);
}

// Delete needs two methods before it, because with a single one the command opens no dialog.
INSTANTIATE_TEST_SUITE_P(Dialogs, MethodDialogTest,
                         ::testing::Values(MethodDialogCase{.Name = "Insert",
                                                            .Command = 501,
                                                            .MethodsBefore = 1,
                                                            .Title = "Insert method",
                                                            .Labels = {"Name of the method:"}},
                                           MethodDialogCase{
                                               .Name = "Delete",
                                               .Command = 502,
                                               .MethodsBefore = 2,
                                               .Title = "Delete method",
                                               .Labels = {"Number of the", "method deleted"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The new method takes slot 0 and becomes the current one, while "Standard" moves to slot 1. Menu
// command and number both come from the slot: the command is 519 - slot and the number is
// MethodCount - slot. So "A" is 519 with number 1, and "Standard" is 518 with number 0.
TEST_F(FileWindowTest, InsertingAOnAFirstStart) {
  MakeWindow();
  EXPECT_EQ(MethodItems(*Window), (std::vector<MenuMethodItem>{{519, "&0 - Standard", true}}));
  // The current parameters, changed since start-up, become the new method.
  Exp().Method.TimeMaxText().Set("30 min");
  // Scripts are queued before the command, since the dialog is answered while Dispatch is still
  // running.
  Prompts.DialogScripts = {Type("A")};
  Window->Dispatch(501);
  const ConfigRecord& c = Config();
  EXPECT_EQ(c.MethodCount, 1);
  EXPECT_EQ(c.MethodIndex, 0);
  EXPECT_EQ(c.MethodNames[0].Get(), "A");
  EXPECT_EQ(c.MethodNames[1].Get(), "Standard");
  // The working change went into the new method alone; "Standard" still has its stored 100 s.
  EXPECT_EQ(c.StoredMethods[0].TimeMaxText().Get(), "30 min");
  EXPECT_EQ(c.StoredMethods[1].TimeMaxText().Get(), "100 s");
  EXPECT_EQ(MethodItems(*Window),
            (std::vector<MenuMethodItem>{{518, "&0 - Standard", false}, {519, "&1 - A", true}}));
  EXPECT_EQ(Exp().Method.TimeMaxText().Get(), "30 min");
  // The axis follows the text of the method, in seconds: 30 min is 30 * 60 = 1800.
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, 1800.0);
}

// An empty name confirmed with OK must not be taken for Cancel: the method is inserted, and its
// menu item shows just the number and the separator.
TEST_F(FileWindowTest, AnEmptyNameIsAccepted) {
  MakeWindow();
  Prompts.DialogScripts = {Type("")};
  Window->Dispatch(501);
  EXPECT_EQ(MethodItems(*Window),
            (std::vector<MenuMethodItem>{{518, "&0 - Standard", false}, {519, "&1 - ", true}}));
}

// The number typed is the one in the menu, not the slot. With "A" in slot 0 and "Standard" in slot
// 1, number 0 means slot 1 - 0 = 1, so "Standard" goes. "A" stays in slot 0, keeps command 519 and
// is renumbered from 1 to 0.
TEST_F(FileWindowTest, DeletingNumberZeroAfterInsertingA) {
  MakeWindow();
  Prompts.DialogScripts = {Type("A"), Type("0")};
  Window->Dispatch(501);
  Window->Dispatch(502);
  EXPECT_EQ(Prompts.DialogTitles, (std::vector<std::string>{"Insert method", "Delete method"}));
  EXPECT_EQ(Config().MethodCount, 0);
  EXPECT_EQ(Config().MethodNames[0].Get(), "A");
  EXPECT_EQ(MethodItems(*Window), (std::vector<MenuMethodItem>{{519, "&0 - A", true}}));
  EXPECT_FALSE(Menu().Contains(518));
}

// Menu is the complete list expected after the deletion. Damping tells which stored method was
// loaded, independently of the menu texts.
struct DeleteCase {
  const char* Name;
  const char* Typed;
  std::vector<MenuMethodItem> Menu;
  int Damping;  // of the method that is current afterwards
  friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.Name; }
};

// Three methods leave a neighbour on each side of the checked one, so a deletion below it, above
// it and of itself can be told apart.
class DeleteWithThreeMethods : public FileWindowTest,
                               public ::testing::WithParamInterface<DeleteCase> {};

// Numbers 0 "Standard", 1 "M1" (damping 1, checked), 2 "M2" (damping 2).
TEST_P(DeleteWithThreeMethods, TheCheckMarkFollowsTheSlot) {
  ConfigRecord config = ConfigWithMethods(3);
  // This is a slot, not a menu number. Both happen to be 1 for the middle one of three methods.
  config.MethodIndex = 1;
  WriteSettings(config);
  MakeWindow();
  ASSERT_EQ(MethodItems(*Window),
            (std::vector<MenuMethodItem>{
                {517, "&0 - Standard", false}, {518, "&1 - M1", true}, {519, "&2 - M2", false}}));
  // 77 belongs to no stored method, so if it is still there after the deletion, the current method
  // was not reloaded.
  Exp().Method.Damping.Set(77);  // a working change the stored copy does not have
  Prompts.DialogScripts = {Type(GetParam().Typed)};
  Window->Dispatch(502);
  EXPECT_EQ(MethodItems(*Window), GetParam().Menu);
  EXPECT_EQ(Exp().Method.Damping.Get(), GetParam().Damping);
}

// The slots start as 0 "M2", 1 "M1", 2 "Standard", and the slot deleted is 2 - number. "0" removes
// slot 2 and "M1" stays in slot 1. "2" removes slot 0, everything moves down and slot 1 now holds
// "Standard". "1" removes slot 1 itself, and "Standard" moves into it. The check mark is on
// command 518, slot 1, each time. A leading space and a $ prefix for hexadecimal are accepted.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DeleteWithThreeMethods,
    ::testing::Values(
        // The checked method stays checked, now numbered 0, reloaded from its stored copy.
        DeleteCase{"Zero", "0", {{518, "&0 - M1", true}, {519, "&1 - M2", false}}, 1},
        // The checked slot now holds the next older method, numbered 0.
        DeleteCase{"Two", "2", {{518, "&0 - Standard", true}, {519, "&1 - M1", false}}, 20},
        DeleteCase{
            "TheCheckedOne", " 1", {{518, "&0 - Standard", true}, {519, "&1 - M2", false}}, 20},
        DeleteCase{
            "Hexadecimal", "$2", {{518, "&0 - Standard", true}, {519, "&1 - M1", false}}, 20}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TypedCase {
  const char* Name;
  const char* Typed;
  friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.Name; }
};

// Covers text that is no number as well as numbers that match no method. Both are ignored without
// a message.
class InvalidDeleteNumber : public FileWindowTest,
                            public ::testing::WithParamInterface<TypedCase> {};

TEST_P(InvalidDeleteNumber, ChangesNothing) {
  ConfigRecord config = ConfigWithMethods(3);
  config.MethodIndex = 1;
  WriteSettings(config);
  MakeWindow();
  Exp().Method.Damping.Set(77);
  // The bytes of the whole record are compared, so a change in any slot, name, count or option
  // would show.
  const auto before = RecordBytes(Config());
  const std::vector<MenuMethodItem> menu = MethodItems(*Window);
  Prompts.DialogScripts = {Type(GetParam().Typed)};
  Window->Dispatch(502);
  EXPECT_EQ(RecordBytes(Config()), before);
  EXPECT_EQ(MethodItems(*Window), menu);
  // The working change survives, which shows that a refused number does not reload the current
  // method either.
  EXPECT_EQ(Exp().Method.Damping.Get(), 77);
  EXPECT_TRUE(Prompts.Messages.empty());
}

// With three methods the valid numbers are 0 to 2, so "3" is the first one too high. A space after
// the number is refused, although one before it is accepted. The last text does not fit 32 bits
// and must not wrap round to a valid number.
INSTANTIATE_TEST_SUITE_P(Texts, InvalidDeleteNumber,
                         ::testing::Values(TypedCase{"AboveTheHighest", "3"},
                                           TypedCase{"TrailingSpace", "1 "},
                                           TypedCase{"Negative", "-1"}, TypedCase{"Empty", ""},
                                           TypedCase{"Word", "one"}, TypedCase{"Decimal", "1.0"},
                                           TypedCase{"DollarAlone", "$"},
                                           TypedCase{"BeyondInt32", "99999999999"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two methods are needed for the dialog to open at all; with one, the test would pass without
// reaching Cancel.
TEST_F(FileWindowTest, DeleteCancelledChangesNothing) {
  WriteSettings(ConfigWithMethods(2));
  MakeWindow();
  const auto before = RecordBytes(Config());
  Prompts.DialogScripts = {PressCancel()};
  Window->Dispatch(502);
  EXPECT_EQ(RecordBytes(Config()), before);
  EXPECT_EQ(MethodItems(*Window).size(), 2u);
}

// Methods is the number of methods in the settings file, so MethodCount is one less.
struct NoDialogCase {
  const char* Name;
  int Methods;
  int Command;
  friend void PrintTo(const NoDialogCase& c, std::ostream* os) { *os << c.Name; }
};

class NothingHappens : public FileWindowTest, public ::testing::WithParamInterface<NoDialogCase> {};

// Ten methods are the most and one the least: no dialog opens (an unexpected one fails).
TEST_P(NothingHappens, WithoutADialog) {
  WriteSettings(ConfigWithMethods(GetParam().Methods));
  MakeWindow();
  const auto before = RecordBytes(Config());
  const std::vector<MenuMethodItem> menu = MethodItems(*Window);
  Window->Dispatch(GetParam().Command);
  EXPECT_TRUE(Prompts.DialogTitles.empty());
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(RecordBytes(Config()), before);
  EXPECT_EQ(MethodItems(*Window), menu);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, NothingHappens,
    ::testing::Values(NoDialogCase{.Name = "InsertWithTen", .Methods = 10, .Command = 501},
                      NoDialogCase{.Name = "DeleteWithOne", .Methods = 1, .Command = 502}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each insertion pushes "Standard" one slot up, until it is in slot 9 with command 519 - 9 = 510.
// "M5" is followed by four more and ends in slot 4, hence command 515 and number 9 - 4 = 5.
TEST_F(FileWindowTest, InsertingUpToTenMethodsBuildsTheMenuFromTheTop) {
  MakeWindow();
  for (int i = 1; i <= 9; ++i) Prompts.DialogScripts.push_back(Type("M" + std::to_string(i)));
  for (int i = 1; i <= 9; ++i) Window->Dispatch(501);
  const std::vector<MenuMethodItem> items = MethodItems(*Window);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items.front(), (MenuMethodItem{510, "&0 - Standard", false}));
  EXPECT_EQ(items[5], (MenuMethodItem{515, "&5 - M5", false}));
  EXPECT_EQ(items.back(), (MenuMethodItem{519, "&9 - M9", true}));
}

// ---- The settings file at start-up and Config write

TEST_F(FileWindowTest, ASettingsFileWithItsMethodOutOfRangeIsNotUsed) {
  // MethodCount is 2 here, so index 3 names a slot that exists among the ten but holds no method.
  // The whole file is refused and the window starts with the default settings. The answer is
  // queued before MakeWindow because the message comes during start-up.
  ConfigRecord config = ConfigWithMethods(3);
  config.MethodIndex = 3;  // only 0..2 are in use
  WriteSettings(config);
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeWindow();
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_NE(Prompts.Messages[0].Text.find("was not used: its current method is out of range"),
            std::string::npos)
      << Prompts.Messages[0].Text;
  EXPECT_EQ(MethodItems(*Window), (std::vector<MenuMethodItem>{{519, "&0 - Standard", true}}));
  // Config write replaces it with a sound file.
  Window->Dispatch(107);
  EXPECT_EQ(ReadSettings(Dir).Result, SettingsReadResult::Outcome::Loaded);
}

// Checks the layout byte by byte. Ten methods of 732 bytes end at 7320, ten names of 21 bytes end
// at 7530, then come one byte each for count and index, and the options start at 7532.
TEST_F(FileWindowTest, ConfigWriteStoresTheCurrentParametersIn7781Bytes) {
  WriteSettings(ConfigWithMethods(2));
  MakeWindow();
  Experiment& s = Exp();
  s.Method.Damping.Set(55);
  s.Options.Electrodes = 3;
  s.Options.LastDirectory.Set("/data/runs");
  Window->Dispatch(107);
  EXPECT_TRUE(Prompts.Messages.empty());
  const filetest::Bytes file = filetest::ReadAll(Dir / "tavrine.ini");
  // An ASSERT, since the comparisons below index into the file and would read past the end of a
  // shorter one.
  ASSERT_EQ(file.size(), 7781u);
  // The checked slot (0, "M1") holds the current method; the other slot is as it was.
  const filetest::Bytes method = filetest::ImageOf(s.Method);
  EXPECT_TRUE(std::equal(method.begin(), method.end(), file.begin()));
  // Damping is at offset 724 within a method, so slot 1 has it at 732 + 724 = 1456.
  EXPECT_EQ(file[724], 55);
  EXPECT_EQ(file[732 + 724], 20);  // slot 1, "Standard", keeps the default damping
  // Read as a C string, so this also needs a zero byte after the text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[7320])), "M1");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[7341])), "Standard");
  EXPECT_EQ(file[7530], 1);  // MethodCount
  EXPECT_EQ(file[7531], 0);  // MethodIndex
  EXPECT_EQ(file[7532], 3);  // StoredOptions: Electrodes
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[7532 + 99])), "/data/runs");
}

// Choosing a method replaces the working parameters with its stored copy. The 2 nF come back only
// because command 107 had put them into slot 0 before the switch.
TEST_F(FileWindowTest, ConfigWriteKeepsParametersAcrossAChoiceAndBack) {
  WriteSettings(ConfigWithMethods(2));
  MakeWindow();
  Exp().Method.CapMaxText().Set("2 nF");
  Window->Dispatch(107);
  Window->Dispatch(518);  // "Standard"
  EXPECT_EQ(Exp().Method.CapMaxText().Get(), "5 nF");
  Window->Dispatch(519);  // "M1" again, with the parameters Config write stored
  EXPECT_EQ(Exp().Method.CapMaxText().Get(), "2 nF");
  // The axis is rebuilt with the choice: 2 nF is 2000 pF.
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, 2000.0);
}

TEST_F(FileWindowTest, MethodsLastAcrossARestartAfterConfigWrite) {
  MakeWindow();
  Prompts.DialogScripts = {Type("Membrane B")};
  Window->Dispatch(501);
  Window->Dispatch(107);
  MakeWindow();  // the next start, in the same directory
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(MethodItems(*Window), (std::vector<MenuMethodItem>{{518, "&0 - Standard", false},
                                                               {519, "&1 - Membrane B", true}}));
}

// The directory last used in a dialog and the directory of the settings file are separate. Save as
// into another directory changes the first, which is stored as an option, and must not move the
// second.
TEST_F(FileWindowTest, ConfigWriteGoesToTheStartDirectoryWhateverTheDialogsUsed) {
  MakeWindow();
  const fs::path other = Dir / "elsewhere";
  // The last check expects the whole path back from a text field of limited length, so a longer
  // path is skipped rather than reported as a failure.
  if (other.string().size() > 67) GTEST_SKIP() << "the temporary directory is too long";
  fs::create_directory(other);
  Prompts.FileAnswers = {Chose(other / "run.frm")};
  Window->Dispatch(104);
  Window->Dispatch(107);
  EXPECT_TRUE(fs::exists(Dir / "tavrine.ini"));
  EXPECT_FALSE(fs::exists(other / "tavrine.ini"));
  // The directory of the dialog is stored with the options.
  EXPECT_EQ(ReadSettings(Dir).Options.LastDirectory.Get(), other.string());
}

TEST_F(FileWindowTest, AConfigWriteThatFailsIsReportedAndTheOldFileStays) {
  // The window is made before the directory takes the file's name, so start-up does not meet it
  // and the single message expected comes from the write.
  MakeWindow();
  // A directory where the file should be: the write fails for root too.
  fs::create_directory(Dir / "tavrine.ini");
  // Keeps the directory from being empty, so it cannot be removed or replaced as an empty one
  // could. The last check looks for this entry to show that nothing was lost.
  fs::create_directory(Dir / "tavrine.ini" / "kept");
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Window->Dispatch(107);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Kestrom");
  EXPECT_EQ(Prompts.Messages[0].Text, "Cannot write \"tavrine.ini\": Is a directory.");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_TRUE(fs::is_directory(Dir / "tavrine.ini" / "kept"));
}

}  // namespace
