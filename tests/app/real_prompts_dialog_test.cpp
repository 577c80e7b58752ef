// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The option and method dialogs as the real modal dialogs, filled in and closed by keys
// and clicks, with the messages they show about a refused value: damping, measurement
// period, vessel capacitance, auto zero correction, Insert and Delete method; and the
// messages about unusable settings and calibration files while the window is built.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/option_commands.h"
#include "calibration/calibration_file.h"
#include "files/settings_file.h"
#include "real_prompts_window.h"
#include "records/method_record.h"

namespace {

// Replaces the text of the field that has the focus and ends with `key`.
TModalAnswerer::Action Fill(std::string text, Qt::Key key = Qt::Key_Return) {
  // The text is moved into the returned action, which runs later, when the dialog is open and the
  // caller's string may be gone. Called at once, as in `Fill("5")(d)`, it also serves as one step
  // of a longer action.
  return [text = std::move(text), key](QWidget& dialog) {
    // A non-fatal check: if the focus is elsewhere the test fails, but the keys below are still
    // sent, among them the one meant to close the modal dialog.
    EXPECT_NE(nullptr, qobject_cast<QLineEdit*>(dialog.focusWidget()))
        << "the field has no focus in " << dialog.windowTitle().toStdString();
    // Ctrl+A selects what the field already holds, so the typed text replaces it and is not added
    // to it.
    TModalAnswerer::Key(dialog, Qt::Key_A, Qt::ControlModifier);
    TModalAnswerer::Type(dialog, text);
    // Return offers the value to the dialog; Escape, passed by the cancel cases, gives it up after
    // it was typed.
    TModalAnswerer::Key(dialog, key);
  };
}

// Clicks the button named `name` ("1" OK, "2" Cancel).
TModalAnswerer::Action Press(const char* name) {
  // Only the pointer is captured, so `name` must outlive the action; the callers here pass string
  // literals.
  return [name](QWidget& dialog) {
    auto* button = dialog.findChild<QPushButton*>(name);
    // A failed ASSERT leaves only this action, not the test: nothing is clicked and the dialog is
    // not closed by it.
    ASSERT_NE(nullptr, button);
    TModalAnswerer::Click(*button);
  };
}

// Both in one dialog: fill the field, then click a button.
TModalAnswerer::Action FillThenPress(std::string text, const char* name) {
  // Unlike Fill, this does not check that a line edit has the focus. It sends no closing key, so
  // the button alone decides whether the typed value is taken ("1") or dropped ("2").
  return [text = std::move(text), name](QWidget& dialog) {
    TModalAnswerer::Key(dialog, Qt::Key_A, Qt::ControlModifier);
    TModalAnswerer::Type(dialog, text);
    Press(name)(dialog);
  };
}

// What the dialogs change.
struct WindowParts {
  // References, not copies: a check reads the records as they stand after the dialog has closed.
  const MethodRecord& Method;
  const OptionsRecord& Options;
  const ConfigRecord& Config;
};

// One run through a dialog: Steps queues the expected dialogs and boxes with their answers before
// the command is sent, and Check looks at the records afterwards. PrintTo makes a failure show the
// case's name.
struct DialogCase {
  const char* Name;
  int Command;
  std::function<void(TModalAnswerer&)> Steps;
  std::function<void(const WindowParts&)> Check;
  friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.Name; }
};

class InputDialog : public RealPromptsTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(InputDialog, IsFilledInAndClosedByKeysAndClicks) {
  const DialogCase& c = GetParam();
  // The window comes first, then the queued answers, then the command. The answers must be waiting
  // before the trigger, because the dialog is modal and is answered while the command is still
  // running.
  MakeReal();
  c.Steps(Answers);
  QAction* item = Menu().Item(c.Command);
  ASSERT_NE(nullptr, item);
  item->trigger();
  // Fatal, so the records are not judged when the expected dialogs and boxes did not go as queued.
  ASSERT_TRUE(Answers.Finish());
  c.Check(WindowParts{Exp().Method, Exp().Options, Config()});
}

// The box for a refused value: the caption of its dialog, a single OK button and the warning icon.
ExpectedBox Refused(const char* caption, const char* text) {
  return ExpectedBox{caption, text, {"OK"}, QMessageBox::Warning};
}

// Each case builds its own window, so an untouched value is the starting one, such as damping 20
// or vessel capacitance 0.0. The last argument names the tests after Name, which must therefore be
// unique and hold only characters that GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, InputDialog,
    ::testing::Values(
        DialogCase{"DampingTaken", 303,
                   [](TModalAnswerer& a) { a.ExpectDialog("Damping", Fill("50")); },
                   [](const WindowParts& s) { EXPECT_EQ(50, s.Method.Damping.Get()); }},
        // A refused value keeps the dialog open over its message; Escape leaves it.
        DialogCase{"DampingRefusedThenCancelled", 303,
                   [](TModalAnswerer& a) {
                     a.ExpectDialog("Damping", Fill("200"));
                     a.ExpectBox(Refused("Damping", "Invalid value of damping"),
                                 PressKey(Qt::Key_Return));
                     // The same dialog a second time: it was never closed, and becomes the one to
                     // answer again once the box is gone.
                     a.ExpectDialog("Damping", PressEscape());
                   },
                   [](const WindowParts& s) { EXPECT_EQ(20, s.Method.Damping.Get()); }},
        DialogCase{"DampingCorrected", 303,
                   [](TModalAnswerer& a) {
                     a.ExpectDialog("Damping", Fill("-5"));
                     a.ExpectBox(Refused("Damping", "Invalid value of damping"), ClickButton("OK"));
                     // The corrected entry goes through the full replacement again, so the refused
                     // -5 leaves nothing behind and 65 is stored.
                     a.ExpectDialog("Damping", Fill("65"));
                   },
                   [](const WindowParts& s) { EXPECT_EQ(65, s.Method.Damping.Get()); }},
        DialogCase{"PeriodTaken", 304,
                   [](TModalAnswerer& a) {
                     a.ExpectDialog("Measurement period", FillThenPress("0.5", "1"));
                   },
                   [](const WindowParts& s) { EXPECT_DOUBLE_EQ(0.5, s.Method.Period.Get()); }},
        DialogCase{"PeriodRefusedThenCancelled", 304,
                   [](TModalAnswerer& a) {
                     a.ExpectDialog("Measurement period", Fill("1000"));
                     // Escape closes only the box here; the dialog under it must still be there
                     // for the next step to click Cancel.
                     a.ExpectBox(Refused("Measurement period", "Invalid value of period"),
                                 PressKey(Qt::Key_Escape));
                     a.ExpectDialog("Measurement period", Press("2"));
                   },
                   [](const WindowParts& s) {
                     // Compared with the default record, so this case holds whatever the default
                     // period is.
                     EXPECT_EQ(DefaultMethodRecord().Period.Get(), s.Method.Period.Get());
                   }},
        DialogCase{"VesselTaken", 305,
                   [](TModalAnswerer& a) { a.ExpectDialog("Measurement vessel", Fill("25.5")); },
                   [](const WindowParts& s) {
                     EXPECT_DOUBLE_EQ(25.5, s.Options.VesselCapacitance.Get());
                   }},
        DialogCase{
            "VesselCancelled", 305,
            [](TModalAnswerer& a) {
              a.ExpectDialog("Measurement vessel", Fill("25.5", Qt::Key_Escape));
            },
            [](const WindowParts& s) { EXPECT_DOUBLE_EQ(0.0, s.Options.VesselCapacitance.Get()); }},
        // The check box has the focus: Space ticks it, Tab goes on to the field.
        DialogCase{"AutoZeroTaken", 602,
                   [](TModalAnswerer& a) {
                     a.ExpectDialog("Auto zero correction", [](QWidget& d) {
                       TModalAnswerer::Key(d, Qt::Key_Space);
                       TModalAnswerer::Key(d, Qt::Key_Tab);
                       Fill("5")(d);
                     });
                   },
                   [](const WindowParts& s) {
                     EXPECT_TRUE(IsOn(s.Options.AutoZero));
                     // The typed number is stored multiplied by 60000: 5 gives 300000.
                     EXPECT_EQ(300000, s.Options.AutoZeroPeriod.Get());
                   }},
        // Too short a period is said after the dialog; the check box counts all the same.
        DialogCase{"AutoZeroTooShort", 602,
                   [](TModalAnswerer& a) {
                     a.ExpectDialog("Auto zero correction", [](QWidget& d) {
                       TModalAnswerer::Key(d, Qt::Key_Space);
                       TModalAnswerer::Key(d, Qt::Key_Tab);
                       Fill("0.1")(d);
                     });
                     // No further dialog step follows the box, unlike damping and period: this
                     // dialog has already closed.
                     a.ExpectBox(Refused("Auto zero correction",
                                         std::string(AutoZeroPeriodWarning).c_str()),
                                 PressKey(Qt::Key_Return));
                   },
                   [](const WindowParts& s) {
                     EXPECT_TRUE(IsOn(s.Options.AutoZero));
                     // By the same factor 0.1 would be 6000; the stored period is 120000, which
                     // corresponds to 2 in the field.
                     EXPECT_EQ(120000, s.Options.AutoZeroPeriod.Get());
                   }},
        DialogCase{"InsertMethod", 501,
                   [](TModalAnswerer& a) { a.ExpectDialog("Insert method", Fill("Fast")); },
                   [](const WindowParts& s) {
                     EXPECT_EQ(1, s.Config.MethodCount);
                     EXPECT_EQ("Fast", s.Config.MethodNames[0].Get());
                   }},
        DialogCase{
            "InsertMethodCancelled", 501,
            [](TModalAnswerer& a) { a.ExpectDialog("Insert method", FillThenPress("Fast", "2")); },
            [](const WindowParts& s) { EXPECT_EQ(0, s.Config.MethodCount); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Delete method needs a method to delete: one is inserted through its dialog first.
TEST_F(RealPromptsTest, DeleteMethodDialogDeletesTheTypedNumber) {
  MakeReal();
  Answers.ExpectDialog("Insert method", Fill("Fast"));
  Menu().Item(501)->trigger();
  ASSERT_EQ(1, Config().MethodCount);
  // The valid number is typed and then cancelled, so the count of 1 below shows that Escape
  // deletes nothing and leaves a method for the second attempt.
  Answers.ExpectDialog("Delete method", Fill("1", Qt::Key_Escape));
  Menu().Item(502)->trigger();
  EXPECT_EQ(1, Config().MethodCount);
  // Typed numbers start at 1, array indexes at 0: "1" deletes the method held in MethodNames[0].
  Answers.ExpectDialog("Delete method", Fill("1"));
  Menu().Item(502)->trigger();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(0, Config().MethodCount);
  // With no methods left, the first slot reads "Standard", not the deleted "Fast".
  EXPECT_EQ("Standard", Config().MethodNames[0].Get());
}

// ---- The dialogs opened from their menus by keys

struct MenuKeyCase {
  const char* Name;
  Qt::Key Menu;  // with Alt: the menu's mnemonic, also a button's ("&Run", "&Stop", "&Meas")
  Qt::Key Item;  // the item's mnemonic in the open menu
  const char* Dialog;
  friend void PrintTo(const MenuKeyCase& c, std::ostream* os) { *os << c.Name; }
};

class MenuByKeys : public RealPromptsTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuByKeys, AltAndTheMenuLetterOpensTheMenuAndItsLetterTheDialog) {
  const MenuKeyCase& c = GetParam();
  MakeReal();
  SystemKey(c.Menu, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(nullptr, popup) << "no menu opened";
  // Queued before the item's key is sent, since that key opens the modal dialog.
  Answers.ExpectDialog(c.Dialog, PressEscape());
  // The open menu is a window of its own, so the letter is sent to it and not to the main window.
  QTest::keyClick(popup->windowHandle(), c.Item);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(std::vector<std::string>{c.Dialog}, Answers.Seen());
  // Plain R starts a run in this window, so Stopped shows that Alt+R reached the menu and not the
  // Run command.
  EXPECT_EQ(RunStateCode::Stopped, RunState());
}

// An item's letter counts only within its open menu: V is the vessel dialog under R and Save as
// under F.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuByKeys,
    ::testing::Values(MenuKeyCase{"RangeDamping", Qt::Key_R, Qt::Key_D, "Damping"},
                      MenuKeyCase{"RangePeriod", Qt::Key_R, Qt::Key_M, "Measurement period"},
                      MenuKeyCase{"RangeVessel", Qt::Key_R, Qt::Key_V, "Measurement vessel"},
                      MenuKeyCase{"SetupAutoZero", Qt::Key_S, Qt::Key_A, "Auto zero correction"},
                      MenuKeyCase{"MethodsInsert", Qt::Key_M, Qt::Key_I, "Insert method"},
                      MenuKeyCase{"FileSaveAs", Qt::Key_F, Qt::Key_V, "Save as"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Messages while the window is built, before it is shown

TEST_F(RealPromptsTest, StartUpMessagesAreAnsweredBeforeTheWindowShows) {
  // Both files must exist before MakeReal, which reads them while building the window. Each
  // temporary stream closes at the end of its statement, so the text is on disk by then.
  std::ofstream(Dir / SettingsFileName) << "short";
  std::ofstream(Dir / CalibrationFileName) << "short";
  // The path depends on the test's directory, so the message is checked by fragments. The settings
  // box is expected before the calibration box.
  Answers.ExpectBox(ExpectedBox{.Title = "Kestrom",
                                .Text = "",
                                .Buttons = {"OK"},
                                .TextHas = {(Dir / SettingsFileName).string(), "not used"}},
                    PressKey(Qt::Key_Return));
  Answers.ExpectBox(ExpectedBox{.Title = "Kestrom",
                                .Text = "",
                                .Buttons = {"OK"},
                                .TextHas = {(Dir / CalibrationFileName).string(), "not used"}},
                    ClickButton("OK"));
  MakeReal();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_TRUE(Window->isVisible());
  // The window takes its keys afterwards.
  SystemKey(Qt::Key_R);
  // Recording proves that the key arrived, so the boxes did not leave the new window without
  // keyboard input.
  EXPECT_EQ(RunStateCode::Recording, RunState());
}

}  // namespace
