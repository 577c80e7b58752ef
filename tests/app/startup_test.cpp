// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Construction and window setup: the state after a first start, the start-up files read
// from the start directory, and files that exist but cannot be used.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>

#include "acquisition/ui/period_dialog.h"
#include "app/main_menu.h"
#include "app/run_commands.h"
#include "calibration/calibration_file.h"
#include "files/settings_file.h"
#include "records/record_bytes.h"
#include "resources/command_ids.h"
#include "ui/qt_prompts.h"
#include "window_fixture.h"

namespace {

// No file is written before Make(), so each value checked here is a built-in default. The empty
// message list also pins down that absent files are passed over in silence, unlike the unusable
// ones in UnusableFileTest.
TEST_F(WindowTest, FirstStartWithoutFiles) {
  Make();
  const Experiment& s = Exp();
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(Access::StartDirectory(*Window), Dir);
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_FALSE(s.DataModified);
  EXPECT_TRUE(s.Untitled);
  EXPECT_EQ(Access::FileDialogs(*Window).ExperimentFilterIndex, 1);
  EXPECT_EQ(Access::FileDialogs(*Window).SaveAsFilterIndex, 1);
  EXPECT_TRUE(s.Data.Empty());
  EXPECT_EQ(s.Data.Limit(), 16100);
  // A count of 0 still leaves slot 0 in use: it carries the name "Standard", and the tests below
  // change StoredMethods[0] to reach the method the window starts with.
  EXPECT_EQ(Config().MethodCount, 0);
  EXPECT_EQ(Config().MethodNames[0].Get(), "Standard");
  // Comparing whole records as bytes catches a difference in any field, including those not named
  // in this test.
  EXPECT_EQ(RecordBytes(s.Method), RecordBytes(DefaultMethodRecord()));
  EXPECT_EQ(RecordBytes(s.Options), RecordBytes(DefaultOptionsRecord()));
  EXPECT_EQ(RecordBytes(s.Calibration), RecordBytes(DefaultCalibrationTable()));
  EXPECT_DOUBLE_EQ(s.TimeAxis.Low, 0.0);
  EXPECT_DOUBLE_EQ(s.TimeAxis.High, 100.0);
  EXPECT_DOUBLE_EQ(s.CapacitanceAxis.Low, 0.0);
  EXPECT_DOUBLE_EQ(s.CapacitanceAxis.High, 5000.0);
  EXPECT_EQ(Graph().DataPen(), (LinePen{PenStyle::Solid, 0x000000FFu}));  // solid red
  EXPECT_FALSE(Graph().View().Picking.PickCrossShown);
  EXPECT_FALSE(Graph().View().Picking.SecondCrossShown);
  EXPECT_EQ(Graph().View().Picking.PickCross, (CanvasPoint{-1, -1}));
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom");
}

// Both files have to be in place before Make(), because the window reads them while it is
// constructed. The values differ from the defaults, so a file that was ignored would show.
TEST_F(WindowTest, ReadsTheFilesOfTheStartDirectory) {
  ConfigRecord config = DefaultConfigRecord();
  config.StoredOptions.LineColor.Set(0x00112233);
  config.StoredMethods[0].CapMaxText().Set("2 nF");
  WriteSettings(config);
  CalibrationTable table = DefaultCalibrationTable();
  // 1.25 is 1 + 1/4, exact in binary, so it comes back from the stored format without a rounding
  // error.
  table.Gains[0] = WriteReal6(1.25);
  const auto bytes = RecordBytes(table);
  {
    // The inner block destroys the stream and so flushes the bytes to disk before Make() reads
    // them. Binary mode keeps them untranslated.
    std::ofstream out(Dir / CalibrationFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  Make();
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(Exp().Options.LineColor.Get(), 0x00112233u);
  EXPECT_EQ(Graph().DataPen().Colour, 0x00112233u);
  // The stored text "2 nF" is converted to the axis unit, pF: 2 x 1000 = 2000, in place of the
  // default 5000.
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, 2000.0);
  EXPECT_DOUBLE_EQ(Exp().Calibration.Gains[0].Get(), 1.25);
}

struct UnusableCase {
  // Also the suffix of the generated test's name, so it must be unique among the cases and made of
  // letters and digits.
  const char* Name;
  const char* File;
  std::size_t Size;
  unsigned char Fill;
  const char* Says;  // what the message must say besides the file's path
  // GoogleTest finds this function through the argument's type and prints the case's name instead
  // of the struct's raw bytes.
  friend void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.Name; }
};

class UnusableFileTest : public WindowTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsReportedAndTheDefaultsAreUsed) {
  WriteFile(GetParam().File, GetParam().Size, GetParam().Fill);
  // The answer is queued before Make() because the message comes up during construction, and a
  // request without a queued answer fails the test.
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Make();
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  const MessageBoxRequest& m = Prompts.Messages[0];
  EXPECT_EQ(m.Caption, "Kestrom");
  EXPECT_EQ(m.Buttons, MessageButtons::Ok);
  EXPECT_NE(m.Text.find((Dir / GetParam().File).string()), std::string::npos) << m.Text;
  EXPECT_NE(m.Text.find("not used"), std::string::npos) << m.Text;
  EXPECT_NE(m.Text.find(GetParam().Says), std::string::npos) << m.Text;
  // Both records are checked in every case, whichever file was bad: the other file is absent, so
  // it has to give defaults too, and without a second message.
  EXPECT_EQ(RecordBytes(Exp().Method), RecordBytes(DefaultMethodRecord()));
  EXPECT_EQ(RecordBytes(Exp().Calibration), RecordBytes(DefaultCalibrationTable()));
  EXPECT_EQ(Config().MethodCount, 0);
}

// Two kinds of refusal are covered: files that are too short, and files refused for a value. The
// 192 zero bytes, for example, pass the length check that 6 bytes fail, and are then refused for
// their gain.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(UnusableCase{"ShortSettings", SettingsFileName, 100, 0, "default settings"},
                      // Every byte 0xFF: MethodCount 255.
                      UnusableCase{"SettingsWithTooManyMethods", SettingsFileName, 7781, 0xFF,
                                   "default settings"},
                      UnusableCase{"ShortCalibration", CalibrationFileName, 10, 0,
                                   "neutral calibration"},
                      UnusableCase{"SixByteCalibration", CalibrationFileName, 6, 0x81,
                                   "the file is shorter than 192 bytes"},
                      // Every byte 0: a gain of 0, which would record nothing but 0 pF.
                      UnusableCase{"CalibrationWithGainZero", CalibrationFileName, 192, 0,
                                   "its gain of 0 pF per raw unit is outside 0.000001 to "
                                   "1000000. The neutral calibration is used."}),
    [](const auto& info) { return std::string(info.param.Name); });

// The reader's range is the dialog's.
static_assert(TPeriodDialog::MinPeriod == MinPeriodSeconds &&
              TPeriodDialog::MaxPeriod == MaxPeriodSeconds);

// A file with a period of 0 s (a point every millisecond) and an electrode configuration
// that does not exist: both are replaced, and the user is told so at start-up.
ConfigRecord OutOfRange() {
  // Two bad values sit beside two good ones, the name and the line colour, to show that a bad
  // field is replaced alone and the rest of its record survives.
  ConfigRecord config = DefaultConfigRecord();
  config.StoredMethods[0].Period.Set(0.0);
  config.StoredMethods[0].NameText.Set("kept");
  config.StoredOptions.Electrodes = 9;
  config.StoredOptions.LineColor.Set(0x00112233);
  return config;
}

// The message calls the method "Standard" although OutOfRange() sets its NameText to "kept": the
// name shown is the one a first start has in MethodNames[0].
std::string OutOfRangeMessage(const std::filesystem::path& dir) {
  return "Values out of range in the settings file \"" + (dir / SettingsFileName).string() +
         "\" were replaced by their defaults: method 0 - Standard (Period); options "
         "(Electrodes).";
}

void ExpectOutOfRangeReplaced(TMainWindow& window) {
  const Experiment& s = Access::Exp(window);
  // The period is compared in its stored form, since 0.1 has no exact binary value and need not
  // read back as the same double.
  EXPECT_EQ(s.Method.Period, WriteReal6(0.1));
  EXPECT_EQ(Access::Config(window).StoredMethods[0].Period, WriteReal6(0.1));
  EXPECT_EQ(s.Method.NameText.Get(), "kept");
  EXPECT_EQ(s.Options.Electrodes, 2);
  EXPECT_EQ(s.Options.LineColor.Get(), 0x00112233u);
}

TEST_F(WindowTest, ValuesOutOfRangeAreReplacedAndReportedAtStartUp) {
  WriteSettings(OutOfRange());
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Make();
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  const MessageBoxRequest& m = Prompts.Messages[0];
  EXPECT_EQ(m.Caption, "Kestrom");
  EXPECT_EQ(m.Icon, MessageIcon::Exclamation);
  EXPECT_EQ(m.Buttons, MessageButtons::Ok);
  EXPECT_EQ(m.Text, OutOfRangeMessage(Dir));
  ExpectOutOfRangeReplaced(*Window);
  // The menu has to follow the replacement value 2, not the 9 in the file.
  EXPECT_TRUE(Menu().IsChecked(ElectrodeCommand(2)));
}

// The same message in the toolkit's own box, closed by the Return key as a user closes it.
TEST_F(WindowTest, TheReplacedValuesMessageIsARealBoxThatReturnCloses) {
  WriteSettings(OutOfRange());
  TQtPrompts real;
  std::string caption;
  std::string text;
  QMessageBox::StandardButtons buttons;
  int boxes = 0;
  QTimer poll;
  poll.setInterval(5);
  // The constructor does not return while the box is open, so the box can only be read and closed
  // from a timer that fires inside its event loop. Ticks that find no box do nothing. The timer
  // keeps running after the first box, so a second one would be counted too.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    ++boxes;
    caption = box->windowTitle().toStdString();
    text = box->text().toStdString();
    buttons = box->standardButtons();
    QTest::keyClick(box, Qt::Key_Return);
    // Without this way out, a box that ignored Return would keep the constructor waiting and hang
    // the test.
    if (box->isVisible()) {
      ADD_FAILURE() << "Return did not close the box";
      box->reject();
    }
  });
  poll.start();
  Modules = MakeFakeModules();
  Window =
      std::make_unique<TMainWindow>(MainWindowEnvironment{Modules, real, Clock, Dir, JournalDir});
  poll.stop();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(caption, "Kestrom");
  EXPECT_EQ(text, OutOfRangeMessage(Dir));
  EXPECT_EQ(buttons, QMessageBox::Ok);
  ExpectOutOfRangeReplaced(*Window);
}

// Stored axis texts that do not parse leave the default ranges, so the graph still has a
// width to divide by; the labels show the texts as stored.
TEST_F(WindowTest, UnparsableStoredAxesKeepUsableRanges) {
  ConfigRecord config = DefaultConfigRecord();
  config.StoredMethods[0].TimeMaxText().Set("abc");
  // 5 nF is 5000 pF, the same as the default upper limit, so accepting it would give a range of
  // width 0.
  config.StoredMethods[0].CapMinText().Set("5 nF");  // equal limits are refused
  WriteSettings(config);
  Make();
  ShowActive();
  // The text stays in the method as stored; only the numeric range falls back to its default.
  EXPECT_EQ(Exp().Method.TimeMaxText().Get(), "abc");
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, 100.0);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.Low, 0.0);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, 5000.0);
  Graph().Repaint();
  EXPECT_GT(Graph().View().XScale(), 0.0);
  EXPECT_GT(Graph().View().YScale(), 0.0);
}

}  // namespace
