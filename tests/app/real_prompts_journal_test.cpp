// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The recovery question at start-up in the real dialog (TQtPrompts' list box), answered by
// keys through the window system as a user answers it: the list has the keyboard, arrows
// and Shift select, Alt+D discards the selection after the real Yes/No box, Return
// recovers the one selected, Escape keeps them all.

#include <QAccessible>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window_test_access.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "real_prompts_window.h"
#include "ui/list_choice_dialog.h"

namespace {

namespace fs = std::filesystem;

class RealRecoveryTest : public RealPromptsTest {
 protected:
  // A recording of `points` points left behind; the journals there before are kept.
  void LeaveRecording(int points) {
    if (!ListFreeJournals(JournalDir).empty()) Prompts.ListChoiceAnswers = {{2, {}}};
    MakeSim();
    Key(Qt::Key_R);
    FireTimers(points);
    Key(Qt::Key_S);
    Window.reset();
  }

  // The points of the journals free in the directory, oldest first.
  std::vector<int> FreePoints() const {
    std::vector<int> points;
    for (const fs::path& f : ListFreeJournals(JournalDir)) {
      points.push_back(ReadJournalFile(f).Data.Count());
    }
    return points;
  }
};

// What the dialog is when it opens: its list, with the latest recording selected and the
// keyboard, its accessible name, its buttons.
void CheckOpened(QWidget& modal, int rows) {
  auto* dialog = dynamic_cast<TListChoiceDialog*>(&modal);
  ASSERT_NE(dialog, nullptr) << "not the list dialog";
  QTreeWidget& list = dialog->List();
  EXPECT_TRUE(list.hasFocus());
  EXPECT_EQ(list.topLevelItemCount(), rows);
  EXPECT_EQ(list.accessibleName().toStdString(), "Unsaved recordings");
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "Unsaved recordings");
  ASSERT_EQ(list.selectedItems().size(), 1);
  EXPECT_EQ(list.indexOfTopLevelItem(list.selectedItems()[0]), 0);
  EXPECT_TRUE(dialog->Button(0).isDefault());
  EXPECT_TRUE(dialog->Button(0).isEnabled());
  EXPECT_EQ(dialog->Button(0).text().toStdString(), "&Recover");
  EXPECT_EQ(dialog->Button(1).text().toStdString(), "&Discard...");
}

TEST_F(RealRecoveryTest, TheQuestionIsARealDialogAnsweredByKeys) {
  LeaveRecording(2);
  LeaveRecording(3);
  LeaveRecording(4);
  ASSERT_EQ(FreePoints(), (std::vector<int>{2, 3, 4}));

  // Down and Shift+Down select the two older ones (3 and 2 points); Recover needs one, so it
  // is disabled; Alt+D asks the second question, Y discards them; the question comes back
  // with the latest alone, and Return recovers it.
  Answers.ExpectDialog("Kestrom", [](QWidget& modal) {
    CheckOpened(modal, 3);
    auto& dialog = dynamic_cast<TListChoiceDialog&>(modal);
    EXPECT_EQ(dialog.List().topLevelItem(0)->text(2).toStdString(), "4");
    TModalAnswerer::Key(modal, Qt::Key_Down);
    TModalAnswerer::Key(modal, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(dialog.List().selectedItems().size(), 2);
    EXPECT_FALSE(dialog.Button(0).isEnabled());
    EXPECT_TRUE(dialog.Button(1).isEnabled());
    TModalAnswerer::Key(modal, Qt::Key_D, Qt::AltModifier);
  });
  Answers.ExpectBox(
      ExpectedBox{.Title = "Kestrom",
                  .Text = "",
                  .Buttons = {"Yes", "No"},
                  .TextHas = {"Discard these 2 unsaved recordings?", ", 3 points\n", ", 2 points"}},
      PressKey(Qt::Key_Y));
  Answers.ExpectDialog("Kestrom", [](QWidget& modal) {
    CheckOpened(modal, 1);
    TModalAnswerer::Key(modal, Qt::Key_Return);
  });
  MakeReal();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(Exp().Data.Count(), 4);
  EXPECT_TRUE(Exp().DataModified);
  // Held by this window: none is free, and only its own is left.
  EXPECT_TRUE(FreePoints().empty());
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(JournalDir)) {
    files += IsJournalFileName(entry.path().filename().string()) ? 1 : 0;
  }
  EXPECT_EQ(files, 1u);
  Exp().DataModified = false;
}

TEST_F(RealRecoveryTest, EscapeKeepsThemAllAndTheWindowTakesItsKeys) {
  LeaveRecording(2);
  LeaveRecording(3);
  Answers.ExpectDialog("Kestrom", [](QWidget& modal) {
    CheckOpened(modal, 2);
    TModalAnswerer::Key(modal, Qt::Key_Escape);
  });
  MakeReal();
  ASSERT_TRUE(Answers.Finish());
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_EQ(FreePoints(), (std::vector<int>{2, 3}));
  SystemKey(Qt::Key_R);
  EXPECT_EQ(RunStateCode::Recording, RunState());
  SystemKey(Qt::Key_S);
  Exp().DataModified = false;
}

}  // namespace
