// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The calibration dialog on its own, over a copy of the table and the logging fake modules:
// what it shows, Execute in both modes with the typed values, the progress text on the
// screen before a procedure blocks, the refusals, OK with and without saving "kapmod.cal"
// (byte for byte, and a failed write), Cancel, Help, and once with the real message boxes.

#include "calibration/ui/calibration_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "calibration/calibration_file.h"
#include "records/record_bytes.h"
#include "tests/support/fake_modules.h"
#include "tests/ui/dialog_inspection.h"
#include "tests/ui/modal_script.h"
#include "tests/ui/scripted_prompts.h"
#include "ui/qt_prompts.h"

namespace {

namespace fs = std::filesystem;

// Records the text of a label each time it is painted.
class PaintWatch : public QObject {
 public:
  // The filter object must not outlive the label, since it keeps a reference to it. In the
  // progress test it is declared after the dialog and is therefore destroyed first.
  explicit PaintWatch(QLabel& label) : Label(label) { label.installEventFilter(this); }
  std::vector<std::string> Painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // An event filter runs before the label handles the event, so the text taken here is the one
    // about to be drawn. A text that is set and replaced without a paint in between leaves no
    // entry.
    if (event->type() == QEvent::Paint) Painted.push_back(Label.text().toStdString());
    // False passes the event on, so the label still paints itself.
    return false;
  }

 private:
  QLabel& Label;
};

// The voltage module's first call opens every procedure: what the screen shows then.
class WatchedVoltan : public TFakeVoltan {
 public:
  using TFakeVoltan::TFakeVoltan;
  // Both procedures set output A exactly once, as their first module call, so the hook fires once
  // per run and before the fake handles the call. With no hook set this behaves as the plain fake.
  void VoltanSetOutputA(Real6 level) override {
    if (OnStart) OnStart();
    TFakeVoltan::VoltanSetOutputA(level);
  }
  std::function<void()> OnStart;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, so a comparison with the expected bytes fails instead of throwing.
std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test sets up the readings and the table, makes the dialog, then drives it by mouse and
// keys. Table has to be filled before Make(), because the dialog works on its own copy. The fake
// modules may still be changed afterwards, as the progress test does with its hook.
class CalibrationDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("kestrom_calibration_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An aborted run may have left its directory behind, and several tests expect to find it
    // empty.
    fs::remove_all(Dir);
    // The name of a parameterized test contains a slash, as in
    // "IsSaidAndTheDialogStaysOpen/GainZeroAtOk", so more than one level may have to be created.
    fs::create_directories(Dir);
    // With the zero reading of 4, a zeroing finds 2014 - 4 = 2010. With an offset of 10 in the
    // table, 2000 raw units remain, which makes the gain for 10 nF a plain 10000 / 2000 = 5.
    Kapmod.Reading = 2014;
    Kapmod.Zero = 4;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // The prompts are a parameter so that the same dialog can run over scripted answers or over real
  // message boxes. They must outlive the dialog.
  std::unique_ptr<TCalibrationDialog> Make(TPrompts& prompts) {
    return std::make_unique<TCalibrationDialog>(Table, CalibrationModules{Kapmod, Voltan, Ticklib},
                                                prompts, Dir, [this] { ++HelpCalls; });
  }
  std::unique_ptr<TCalibrationDialog> Make() { return Make(Prompts); }

  // Replaces a field's text as a user does.
  static void Type(QLineEdit& edit, const char* text) {
    // Selecting and deleting first makes an empty text work too: no keys follow and the field
    // stays empty. Real key events also respect the field's maximum length, which setText() would
    // not.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
  }

  fs::path Dir;
  // Declared before the three fakes because they are constructed from it, and members are
  // initialized in the order of their declaration.
  std::shared_ptr<FakeWorld> Fakes = std::make_shared<FakeWorld>();
  TFakeKapmod Kapmod{Fakes};
  WatchedVoltan Voltan{Fakes};
  TFakeTicklib Ticklib{Fakes};
  CalibrationTable Table = DefaultCalibrationTable();
  // Takes its answers from MessageAnswers and its user actions from DialogScripts, and keeps what
  // was shown in Messages. As a fixture member it outlives the dialogs the tests hold as locals.
  TScriptedPrompts Prompts;
  int HelpCalls = 0;
};

// The numbers are the control ids used throughout the tests: 108 and 109 are the offset and gain
// fields, 103 the capacitance, 106 the range list, 107 the progress line, 101 and 102 the zero and
// range modes, 104 Execute, 105 Help, 1 OK and 2 Cancel.
TEST_F(CalibrationDialog, OpensOnTheTableInZeroMode) {
  auto dialog = Make();
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Capacitance calibration");
  EXPECT_EQ(dialog->Edit(108).text().toStdString(), "0.00");
  EXPECT_EQ(dialog->Edit(109).text().toStdString(), "1.000000");
  EXPECT_EQ(LabelOf(*dialog, dialog->Edit(108)), "Zero");
  EXPECT_EQ(LabelOf(*dialog, dialog->Edit(109)), "Cal");
  EXPECT_EQ(LabelOf(*dialog, dialog->Edit(103)), "Real capacitance");
  EXPECT_EQ(LabelOf(*dialog, dialog->List(106)), "Range");
  EXPECT_EQ(dialog->Edit(108).maxLength(), 19);
  EXPECT_EQ(dialog->Edit(109).maxLength(), 19);
  EXPECT_EQ(dialog->Edit(103).maxLength(), 20);
  EXPECT_TRUE(dialog->Edit(103).text().isEmpty());
  EXPECT_TRUE(dialog->Label(107).text().isEmpty());
  EXPECT_TRUE(dialog->Radio(101).isChecked());
  EXPECT_FALSE(dialog->Radio(102).isChecked());
  EXPECT_EQ(dialog->CurrentMode(), TCalibrationDialog::Mode::Zero);
  ASSERT_EQ(dialog->List(106).count(), 1);
  EXPECT_EQ(dialog->List(106).currentText().toStdString(), "65 nF");
  // Being the default button is what makes Enter in a field run Execute, which the tests with real
  // message boxes depend on.
  EXPECT_TRUE(dialog->Button(104).isDefault());
  EXPECT_EQ(dialog->Button(104).text().toStdString(), "&Execute");
  EXPECT_EQ(dialog->Button(105).text().toStdString(), "&Help");
  EXPECT_EQ(TabOrder(*dialog), (std::vector<std::string>{"108", "109", "101", "102", "103", "106",
                                                         "104", "105", "2", "1"}));
}

TEST_F(CalibrationDialog, ProgressTextIsPaintedWithTheWaitCursorBeforeTheProcedureStarts) {
  Fakes->Logging = false;
  // The zeroing uses up these 1000 readings: 14 - 4 = 10. The range calibration after it gets the
  // constant 2014 again, so it sees 2014 - 4 - 10 = 2000 raw units.
  Kapmod.Readings.assign(1000, 14);  // the zeroing finds an offset of 10
  auto dialog = Make();
  dialog->show();
  // A window that is not yet exposed gets no paint events, and the watch would record nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  PaintWatch watch(dialog->Label(107));
  struct Seen {
    std::vector<std::string> Painted;
    bool WaitCursor = false;
  };
  // Holds copies taken while a procedure is starting, since the watch's own list goes on growing
  // and is cleared between the two runs.
  std::vector<Seen> seen;
  Voltan.OnStart = [&] {
    // The pointer is null when no override cursor is set, so it is tested before its shape is
    // read.
    const QCursor* cursor = QApplication::overrideCursor();
    seen.push_back({watch.Painted, cursor && cursor->shape() == Qt::WaitCursor});
  };
  QTest::mouseClick(&dialog->Button(104), Qt::LeftButton);  // zeroing
  QTest::mouseClick(&dialog->Radio(102), Qt::LeftButton);
  Type(dialog->Edit(103), "10");
  // Drops the paints of the first run, including those of the emptied line, so that the second run
  // can be held to exactly one paint.
  watch.Painted.clear();
  QTest::mouseClick(&dialog->Button(104), Qt::LeftButton);  // range
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_FALSE(seen[0].Painted.empty());
  // Just the last paint is compared here, because paints of the still empty line, left from
  // showing the window, may come before it.
  EXPECT_EQ(seen[0].Painted.back(), "Zeroing ...");
  EXPECT_TRUE(seen[0].WaitCursor);
  ASSERT_EQ(seen[1].Painted, std::vector<std::string>{"Calibration"});
  EXPECT_TRUE(seen[1].WaitCursor);
  EXPECT_EQ(dialog->Edit(109).text().toStdString(), "5.000000");  // 2000 raw units are 10 nF
  // Afterwards the line is empty again and the cursor is back.
  EXPECT_TRUE(dialog->Label(107).text().isEmpty());
  // Override cursors form a stack, so null means that each one set was also restored, after both
  // runs.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Execute takes the typed fields into the copy first, then runs the procedure of the chosen mode
// and writes both fields anew from the result. The steps build on each other: the gain found by
// the range calibration is the one the later zeroing must leave alone.
TEST_F(CalibrationDialog, ExecuteTakesTheTypedValuesAndRewritesTheFields) {
  auto dialog = Make();
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    Type(c.Edit(108), "10");
    Type(c.Edit(109), "0.5");
    QTest::mouseClick(&c.Radio(102), Qt::LeftButton);
    Type(c.Edit(103), "10");
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    // (2014 - 4 - 10) raw units at 0.5 pF read 1 nF: the gain for 10 nF is 5.
    EXPECT_EQ(c.Edit(108).text().toStdString(), "10.00");
    EXPECT_EQ(c.Edit(109).text().toStdString(), "5.000000");
    QTest::mouseClick(&c.Radio(101), Qt::LeftButton);
    // A text that is no number is passed over without a message, unlike a number outside its
    // range, which is refused with one.
    Type(c.Edit(109), "not a gain");  // kept at 5, rewritten
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    // The zeroing replaces the offset and does not build on the 10 that was there; otherwise
    // 2000.00 would appear.
    EXPECT_EQ(c.Edit(108).text().toStdString(), "2010.00");  // 2014 - 4
    EXPECT_EQ(c.Edit(109).text().toStdString(), "5.000000");
    QTest::mouseClick(&c.Button(2), Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(*dialog), QDialog::Rejected);
  EXPECT_TRUE(Prompts.Messages.empty());
  // Cancel does not undo the dialog's copy, which still holds the new gain. It is the Rejected
  // result that tells the caller not to take the table.
  EXPECT_EQ(dialog->Table().Gains[0].Get(), 5.0);
}

// One refused range calibration: the typed capacitance, the constant reading of the converter, and
// the message expected for them.
struct RefusedCase {
  const char* Name;
  const char* Capacitance;
  std::uint16_t Reading;
  const char* Message;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
  // instead of the bytes of the struct.
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }
};

// Combines the dialog fixture with the parameter, so SetUp() runs first and the test body then
// overrides the reading with that of its case.
class CalibrationRefused : public CalibrationDialog,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CalibrationRefused, ShowsItsMessageAndKeepsTheCopy) {
  Kapmod.Reading = GetParam().Reading;
  // Set before Make() so that the dialog's copy starts with it. The two measuring cases rely on
  // it: 14 - 4 - 10 is 0 and 12 - 4 - 10 is -2, neither of which gives a usable gain.
  Table.ZeroOffsets[0].Set(10);
  auto dialog = Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Prompts.DialogScripts = {[](QDialog& d) {
    // The cast holds because the calibration dialog is what this test hands to RunDialog(); the
    // script interface itself knows just QDialog.
    auto& c = static_cast<TCalibrationDialog&>(d);
    QTest::mouseClick(&c.Radio(102), Qt::LeftButton);
    Type(c.Edit(103), GetParam().Capacitance);
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    EXPECT_TRUE(c.isVisible());
  }};
  Prompts.RunDialog(*dialog);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Capacitance calibration");
  EXPECT_EQ(Prompts.Messages[0].Text, GetParam().Message);
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  // The fixture's table is still as it was given to the dialog, so comparing the records byte for
  // byte shows a change in any entry, not just in the two displayed ones.
  EXPECT_EQ(RecordBytes(dialog->Table()), RecordBytes(Table));
  EXPECT_EQ(dialog->Edit(109).text().toStdString(), "1.000000");
}

// The first four cases are turned down on the text alone, so their reading plays no part. The last
// two have a sound capacitance and fail on what was measured, hence the other message.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationRefused,
    ::testing::Values(RefusedCase{"Empty", "", 2014, "Invalid value of capacitance"},
                      RefusedCase{"Zero", "0", 2014, "Invalid value of capacitance"},
                      RefusedCase{"Negative", "-10", 2014, "Invalid value of capacitance"},
                      RefusedCase{"NotANumber", "ten", 2014, "Invalid value of capacitance"},
                      // The reading is the zero reading plus the offset: t is 0.
                      RefusedCase{"NothingMeasured", "10", 14, InvalidCalibrationText},
                      RefusedCase{"BelowTheOffset", "10", 12, InvalidCalibrationText}),
    [](const auto& info) { return std::string(info.param.Name); });

// A typed number that would make nonsense of every reading is refused by Execute and by OK:
// said, left in its field to be corrected, the dialog open, no procedure run, nothing asked
// or saved.
struct TypedRefusalCase {
  const char* Name;
  const char* Zero;
  const char* Gain;
  int Button;  // 104 Execute, 1 OK
  const char* Message;
  friend void PrintTo(const TypedRefusalCase& c, std::ostream* os) { *os << c.Name; }
};

// The wording is spelled out here as the user sees it, so a change of either limit or of the text
// in the program has to be repeated in these two constants.
const char* const GainOutOfRange =
    "Invalid value of Cal: the gain must be from 0.000001 to 1000000 pF per raw unit.";
const char* const ZeroOutOfRange =
    "Invalid value of Zero: the zero offset must be from -65536 to 65536 raw units.";

class TypedRefusal : public CalibrationDialog,
                     public ::testing::WithParamInterface<TypedRefusalCase> {};

TEST_P(TypedRefusal, IsSaidAndTheDialogStaysOpen) {
  const TypedRefusalCase& c = GetParam();
  auto dialog = Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  // The case is captured by reference, which is sound because the parameter lives as long as the
  // test. Inside the script the name dialog means the dialog itself and hides the pointer outside.
  Prompts.DialogScripts = {[&c](QDialog& d) {
    auto& dialog = static_cast<TCalibrationDialog&>(d);
    Type(dialog.Edit(108), c.Zero);
    Type(dialog.Edit(109), c.Gain);
    QTest::mouseClick(&dialog.Button(c.Button), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // The refused text stays exactly as typed, where a successful Execute would have rewritten it
    // with its fixed decimals, such as "0.00".
    EXPECT_EQ(dialog.Edit(108).text().toStdString(), c.Zero);
    EXPECT_EQ(dialog.Edit(109).text().toStdString(), c.Gain);
  }};
  // The script ends with the dialog still open, and the run then counts as rejected. An OK that
  // had gone through would give Accepted.
  EXPECT_EQ(Prompts.RunDialog(*dialog), QDialog::Rejected);
  // A single message also shows that OK did not go on to ask about saving.
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, c.Message);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Capacitance calibration");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_TRUE(Fakes->Log.empty());
  EXPECT_TRUE(fs::is_empty(Dir));
  EXPECT_EQ(dialog->Table().Gains[0].Get(), 1.0);
}

// The huge values 1.7e38 and 1e38 still fit the six-byte real, so it is the range of sound values
// that refuses them and not the storage format.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedRefusal,
    ::testing::Values(TypedRefusalCase{"GainZeroAtOk", "0", "0", 1, GainOutOfRange},
                      TypedRefusalCase{"GainNegativeAtExecute", "0", "-1", 104, GainOutOfRange},
                      TypedRefusalCase{"GainHugeAtOk", "0", "1.7e38", 1, GainOutOfRange},
                      TypedRefusalCase{"ZeroBeyondTheScaleAtOk", "1e38", "1", 1, ZeroOutOfRange},
                      TypedRefusalCase{"ZeroBeyondTheScaleAtExecute", "-70000", "1", 104,
                                       ZeroOutOfRange}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CalibrationDialog, AZeroingBeyondTheRawScaleIsRefused) {
  // The offset would be 2014 - (-70000) = 72014, beyond the limit of 65536 raw units.
  Kapmod.Zero = -70000;  // a driver whose zero reading lies outside its own scale
  Table.ZeroOffsets[0].Set(12.5);
  auto dialog = Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    // The field shows the kept offset, so what the user sees and what the copy holds still agree
    // after the refusal.
    EXPECT_EQ(c.Edit(108).text().toStdString(), "12.50");
  }};
  Prompts.RunDialog(*dialog);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, InvalidZeroingText);
  EXPECT_EQ(dialog->Table().ZeroOffsets[0].Get(), 12.5);
}

// A converter that has gone away reads 0: the zeroing measures nothing and says why.
TEST_F(CalibrationDialog, AZeroingOfAConverterThatDoesNotAnswerIsRefused) {
  // All 1000 readings count as unanswered. Were they averaged, the offset would be 0 - 4 = -4,
  // which lies within the permitted range and would be accepted, so the range check alone cannot
  // catch this.
  Kapmod.Reading = 0;
  Table.ZeroOffsets[0].Set(12.5);
  auto dialog = Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    EXPECT_EQ(c.Edit(108).text().toStdString(), "12.50");
  }};
  Prompts.RunDialog(*dialog);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  // A different text from that of an offset out of range, so the user learns that the converter is
  // silent.
  EXPECT_EQ(Prompts.Messages[0].Text, ConverterNoAnswerText);
  EXPECT_EQ(Prompts.Messages[0].Caption, "Capacitance calibration");
  EXPECT_EQ(dialog->Table().ZeroOffsets[0].Get(), 12.5);
}

TEST_F(CalibrationDialog, OkAnsweredNoUsesTheValuesWithoutWritingTheFile) {
  auto dialog = Make();
  Prompts.MessageAnswers = {MessageAnswer::No};
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    // OK takes the typed values by itself; no Execute is needed before it.
    Type(c.Edit(108), "14.6");
    Type(c.Edit(109), "0.92");
    QTest::mouseClick(&c.Button(1), Qt::LeftButton);
  }};
  ASSERT_EQ(Prompts.RunDialog(*dialog), QDialog::Accepted);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Save the calibration file KAPMOD.CAL?");
  EXPECT_EQ(Prompts.Messages[0].Caption, "Capacitance calibration");
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Question);
  EXPECT_EQ(Prompts.Messages[0].Buttons, MessageButtons::YesNo);
  // Neither 14.6 nor 0.92 is exact in a six-byte real, so the stored form is compared with the
  // stored form of the same number, not with a double.
  EXPECT_EQ(dialog->Table().ZeroOffsets[0], WriteReal6(14.6));
  EXPECT_EQ(dialog->Table().Gains[0], WriteReal6(0.92));
  // Empty means that no write was tried, which is different from a write that was tried and
  // failed.
  EXPECT_FALSE(dialog->Written());
  EXPECT_TRUE(fs::is_empty(Dir));
}

TEST_F(CalibrationDialog, OkAnsweredYesWritesThe192BytesOfTheTable) {
  auto dialog = Make();
  Prompts.MessageAnswers = {MessageAnswer::Yes};
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    Type(c.Edit(108), "28.25");
    Type(c.Edit(109), "5");
    QTest::mouseClick(&c.Button(1), Qt::LeftButton);
  }};
  ASSERT_EQ(Prompts.RunDialog(*dialog), QDialog::Accepted);
  // Checks that there is a result before asking it for success, since a missing one cannot be
  // dereferenced.
  ASSERT_TRUE(dialog->Written() && dialog->Written()->Ok());
  // Four arrays of eight 6-byte reals: offsets 0, gains 1.0 (81 00 00 00 00 00), and entry 0
  // of the zero offsets 28.25 (85 00 00 00 00 62) and of the gains 5.0 (83 00 00 00 00 20).
  std::vector<std::uint8_t> expected(48, 0);
  const std::array<std::uint8_t, 6> one = {0x81, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) expected.insert(expected.end(), one.begin(), one.end());
  // 28.25 is 1.765625 x 2^4: the exponent byte is 0x81 + 4 = 0x85, and the fraction 0.765625 x 128
  // = 98 = 0x62 goes into the last byte. In the same way 5.0 is 1.25 x 2^2, giving 0x83 and 0x20.
  expected.insert(expected.end(), {0x85, 0, 0, 0, 0, 0x62});
  // The seven unused offsets of six bytes each.
  expected.insert(expected.end(), 42, 0);
  expected.insert(expected.end(), {0x83, 0, 0, 0, 0, 0x20});
  // Starts at 1 because entry 0 of the gains has just been written as 5.0.
  for (int i = 1; i < 8; ++i) expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(FileBytes(Dir / "kapmod.cal"), expected);
  // Reading the file back must give the same record, so the writer and the reader agree on the
  // layout as well.
  EXPECT_EQ(RecordBytes(ReadCalibration(Dir).Table), RecordBytes(dialog->Table()));
}

TEST_F(CalibrationDialog, FailedWriteIsReportedAndTheNewValuesAreStillUsed) {
  // Opening a directory as a file for writing fails whatever rights the test runs with, which a
  // write-protected file would not ensure.
  fs::create_directory(Dir / "kapmod.cal");  // a directory in the file's place
  auto dialog = Make();
  // Yes answers the save question, Ok the report of the failure that follows it.
  Prompts.MessageAnswers = {MessageAnswer::Yes, MessageAnswer::Ok};
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    Type(c.Edit(109), "0.92");
    QTest::mouseClick(&c.Button(1), Qt::LeftButton);
  }};
  ASSERT_EQ(Prompts.RunDialog(*dialog), QDialog::Accepted);
  ASSERT_EQ(Prompts.Messages.size(), 2u);
  const std::string text = Prompts.Messages[1].Text;
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(text.rfind("Cannot write \"kapmod.cal\": ", 0), 0u) << text;
  EXPECT_NE(text.find(dialog->Written()->Reason), std::string::npos);
  // Needed beside the search above, because an empty reason would be found in every text.
  EXPECT_FALSE(dialog->Written()->Reason.empty());
  EXPECT_NE(text.find("The new calibration is used until the program ends."), std::string::npos);
  EXPECT_EQ(Prompts.Messages[1].Caption, "Capacitance calibration");
  EXPECT_EQ(dialog->Table().Gains[0], WriteReal6(0.92));
  EXPECT_TRUE(fs::is_directory(Dir / "kapmod.cal"));
  // The failed write left neither a partial file nor a changed directory behind.
  EXPECT_TRUE(fs::is_empty(Dir / "kapmod.cal"));
}

// The second zeroing starts from the offset the first one left in the field, 2010.00, and must go
// through just as well. Cancel then closes without asking whether to save.
TEST_F(CalibrationDialog, CancelAfterProceduresIsRejected) {
  auto dialog = Make();
  Prompts.DialogScripts = {[](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    QTest::mouseClick(&c.Button(104), Qt::LeftButton);
    QTest::mouseClick(&c.Button(2), Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(*dialog), QDialog::Rejected);
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_TRUE(fs::is_empty(Dir));
}

TEST_F(CalibrationDialog, HelpCallsItsCallbackAndLeavesTheDialogOpen) {
  auto dialog = Make();
  Prompts.DialogScripts = {[this](QDialog& d) {
    auto& c = static_cast<TCalibrationDialog&>(d);
    QTest::mouseClick(&c.Button(105), Qt::LeftButton);
    // Checked inside the script, so the callback must have run by the time the click returns.
    EXPECT_EQ(HelpCalls, 1);
    EXPECT_TRUE(c.isVisible());
  }};
  EXPECT_EQ(Prompts.RunDialog(*dialog), QDialog::Rejected);
  EXPECT_TRUE(Fakes->Log.empty());  // no module was touched
}

// The real message boxes, answered by keys: the refusal of an empty capacitance with Enter,
// then OK and the save question with Y.
TEST_F(CalibrationDialog, RealMessageBoxesAnsweredByKeys) {
  // Declared before the dialog, which uses it until it is destroyed.
  TQtPrompts prompts;
  auto dialog = Make(prompts);
  std::vector<std::string> texts;
  // A modal box holds up the call that opened it until it is closed, so its answer cannot follow
  // in the same step. Each step therefore handles one window and names the type it expects.
  TModalScript script;
  script
      .Then<TCalibrationDialog>([](TCalibrationDialog& c) {
        QTest::mouseClick(&c.Radio(102), Qt::LeftButton);
        QTest::mouseClick(&c.Edit(103), Qt::LeftButton);
        QTest::keyClick(&c.Edit(103), Qt::Key_Return);  // Enter is Execute
      })
      .Then<QMessageBox>([&texts](QMessageBox& box) {
        texts.push_back(box.text().toStdString());
        QTest::keyClick(&box, Qt::Key_Return);
      })
      .Then<TCalibrationDialog>(
          [](TCalibrationDialog& c) { QTest::mouseClick(&c.Button(1), Qt::LeftButton); })
      .Then<QMessageBox>([&texts](QMessageBox& box) {
        texts.push_back(box.text().toStdString());
        // Y without a modifier chooses Yes by its letter.
        QTest::keyClick(&box, Qt::Key_Y);
      });
  // Must come before exec(), which does not return until the dialog is closed.
  script.Start();
  EXPECT_EQ(dialog->exec(), QDialog::Accepted);
  // Shows that the steps all ran; a dialog that closed too early would leave some of them over.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(texts, (std::vector<std::string>{"Invalid value of capacitance",
                                             "Save the calibration file KAPMOD.CAL?"}));
  EXPECT_EQ(FileBytes(Dir / "kapmod.cal").size(), 192u);
}

// The refusals of typed values and of a zeroing with the real message boxes, answered by
// Return: OK over a gain of 0, Execute (Enter in a field) over a zero offset beyond the raw
// scale, then a zeroing whose zero reading lies outside the scale; Cancel at last.
TEST_F(CalibrationDialog, RealMessageBoxesSayWhatWasRefused) {
  // Stays in force for the whole test, but the first two refusals concern typed values and come
  // before a procedure runs. It takes effect in the third, where 2014 + 70000 = 72014 is out of
  // range.
  Kapmod.Zero = -70000;
  TQtPrompts prompts;
  auto dialog = Make(prompts);
  std::vector<std::string> texts;
  const auto answer = [&texts](QMessageBox& box) {
    texts.push_back(box.text().toStdString());
    QTest::keyClick(&box, Qt::Key_Return);
  };
  TModalScript script;
  script
      .Then<TCalibrationDialog>([](TCalibrationDialog& c) {
        Type(c.Edit(109), "0");
        QTest::mouseClick(&c.Button(1), Qt::LeftButton);
      })
      .Then<QMessageBox>(answer)
      .Then<TCalibrationDialog>([](TCalibrationDialog& c) {
        // The refused 0 is still in the field for the user to correct.
        EXPECT_EQ(c.Edit(109).text().toStdString(), "0");
        // The gain is put right first, so that the next message is about the offset alone.
        Type(c.Edit(109), "1");
        Type(c.Edit(108), "99999");
        QTest::keyClick(&c.Edit(108), Qt::Key_Return);  // Enter is Execute
      })
      .Then<QMessageBox>(answer)
      .Then<TCalibrationDialog>([](TCalibrationDialog& c) {
        // Both fields are now sound, so Execute gets as far as the zeroing itself.
        Type(c.Edit(108), "0");
        QTest::keyClick(&c.Edit(108), Qt::Key_Return);
      })
      .Then<QMessageBox>(answer)
      .Then<TCalibrationDialog>(
          [](TCalibrationDialog& c) { QTest::mouseClick(&c.Button(2), Qt::LeftButton); });
  script.Start();
  EXPECT_EQ(dialog->exec(), QDialog::Rejected);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(texts, (std::vector<std::string>{GainOutOfRange, ZeroOutOfRange, InvalidZeroingText}));
  EXPECT_TRUE(fs::is_empty(Dir));
}

}  // namespace
