// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Every way a command arrives reaches the one table: accelerators, buttons and menu
// items; a modal dialog keeps the accelerators away.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/control_row.h"
#include "resources/accelerator_resource.h"
#include "window_fixture.h"

namespace {

struct KeyCase {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  std::vector<int> Expected;
  friend void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << QKeySequence(c.Key | c.Modifiers).toString().toStdString();
  }
};

class AcceleratorTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AcceleratorTest, KeySendsItsCommandOnce) {
  Make();
  ShowActive();
  QTest::keyClick(Window.get(), GetParam().Key, GetParam().Modifiers);
  EXPECT_EQ(Sent, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    MainAccel, AcceleratorTest,
    ::testing::Values(
        KeyCase{Qt::Key_F1, Qt::NoModifier, {701}}, KeyCase{Qt::Key_F2, Qt::NoModifier, {102}},
        KeyCase{Qt::Key_F3, Qt::NoModifier, {103}}, KeyCase{Qt::Key_F5, Qt::NoModifier, {106}},
        KeyCase{Qt::Key_R, Qt::NoModifier, {201}}, KeyCase{Qt::Key_P, Qt::NoModifier, {202}},
        KeyCase{Qt::Key_S, Qt::NoModifier, {203}}, KeyCase{Qt::Key_Escape, Qt::NoModifier, {203}},
        KeyCase{Qt::Key_C, Qt::NoModifier, {204}}, KeyCase{Qt::Key_M, Qt::NoModifier, {205}},
        KeyCase{Qt::Key_D, Qt::NoModifier, {206}}, KeyCase{Qt::Key_X, Qt::NoModifier, {301}},
        KeyCase{Qt::Key_Y, Qt::NoModifier, {302}},
        // Keys without an entry, and entries with a modifier, send nothing.
        KeyCase{Qt::Key_F4, Qt::NoModifier, {}}, KeyCase{Qt::Key_N, Qt::NoModifier, {}},
        KeyCase{Qt::Key_R, Qt::ShiftModifier, {}}, KeyCase{Qt::Key_S, Qt::ControlModifier, {}}));

TEST_F(WindowTest, AcceleratorsRestWhileAModalDialogIsOpen) {
  Make();
  ShowActive();
  QDialog dialog(Window.get());
  dialog.setModal(true);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  for (Qt::Key key : {Qt::Key_R, Qt::Key_S, Qt::Key_F2, Qt::Key_X}) {
    QTest::keyClick(&dialog, key);
    QTest::keyClick(Window.get(), key);
  }
  // Escape closes the dialog and is not also the main window's Stop.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(Sent.empty());
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  QTest::keyClick(Window.get(), Qt::Key_R);
  EXPECT_EQ(Sent, std::vector<int>{201});
}

// Letters that are accelerators are also mnemonics in the menus: an open menu keeps them.
TEST_F(WindowTest, OpenMenuTakesItsMnemonicsNotTheAccelerators) {
  Make();
  ShowActive();
  QMenu* file = Window->menuBar()->actions()[0]->menu();
  Window->menuBar()->setActiveAction(Window->menuBar()->actions()[0]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  QTest::keyClick(file, Qt::Key_X);  // E&xit, not the X axis
  EXPECT_EQ(Sent, std::vector<int>{108});
}

TEST_F(WindowTest, MenuBarInKeyboardModeTakesLettersAsPopupMnemonics) {
  Make();
  ShowActive();
  QTest::keyClick(Window.get(), Qt::Key_Alt);  // Alt alone: the menu bar's keyboard mode
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->menuBar()->hasFocus(); }));
  QTest::keyClick(Window->menuBar(), Qt::Key_R);  // &Range, not Run
  QMenu* range = Window->menuBar()->actions()[2]->menu();
  EXPECT_TRUE(QTest::qWaitFor([&] { return range->isVisible(); }));
  EXPECT_TRUE(Sent.empty());
  range->close();
}

TEST_F(WindowTest, ButtonsSendTheirCommands) {
  struct Expected {
    int Id;
    const char* Text;
    int X;
  };
  const Expected buttons[] = {{201, "&Run", 0},    {202, "&Pause", 60}, {203, "&Stop", 120},
                              {204, "&Cont", 180}, {205, "&Meas", 240}, {206, "&Descr", 300},
                              {102, "Open", 360},  {103, "Save", 420},  {106, "Print", 480}};
  Make();
  ShowActive();
  std::vector<int> expected;
  for (const Expected& b : buttons) {
    QPushButton* button = Controls().Button(b.Id);
    ASSERT_NE(button, nullptr) << b.Id;
    EXPECT_EQ(button->text().toStdString(), b.Text);
    EXPECT_EQ(button->geometry(), QRect(b.X, 22, 61, 25)) << b.Id;
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    expected.push_back(b.Id);
  }
  EXPECT_EQ(Sent, expected);
}

TEST_F(WindowTest, EveryMenuItemSendsItsCommandThroughTheTable) {
  Make();
  std::vector<int> expected;
  for (QAction* top : Window->menuBar()->actions()) {
    for (QAction* item : top->menu()->actions()) {
      if (item->isSeparator()) continue;
      const int command = item->data().toInt();
      EXPECT_NE(Access::FindCommand(command), nullptr) << command;
      item->trigger();
      // A disabled item sends nothing; only the undo of corrections is ever disabled (there
      // is nothing to undo yet).
      EXPECT_EQ(item->isEnabled(), command != 207) << command;
      if (item->isEnabled()) expected.push_back(command);
    }
  }
  EXPECT_EQ(Sent, expected);
  for (const AccelResource& a : MAIN_ACCEL) EXPECT_NE(Access::FindCommand(a.Command), nullptr);
}

TEST_F(WindowTest, TableRangesDoNotOverlapAndUnknownNumbersAreIgnored) {
  const auto table = Access::CommandTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_LE(table[i].First, table[i].Last);
    if (i > 0) {
      EXPECT_GT(table[i].First, table[i - 1].Last);
    }
  }
  for (int command : {0, 100, 109, 209, 411, 503, 509, 520, 605, 704, 901}) {
    EXPECT_EQ(Access::FindCommand(command), nullptr) << command;
  }
  Make();
  RunHandlers = true;
  Window->Dispatch(520);  // no handler: nothing happens
  EXPECT_EQ(Sent, std::vector<int>{520});
}

// The built handlers run once the hook lets them: New asks nothing without unsaved data,
// choosing the checked method keeps it.
TEST_F(WindowTest, HookDecidesWhetherHandlersRun) {
  Make();
  Exp().Data.Add(TDataPoint(1.0, 2.0));
  Exp().DataModified = true;
  Window->Dispatch(101);  // stopped by the hook: no question
  EXPECT_TRUE(Prompts.Messages.empty());
  RunHandlers = true;
  Prompts.MessageAnswers = {MessageAnswer::Cancel};
  Window->Dispatch(101);
  EXPECT_EQ(Prompts.Messages.size(), 1u);
}

}  // namespace
