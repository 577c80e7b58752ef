// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The option and range commands through the menu: the dialogs with their texts, checks
// and messages, the averaging time and timer they reset, the electrode configuration
// switched at once during a run, the switches and their check marks.

#include "app/option_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <set>
#include <string>
#include <vector>

#include "acquisition/ui/auto_zero_dialog.h"
#include "acquisition/ui/damping_dialog.h"
#include "acquisition/ui/period_dialog.h"
#include "acquisition/ui/vessel_dialog.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "run_sim_window.h"

namespace {

using Texts = std::set<std::string>;

// Collects the texts of the T children, nested ones included, into a set. Order and repetition are
// lost: two labels with the same text count once, so a comparison shows which texts occur, not how
// many widgets carry them. The `&` of a shortcut stays in the text, so "&OK" and "OK" differ.
template <typename T>
std::set<std::string> TextsOf(QDialog& dialog) {
  std::set<std::string> texts;
  for (T* child : dialog.findChildren<T*>()) texts.insert(child->text().toStdString());
  return texts;
}

// Fixture for the whole suite, used directly and as the base of the parameterized classes. Scripts
// and message answers have to be queued before Choose, because the dialog opens and is answered
// while the menu item is being triggered.
class OptionCommands : public SimWindowTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; MakeSim and the tests then work on what it provides.
    SimWindowTest::SetUp();
    MakeSim();
  }
  // The command as its menu item sends it.
  void Choose(int command) {
    QAction* item = Menu().Item(command);
    // A fatal assertion here leaves only Choose, not the test that called it. It keeps a missing
    // menu item from being dereferenced, and the checks after the call still run.
    ASSERT_NE(nullptr, item);
    item->trigger();
  }
  // Queues what the user does in the next dialog of type D.
  template <typename D>
  void InDialog(std::function<void(D&)> script) {
    // The script is captured by copy because it runs after InDialog has returned, when a command
    // opens the dialog. Whatever the script itself captures by reference must live until then; the
    // test parameters and the fixture do.
    Prompts.DialogScripts.push_back([script](QDialog& dialog) {
      // The cast tells whether the command opened the expected dialog. On another type the
      // assertion returns before the script could touch members that the dialog does not have.
      D* typed = dynamic_cast<D*>(&dialog);
      ASSERT_NE(nullptr, typed) << "another dialog opened";
      script(*typed);
    });
  }
  // Types `text` and presses OK; expects the dialog to stay open with `message` under
  // `caption` when `refused`, then leaves it with Cancel.
  template <typename D>
  void Enter(const std::string& text, bool refused, const char* caption = "",
             const char* message = "") {
    // The answer must be waiting before OK is clicked, since the message comes up inside that
    // click.
    if (refused) Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
    // Everything is captured by value because Enter returns before the dialog opens. For `caption`
    // and `message` that copies only the pointers, so callers should pass string literals or other
    // text that outlives the command.
    InDialog<D>([=, this](D& d) {
      d.Edit().setText(QString::fromStdString(text));
      d.OkButton().click();
      if (!refused) {
        EXPECT_FALSE(d.isVisible());
        return;
      }
      EXPECT_TRUE(d.isVisible());
      // Counts all messages recorded so far, not just those of this dialog, so a refused Enter
      // fits only a test that has had no message before it. The assertion also guards the indexing
      // below.
      ASSERT_EQ(1u, Prompts.Messages.size());
      EXPECT_EQ(caption, Prompts.Messages[0].Caption);
      EXPECT_EQ(message, Prompts.Messages[0].Text);
      EXPECT_EQ(MessageIcon::Exclamation, Prompts.Messages[0].Icon);
      d.CancelButton().click();
    });
  }
};

// ---- The dialogs as they open ----

struct OptionDialogCase {
  const char* Name;
  int Command;
  const char* Caption;
  Texts Labels;
  Texts Buttons;      // the default one first in the name, checked below
  const char* Ok;     // text of the default button
  const char* Value;  // the edit field's text from the defaults
  Texts Checks;       // check boxes
};

class DialogTexts : public OptionCommands,
                    public ::testing::WithParamInterface<OptionDialogCase> {};

// The script only looks at the dialog and changes nothing. One body serves all four dialogs
// because it searches by widget class instead of using the accessors of each dialog type.
TEST_P(DialogTexts, OpenWithTheirTextsAndTheCurrentValue) {
  const OptionDialogCase& c = GetParam();
  Prompts.DialogScripts.push_back([&c](QDialog& d) {
    EXPECT_EQ(c.Caption, d.windowTitle().toStdString());
    EXPECT_EQ(c.Labels, TextsOf<QLabel>(d));
    EXPECT_EQ(c.Buttons, TextsOf<QPushButton>(d));
    EXPECT_EQ(c.Checks, TextsOf<QCheckBox>(d));
    const auto edits = d.findChildren<QLineEdit*>();
    // Exactly one edit field is required, so edits[0] is surely the value field.
    ASSERT_EQ(1, edits.size());
    EXPECT_EQ(c.Value, edits[0]->text().toStdString());
    EXPECT_EQ(20, edits[0]->maxLength());
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
      // Comparing two booleans checks both directions: the button named in Ok must be the default,
      // and the others must not be. For "&Cancel" the left side is false, so isDefault() has to be
      // false too.
      EXPECT_EQ(b->text().toStdString() == c.Ok, b->isDefault()) << b->text().toStdString();
    }
  });
  Choose(c.Command);
  // Comparing with a one-element vector also proves that the command opened a single dialog. It
  // would catch a command that opened none, in which case the checks in the script would not have
  // run.
  EXPECT_EQ(std::vector<std::string>{c.Caption}, Prompts.DialogTitles);
}

// The values are the defaults in the unit and format of each dialog. Auto zero shows minutes while
// the option holds milliseconds: 120000 / 60000 gives "2.0".
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTexts,
                         ::testing::Values(OptionDialogCase{"Damping",
                                                            303,
                                                            "Damping",
                                                            {"Value of damping:", "[%]"},
                                                            {"&OK", "&Cancel"},
                                                            "&OK",
                                                            "20",
                                                            {}},
                                           OptionDialogCase{"Period",
                                                            304,
                                                            "Measurement period",
                                                            {"Period [s]:", "(0.05 .. 100)"},
                                                            {"&OK", "&Cancel"},
                                                            "&OK",
                                                            "0.10",
                                                            {}},
                                           OptionDialogCase{"Vessel",
                                                            305,
                                                            "Measurement vessel",
                                                            {"Internal capacitance",
                                                             "of the measurement vessel", "[pF]"},
                                                            {"OK", "Cancel"},
                                                            "OK",
                                                            "0.0",
                                                            {}},
                                           OptionDialogCase{
                                               "AutoZero",
                                               602,
                                               "Auto zero correction",
                                               {"Period of auto zero", "correction:", "[min]"},
                                               {"OK", "Cancel"},
                                               "OK",
                                               "2.0",
                                               {"enable"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Damping ----

struct DampingCase {
  const char* Name;
  const char* Text;
  bool Refused;
  int Damping;  // afterwards
};

class Damping : public OptionCommands, public ::testing::WithParamInterface<DampingCase> {};

// Enter comes before Choose because it only queues the input. After a refusal the dialog is
// cancelled, so the refused rows expect the default of 20 to be still there.
TEST_P(Damping, WholeNumberFrom0To100) {
  const DampingCase& c = GetParam();
  Enter<TDampingDialog>(c.Text, c.Refused, "Damping", "Invalid value of damping");
  Choose(303);
  EXPECT_EQ(c.Damping, Exp().Method.Damping.Get());
}

// Both ends of the range are accepted. Spaces may lead but not trail, and a `$` starts a
// hexadecimal number: "$1E" is 1 * 16 + 14 = 30.
INSTANTIATE_TEST_SUITE_P(
    Texts, Damping,
    ::testing::Values(
        DampingCase{.Name = "Zero", .Text = "0", .Refused = false, .Damping = 0},
        DampingCase{.Name = "Full", .Text = "100", .Refused = false, .Damping = 100},
        DampingCase{.Name = "LeadingSpaces", .Text = "  45", .Refused = false, .Damping = 45},
        DampingCase{.Name = "Hexadecimal", .Text = "$1E", .Refused = false, .Damping = 30},
        DampingCase{.Name = "Above", .Text = "101", .Refused = true, .Damping = 20},
        DampingCase{.Name = "Negative", .Text = "-1", .Refused = true, .Damping = 20},
        DampingCase{.Name = "Fraction", .Text = "2.5", .Refused = true, .Damping = 20},
        DampingCase{.Name = "TrailingSpace", .Text = "30 ", .Refused = true, .Damping = 20},
        DampingCase{.Name = "NotANumber", .Text = "abc", .Refused = true, .Damping = 20},
        DampingCase{.Name = "Empty", .Text = "", .Refused = true, .Damping = 20}),
    [](const auto& info) { return std::string(info.param.Name); });

// A refusal must leave the dialog usable: 150 brings the message and keeps it open, then 60 is
// accepted in the same dialog. The count of one message shows that the second OK raised none.
TEST_F(OptionCommands, DampingCorrectedInTheOpenDialog) {
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  InDialog<TDampingDialog>([this](TDampingDialog& d) {
    d.Edit().setText("150");
    d.OkButton().click();
    ASSERT_TRUE(d.isVisible());
    d.Edit().setText("60");
    d.OkButton().click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(1u, Prompts.Messages.size());
  });
  Choose(303);
  EXPECT_EQ(60, Exp().Method.Damping.Get());
}

struct OptionAveragingCase {
  const char* Name;
  const char* Damping;  // typed; empty: the dialog is cancelled
  double Period;
  std::int32_t AveragingMs;
};

// The expected times fit 0.4 * damping * period: 20 % of 100 ms is 20 ms, times 0.4 gives 8 ms.
// For 100 % and 10 s that would be 4000 ms, but the row expects the limit of 2000.
class DampingAveraging : public OptionCommands,
                         public ::testing::WithParamInterface<OptionAveragingCase> {};

// During a run, OK or Cancel: the averaging time follows the damping and period at once.
TEST_P(DampingAveraging, RecomputedAfterTheDialog) {
  const OptionAveragingCase& c = GetParam();
  Key(Qt::Key_R);
  ASSERT_EQ(8, Control().AveragingTime());
  // Setting the period directly bypasses any command, so the averaging time is still the 8 ms of
  // the old period. A different value afterwards can then only come from the damping command.
  Exp().Method.Period.Set(c.Period);  // as the parameters dialog leaves it
  if (*c.Damping) {
    Enter<TDampingDialog>(c.Damping, false);
  } else {
    // Cancel leaves the damping at 20 %, yet the new period has to count: 0.4 * 20 % of 1000 ms is
    // 80 ms. A recomputation done only on OK would leave 8.
    InDialog<TDampingDialog>([](TDampingDialog& d) { d.CancelButton().click(); });
  }
  Choose(303);
  EXPECT_EQ(c.AveragingMs, Control().AveragingTime());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DampingAveraging,
    ::testing::Values(
        OptionAveragingCase{.Name = "Defaults", .Damping = "20", .Period = 0.1, .AveragingMs = 8},
        OptionAveragingCase{
            .Name = "Capped", .Damping = "100", .Period = 10.0, .AveragingMs = 2000},
        OptionAveragingCase{.Name = "NoDamping", .Damping = "0", .Period = 0.1, .AveragingMs = 0},
        OptionAveragingCase{
            .Name = "CancelStillRecomputes", .Damping = "", .Period = 1.0, .AveragingMs = 80}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Period ----

struct PeriodCase {
  const char* Name;
  const char* Text;
  bool Refused;
  double Period;  // afterwards, seconds
};

class Period : public OptionCommands, public ::testing::WithParamInterface<PeriodCase> {};

// The limits themselves are accepted, and refused texts leave the default of 0.1 s. A comma is not
// a decimal separator here, so "1,5" is refused and not read as 1.5.
TEST_P(Period, From005To100Seconds) {
  const PeriodCase& c = GetParam();
  Enter<TPeriodDialog>(c.Text, c.Refused, "Measurement period", "Invalid value of period");
  Choose(304);
  // The period is stored with limited precision, and a value such as 0.05 does not come back as
  // the same double. Rounding the expected value the same way allows an exact comparison.
  EXPECT_EQ(RoundReal6(c.Period), Exp().Method.Period.Get());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Period,
    ::testing::Values(
        PeriodCase{.Name = "Shortest", .Text = "0.05", .Refused = false, .Period = 0.05},
        PeriodCase{.Name = "Longest", .Text = "100", .Refused = false, .Period = 100.0},
        PeriodCase{.Name = "Exponent", .Text = " 2.5e-1", .Refused = false, .Period = 0.25},
        PeriodCase{.Name = "BelowShortest", .Text = "0.049", .Refused = true, .Period = 0.1},
        PeriodCase{.Name = "AboveLongest", .Text = "100.1", .Refused = true, .Period = 0.1},
        PeriodCase{.Name = "NotANumberCountsAsZero", .Text = "1,5", .Refused = true, .Period = 0.1},
        PeriodCase{.Name = "Empty", .Text = "", .Refused = true, .Period = 0.1}),
    [](const auto& info) { return std::string(info.param.Name); });

class PeriodTimer : public OptionCommands, public ::testing::WithParamInterface<TimerCase> {};

// An Interval of 0 in the case stands for a timer that is not running. Typing 0.5 s gives 500 ms
// only while recording; paused and monitoring windows keep their 300 ms timer.
TEST_P(PeriodTimer, RestartedOnlyWhileRecording) {
  const TimerCase& c = GetParam();
  EnterRunState(c.In);
  Enter<TPeriodDialog>("0.5", false);
  Choose(304);
  EXPECT_EQ(c.Interval != 0, Timer().isActive());
  // For a stopped window only the inactive timer is checked, since the interval of a timer that is
  // not running says nothing about the command.
  if (c.Interval != 0) {
    EXPECT_EQ(c.Interval, Timer().interval());
  }
  // The averaging time is left to the damping command and the next Run or Continue.
  if (c.In == WindowRunState::Recording) {
    // The new period would give 0.4 * 20 % of 500 ms = 40 ms, so 8 shows that the period command
    // did not recompute the averaging time.
    EXPECT_EQ(8, Control().AveragingTime());
  }
}

INSTANTIATE_TEST_SUITE_P(States, PeriodTimer,
                         ::testing::Values(TimerCase{"Stopped", WindowRunState::Stopped, 0},
                                           TimerCase{"Recording", WindowRunState::Recording, 500},
                                           TimerCase{"Paused", WindowRunState::Paused, 300},
                                           TimerCase{"Monitoring", WindowRunState::Monitoring,
                                                     300}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The other half of the rule in PeriodTimer: a period changed during a pause is stored at once but
// reaches the timer only with Continue. Both values follow from 2 s: a 2000 ms interval, and 0.4 *
// 20 % of 2000 ms = 160 ms averaging.
TEST_F(OptionCommands, ContinueAfterAPeriodChangeWhilePausedUsesTheNewPeriod) {
  Key(Qt::Key_R);
  Key(Qt::Key_P);
  Enter<TPeriodDialog>("2", false);
  Choose(304);
  Key(Qt::Key_C);
  EXPECT_EQ(2000, Timer().interval());
  EXPECT_EQ(160, Control().AveragingTime());
}

// ---- Vessel capacitance ----

struct VesselCase {
  const char* Name;
  const char* Text;
  bool Cancel;
  double Vessel;  // afterwards, picofarads, from 5
};

class Vessel : public OptionCommands, public ::testing::WithParamInterface<VesselCase> {};

// Unlike damping and period, this dialog has no refusal: OK closes it whatever was typed, and
// unusable text leaves the old capacitance without a message. Negative numbers are taken as they
// are.
TEST_P(Vessel, AnyNumberTakenOtherTextsIgnoredSilently) {
  const VesselCase& c = GetParam();
  // Starts from 5 and not from the default 0.0, so that a text wrongly stored as zero can be told
  // from one that was ignored.
  Exp().Options.VesselCapacitance.Set(5.0);
  InDialog<TVesselDialog>([&c](TVesselDialog& d) {
    EXPECT_EQ("5.0", d.Edit().text().toStdString());
    d.Edit().setText(c.Text);
    (c.Cancel ? d.CancelButton() : d.OkButton()).click();
    EXPECT_FALSE(d.isVisible());
  });
  Choose(305);
  EXPECT_EQ(c.Vessel, Exp().Options.VesselCapacitance.Get());
  EXPECT_TRUE(Prompts.Messages.empty());
}

// "12 pF" is ignored as a whole; its leading 12 is not used. "1e39" is a valid number for a
// double, but its row expects the old value to stay as well.
INSTANTIATE_TEST_SUITE_P(
    Texts, Vessel,
    ::testing::Values(
        VesselCase{.Name = "Positive", .Text = "12.5", .Cancel = false, .Vessel = 12.5},
        VesselCase{.Name = "Zero", .Text = "0", .Cancel = false, .Vessel = 0.0},
        VesselCase{.Name = "Negative", .Text = "-3.25", .Cancel = false, .Vessel = -3.25},
        VesselCase{.Name = "NotANumber", .Text = "12 pF", .Cancel = false, .Vessel = 5.0},
        VesselCase{.Name = "BeyondTheStoredRange", .Text = "1e39", .Cancel = false, .Vessel = 5.0},
        VesselCase{.Name = "Cancelled", .Text = "7", .Cancel = true, .Vessel = 5.0}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Auto zero correction ----

struct AutoZeroCase {
  const char* Name;
  bool Enable;
  const char* Text;
  bool Warned;
  std::int32_t PeriodMs;  // afterwards, from 120000
};

class AutoZero : public OptionCommands, public ::testing::WithParamInterface<AutoZeroCase> {};

// OK takes the check box even when the period is refused. With the box ticked and "0.1" typed, the
// option becomes 1, the warning appears and the period stays at 120000 ms.
TEST_P(AutoZero, CheckBoxFirstThenAtLeastTwoTenthsOfAMinute) {
  const AutoZeroCase& c = GetParam();
  if (c.Warned) Prompts.MessageAnswers = {MessageAnswer::Ok};
  InDialog<TAutoZeroDialog>([&c](TAutoZeroDialog& d) {
    EXPECT_FALSE(d.EnableBox().isChecked());
    d.EnableBox().setChecked(c.Enable);
    d.Edit().setText(c.Text);
    d.OkButton().click();
  });
  Choose(602);
  EXPECT_EQ(c.Enable ? 1 : 0, Exp().Options.AutoZero);
  EXPECT_EQ(c.PeriodMs, Exp().Options.AutoZeroPeriod.Get());
  // The assertion fixes the number of messages in both directions, and in the warned rows it makes
  // the indexing below valid.
  ASSERT_EQ(c.Warned ? 1u : 0u, Prompts.Messages.size());
  if (c.Warned) {
    EXPECT_EQ(AutoZeroPeriodWarning, Prompts.Messages[0].Text);
    EXPECT_EQ(MessageIcon::Exclamation, Prompts.Messages[0].Icon);
  }
}

// Minutes become milliseconds by a factor of 60000: 0.2 gives 12000, the shortest period accepted,
// and 3.5 gives 210000. A period typed with the box cleared is stored too. 1e9 minutes would be
// 6e13 ms, so the result is held at 2147483647, the largest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Texts, AutoZero,
    ::testing::Values(
        AutoZeroCase{
            .Name = "Shortest", .Enable = true, .Text = "0.2", .Warned = false, .PeriodMs = 12000},
        AutoZeroCase{
            .Name = "Minutes", .Enable = false, .Text = "3.5", .Warned = false, .PeriodMs = 210000},
        AutoZeroCase{.Name = "TooShortKeepsTheCheckBox",
                     .Enable = true,
                     .Text = "0.1",
                     .Warned = true,
                     .PeriodMs = 120000},
        AutoZeroCase{.Name = "NotANumberCountsAsZero",
                     .Enable = true,
                     .Text = "two",
                     .Warned = true,
                     .PeriodMs = 120000},
        // Beyond 32-bit milliseconds: the longest period there is.
        AutoZeroCase{.Name = "Huge",
                     .Enable = true,
                     .Text = "1e9",
                     .Warned = false,
                     .PeriodMs = 2147483647}),
    [](const auto& info) { return std::string(info.param.Name); });

// Cancel drops the tick as well as the period, in contrast to an OK with a period that is too
// short, which keeps the tick.
TEST_F(OptionCommands, AutoZeroCancelledChangesNothing) {
  InDialog<TAutoZeroDialog>([](TAutoZeroDialog& d) {
    d.EnableBox().setChecked(true);
    d.Edit().setText("5");
    d.CancelButton().click();
  });
  Choose(602);
  EXPECT_EQ(0, Exp().Options.AutoZero);
  EXPECT_EQ(120000, Exp().Options.AutoZeroPeriod.Get());
}

// ---- Electrodes ----

struct ElectrodeCase {
  const char* Name;
  WindowRunState In;
  int Converter;  // the converter's configuration right after "&4 electrodes"
};

class Electrodes : public OptionCommands, public ::testing::WithParamInterface<ElectrodeCase> {};

// Two places hold the configuration: the option in the experiment, which changes in every state,
// and the simulated converter, which follows at once only when the window is not stopped. In the
// stopped case the option is therefore 4 while the converter still has 2.
TEST_P(Electrodes, FourSwitchesTheConverterAtOnceUnlessStopped) {
  const ElectrodeCase& c = GetParam();
  EnterRunState(c.In);
  ASSERT_EQ(2, World->Electrodes());

  Choose(403);

  EXPECT_EQ(4, Exp().Options.Electrodes);
  EXPECT_EQ(c.Converter, World->Electrodes());
  // Items 401 to 403 act as one group, so choosing one has to clear the marks of the other two.
  EXPECT_FALSE(Menu().IsChecked(401));
  EXPECT_FALSE(Menu().IsChecked(402));
  EXPECT_TRUE(Menu().IsChecked(403));
}

INSTANTIATE_TEST_SUITE_P(States, Electrodes,
                         ::testing::Values(ElectrodeCase{"Stopped", WindowRunState::Stopped, 2},
                                           ElectrodeCase{"Recording", WindowRunState::Recording, 4},
                                           ElectrodeCase{"Paused", WindowRunState::Paused, 4},
                                           ElectrodeCase{"Monitoring", WindowRunState::Monitoring,
                                                         4}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Completes the stopped case above: the choice waits in the options until Run passes it to the
// converter, which goes from 2 to 3 only after the key.
TEST_F(OptionCommands, ConfigurationChosenWhileStoppedTakesEffectWithTheNextRun) {
  Choose(402);
  EXPECT_EQ(2, World->Electrodes());
  Key(Qt::Key_R);
  EXPECT_EQ(3, World->Electrodes());
  EXPECT_TRUE(Menu().IsChecked(402));
  EXPECT_FALSE(Menu().IsChecked(401));
}

// ---- Switches ----

struct SwitchCase {
  const char* Name;
  int Command;
  // A pointer to member lets one test body reach a different option byte in each case.
  std::uint8_t OptionsRecord::*Flag;
};

class Switch : public OptionCommands, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switch, InvertsItsFlagAndItsCheckMark) {
  const SwitchCase& c = GetParam();
  // A reference into the live options, so the checks below see what the command wrote without
  // fetching the field again.
  std::uint8_t& flag = Exp().Options.*c.Flag;
  // Starting from 7 tells a logical inversion from a bitwise one: flipping the lowest bit would
  // give 6, which still counts as on. The command must give 0, and 1 the next time.
  flag = 7;  // any non-zero value is on
  // The flag was written behind the menu's back, so the mark is set by hand to start in step with
  // it.
  Menu().SetChecked(c.Command, true);
  Choose(c.Command);
  EXPECT_EQ(0, flag);
  EXPECT_FALSE(Menu().IsChecked(c.Command));
  Choose(c.Command);
  EXPECT_EQ(1, flag);
  EXPECT_TRUE(Menu().IsChecked(c.Command));
}

INSTANTIATE_TEST_SUITE_P(
    Options, Switch,
    ::testing::Values(SwitchCase{"WaitForMembrane", 404, &OptionsRecord::WaitForMembrane},
                      SwitchCase{"StopOnBreak", 405, &OptionsRecord::StopOnBreak},
                      SwitchCase{"BeginBeep", 406, &OptionsRecord::BeginBeep},
                      SwitchCase{"EndBeep", 407, &OptionsRecord::EndBeep},
                      SwitchCase{"StopAtMaxTime", 408, &OptionsRecord::StopAtMaxTime}),
    [](const auto& info) { return std::string(info.param.Name); });

// This switch stores its own command number as the on value instead of 1. Any other value counts
// as off, so 5 turns into 409 first, and switching off writes 0 and does not bring the 5 back.
TEST_F(OptionCommands, SlopeAnalysisBetween0And409) {
  LeInt16& slope = Exp().Options.SlopeAnalysis;
  slope.Set(5);  // not 409: off
  Choose(409);
  EXPECT_EQ(409, slope.Get());
  EXPECT_TRUE(Menu().IsChecked(409));
  Choose(409);
  EXPECT_EQ(0, slope.Get());
  EXPECT_FALSE(Menu().IsChecked(409));
}

// Begin beep switched off during a run: the next Continue does not beep.
TEST_F(OptionCommands, SwitchesActOnTheRunningProgram) {
  Key(Qt::Key_R);
  Key(Qt::Key_S);
  // The count is taken after the first two keys, so beeps they may have caused do not matter; only
  // those from the command and from Continue would show.
  const int beeps = Prompts.Beeps;
  // The command inverts the flag, so the test depends on begin beep being on at this point.
  Choose(406);
  Key(Qt::Key_C);
  EXPECT_EQ(beeps, Prompts.Beeps);
}

}  // namespace
