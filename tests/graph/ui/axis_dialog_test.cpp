// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The two axis dialogs on their own: the templates as the user sees them (caption, size,
// labels, focus order, 20-character fields), the texts shown, OK with valid and invalid
// input for each parser, Cancel, and what EditTimeAxis / EditCapacitanceAxis write back.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "graph/ui/capacitance_axis_dialog.h"
#include "graph/ui/time_axis_dialog.h"
#include "tests/ui/dialog_inspection.h"
#include "tests/ui/scripted_prompts.h"

namespace {

// One row describes one of the two dialogs, so a single set of test bodies covers both. The
// fixture below takes a row as its parameter, and the input cases further down point at one. Make
// returns the common base type, which is all the tests use.
struct DialogKind {
  const char* Name;
  const char* Caption;
  // The size and field positions are checked exactly, so a row has to change together with its
  // dialog's layout. At 2 pixels per unit, 238 by 128 pixels is 119 by 64 dialog units.
  QSize Size;                       // pixels, 2 per dialog unit
  QRect MaxField;                   // edit 102
  std::vector<std::string> Labels;  // in template order
  const char* Invalid;
  const char* Min;  // the texts it opens on
  const char* Max;
  // Fills the range from the two texts and returns false when it does not accept them. The tests
  // call it themselves to get the range a dialog opens with, so texts and range agree from the
  // start.
  bool (*Parse)(AxisRange&, AxisTexts);
  std::function<std::unique_ptr<TAxisDialog>(const AxisTexts&, const AxisRange&, TPrompts&)> Make;
  // GoogleTest finds this through argument-dependent lookup and prints the name; without it a
  // failure message would show the parameter as raw bytes.
  friend void PrintTo(const DialogKind& k, std::ostream* os) { *os << k.Name; }
};

const DialogKind Time{"Time",
                      "Time axis",
                      {238, 128},
                      {50, 88, 78, 24},
                      {"Time", "[ms,s,min,h]", "min", "max"},
                      "Invalid value of time",
                      "0",
                      "100 s",
                      ParseTimeText,
                      [](const AxisTexts& t, const AxisRange& r, TPrompts& p) {
                        return std::make_unique<TTimeAxisDialog>(t, r, p);
                      }};
const DialogKind Capacitance{"Capacitance",
                             "Capacitance axis",
                             {234, 136},
                             {52, 94, 70, 24},
                             {"Capacitance", "[pF,nF,uF]", "min", "max"},
                             "Invalid value of capacitance",
                             "0",
                             "5 nF",
                             ParseCapacitanceText,
                             [](const AxisTexts& t, const AxisRange& r, TPrompts& p) {
                               return std::make_unique<TCapacitanceAxisDialog>(t, r, p);
                             }};

// Prompts is declared before Dialog, so the dialog, which was given a reference to it, is
// destroyed first. Keep that order when adding members.
class AxisDialog : public ::testing::TestWithParam<DialogKind> {
 protected:
  void SetUp() override {
    Texts = MakeAxisTexts(GetParam().Min, GetParam().Max);
    // Range gets its values here, before the dialog exists, and the tests compare against it
    // later. If the parse fails, the assertion ends SetUp and GoogleTest skips the test body, so
    // no test runs with a null Dialog.
    ASSERT_TRUE(GetParam().Parse(Range, Texts));
    Dialog = GetParam().Make(Texts, Range, Prompts);
    Dialog->show();
  }
  // Replaces the content by key events, as a user would, so the field's own input handling decides
  // what is kept. Select and delete come first because the fields open with a text in them.
  static void Type(QLineEdit& edit, const std::string& text) {
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, QString::fromStdString(text));
  }
  void Ok() { QTest::mouseClick(&Dialog->Button(1), Qt::LeftButton); }

  AxisTexts Texts;
  AxisRange Range;
  TScriptedPrompts Prompts;
  std::unique_ptr<TAxisDialog> Dialog;
};

TEST_P(AxisDialog, LooksAsItsTemplateSays) {
  const DialogKind& k = GetParam();
  TAxisDialog& d = *Dialog;
  EXPECT_EQ(d.windowTitle().toStdString(), k.Caption);
  EXPECT_EQ(d.size(), k.Size);
  EXPECT_EQ(d.Edit(102).geometry(), k.MaxField);
  // The min field has the size of the max field and sits 26 pixels higher, which leaves a gap of 2
  // between fields 24 high. In the time dialog its top is at 88 - 26 = 62.
  EXPECT_EQ(d.Edit(101).geometry(), k.MaxField.translated(0, -26));
  // The focus starts in the max field and only then goes to min, OK and Cancel, although min
  // stands above max.
  EXPECT_EQ(TabOrder(d), (std::vector<std::string>{"102", "101", "1", "2"}));
  EXPECT_EQ(d.Edit(101).maxLength(), 20);
  EXPECT_EQ(d.Edit(102).maxLength(), 20);
  std::vector<std::string> labels;
  // findChildren returns the labels in the order they were added to the dialog, so this comparison
  // also fixes their creation order.
  for (const QLabel* l : d.findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
  EXPECT_EQ(labels, k.Labels);
  EXPECT_EQ(LabelOf(d, d.Edit(101)), "min");
  EXPECT_EQ(LabelOf(d, d.Edit(102)), "max");
  EXPECT_EQ(d.Button(1).text().toStdString(), "&OK");
  EXPECT_TRUE(d.Button(1).isDefault());
  EXPECT_EQ(d.Button(2).text().toStdString(), "&Cancel");
  // The fields show the texts it was given.
  EXPECT_EQ(d.Edit(101).text().toStdString(), k.Min);
  EXPECT_EQ(d.Edit(102).text().toStdString(), k.Max);
}

// A field takes 20 characters; what is typed beyond them is dropped.
TEST_P(AxisDialog, FieldsKeepTwentyCharacters) {
  // The input has 27 characters, 25 digits, a space and the unit, so the cut at 20 removes the
  // unit as well as the last five digits.
  Type(Dialog->Edit(102), "1234567890123456789012345 s");
  EXPECT_EQ(Dialog->Edit(102).text().toStdString(), "12345678901234567890");
}

// Cancel leaves the transfer as given, whatever was typed.
TEST_P(AxisDialog, CancelKeepsTheAxis) {
  Type(Dialog->Edit(101), "7");
  QTest::mouseClick(&Dialog->Button(2), Qt::LeftButton);
  EXPECT_EQ(Dialog->result(), QDialog::Rejected);
  EXPECT_EQ(Dialog->TransferTexts().Max.Get(), GetParam().Max);
  EXPECT_EQ(Dialog->TransferTexts().Min.Get(), GetParam().Min);
  EXPECT_EQ(Dialog->TransferRange().High, Range.High);
}

// Invalid input: the message in a box captioned as the dialog; the dialog stays open with
// the input as typed and the transfer unchanged, until valid input is confirmed.
TEST_P(AxisDialog, InvalidInputIsReportedAndTheDialogStays) {
  const DialogKind& k = GetParam();
  // The answer has to be queued before the click, because the message is raised and answered while
  // the click is being handled.
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  // A max text without a unit is refused by both parsers, so one input serves both dialogs.
  Type(Dialog->Edit(102), "5");
  Ok();
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, k.Invalid);
  EXPECT_EQ(Prompts.Messages[0].Caption, k.Caption);
  EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
  EXPECT_EQ(Prompts.Messages[0].Buttons, MessageButtons::Ok);
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(Dialog->Edit(102).text().toStdString(), "5");
  EXPECT_EQ(Dialog->TransferTexts().Max.Get(), k.Max);
  EXPECT_EQ(Dialog->TransferRange().High, Range.High);
}

// The name generator makes the row's name the end of the test name, so names must be unique and
// contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Both, AxisDialog, ::testing::Values(Time, Capacitance),
                         [](const auto& info) { return std::string(info.param.Name); });

// A row holds a pair of texts and the outcome of OK. Kind points at one of the constants above,
// which live as long as the program.
struct InputCase {
  const char* Name;
  const DialogKind* Kind;
  const char* Min;
  const char* Max;
  bool Valid;
  // Low belongs to the min text and High to the max text, whichever is larger. In rows with Valid
  // false these two and Unit are placeholders that the test does not read.
  double Low, High;  // base units, when valid
  const char* Unit;
  friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.Name; }
};

class AxisInput : public ::testing::TestWithParam<InputCase> {};

// OK parses the pair with the dialog's own parser: valid input becomes the transfer and
// closes the dialog; invalid input only shows the message.
TEST_P(AxisInput, OkTakesWhatTheParserTakes) {
  const InputCase& c = GetParam();
  TScriptedPrompts prompts;
  // An answer is queued only where a message is expected; valid input must close the dialog
  // without one.
  if (!c.Valid) prompts.MessageAnswers = {MessageAnswer::Ok};
  AxisTexts texts = MakeAxisTexts(c.Kind->Min, c.Kind->Max);
  AxisRange range;
  ASSERT_TRUE(c.Kind->Parse(range, texts));
  const AxisRange before = range;
  std::unique_ptr<TAxisDialog> d = c.Kind->Make(texts, range, prompts);
  d->show();
  d->Edit(101).setText(c.Min);
  d->Edit(102).setText(c.Max);
  QTest::mouseClick(&d->Button(1), Qt::LeftButton);
  EXPECT_EQ(d->result() == QDialog::Accepted, c.Valid);
  EXPECT_EQ(prompts.Messages.size(), c.Valid ? 0u : 1u);
  if (c.Valid) {
    EXPECT_EQ(d->TransferTexts().Min.Get(), c.Min);
    EXPECT_EQ(d->TransferTexts().Max.Get(), c.Max);
    EXPECT_DOUBLE_EQ(d->TransferRange().Low, c.Low);
    EXPECT_DOUBLE_EQ(d->TransferRange().High, c.High);
    EXPECT_EQ(d->TransferRange().UnitName, c.Unit);
  } else {
    EXPECT_EQ(d->TransferTexts().Max.Get(), c.Kind->Max);
    EXPECT_DOUBLE_EQ(d->TransferRange().High, before.High);
  }
}

// The unit is written once, after max, and applies to min too: "1.5" and "3 min" give 90 and 180
// seconds, "1" and "3 nF" give 1000 and 3000 picofarads. A min above max is accepted and kept in
// that order, while equal limits are refused.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AxisInput,
    ::testing::Values(
        InputCase{"TimeSeconds", &Time, "0", "100 s", true, 0, 100, "s"},
        InputCase{"TimeMinutes", &Time, "1.5", "3 min", true, 90, 180, "min"},
        InputCase{"TimeMirrored", &Time, "50", "10 s", true, 50, 10, "s"},
        InputCase{"TimeWithoutUnit", &Time, "0", "5", false, 0, 0, ""},
        InputCase{"TimeCapacitanceUnit", &Time, "0", "5 nF", false, 0, 0, ""},
        InputCase{"TimeNotANumber", &Time, "x", "50 s", false, 0, 0, ""},
        InputCase{"CapacitanceNano", &Capacitance, "1", "3 nF", true, 1000, 3000, "nF"},
        InputCase{"CapacitanceMicro", &Capacitance, "0", "0.002 uF", true, 0, 2000, "uF"},
        InputCase{"CapacitanceWithoutUnit", &Capacitance, "0", "5", false, 0, 0, ""},
        InputCase{"CapacitanceTimeUnit", &Capacitance, "0", "5 s", false, 0, 0, ""},
        InputCase{"CapacitanceEqualLimits", &Capacitance, "5", "5 nF", false, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// EditTimeAxis and EditCapacitanceAxis write the accepted texts and their parse back; after
// Cancel both are as they were.
TEST(EditAxis, WritesBackOnlyWhatOkAccepted) {
  TScriptedPrompts prompts;
  // Builds a script that fills in the open dialog and presses OK. It sees only a QDialog, so it
  // finds the fields and the button by object name, which is their control number.
  auto typeAndOk = [](const char* min, const char* max) {
    return [min, max](QDialog& d) {
      d.findChild<QLineEdit*>("101")->setText(min);
      d.findChild<QLineEdit*>("102")->setText(max);
      QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
    };
  };
  AxisTexts time = MakeAxisTexts("0", "100 s");
  AxisRange timeRange;
  ASSERT_TRUE(ParseTimeText(timeRange, time));
  // The scripts are used in order, one per dialog opened. The first confirms new limits; the
  // second leaves its dialog untouched and so stands for Cancel.
  prompts.DialogScripts = {typeAndOk("10", "20 min"), [](QDialog&) {}};
  EditTimeAxis(prompts, nullptr, time, timeRange);
  EXPECT_EQ(time.Max.Get(), "20 min");
  // 10 and 20 minutes are stored in seconds, 600 and 1200.
  EXPECT_DOUBLE_EQ(timeRange.Low, 600.0);
  EXPECT_DOUBLE_EQ(timeRange.High, 1200.0);
  // This call starts from the values just accepted, so the checks after it expect those and not
  // the original 0 to 100 s.
  EditTimeAxis(prompts, nullptr, time, timeRange);
  EXPECT_EQ(time.Min.Get(), "10");
  EXPECT_DOUBLE_EQ(timeRange.High, 1200.0);

  AxisTexts cap = MakeAxisTexts("0", "5 nF");
  AxisRange capRange;
  ASSERT_TRUE(ParseCapacitanceText(capRange, cap));
  prompts.DialogScripts = {typeAndOk("100", "900 pF")};
  EditCapacitanceAxis(prompts, nullptr, cap, capRange);
  EXPECT_EQ(cap.Min.Get(), "100");
  EXPECT_DOUBLE_EQ(capRange.High, 900.0);
  // The titles add up over the whole test, the cancelled dialog included, which shows that each of
  // the three calls opened its own dialog.
  EXPECT_EQ(prompts.DialogTitles,
            (std::vector<std::string>{"Time axis", "Time axis", "Capacitance axis"}));
}

}  // namespace
