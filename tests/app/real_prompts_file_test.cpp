// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The File commands and closing in the real message boxes and file dialogs, answered by
// keys and clicks: the save question of New, Open, Exit and the title bar's close during
// a run (the run going on while it is asked), the open and save dialogs with their
// replace questions, and the messages of a damaged file and a full disk.

#include <QAction>
#include <QComboBox>
#include <QWindow>
#include <fstream>
#include <string>

#include "app/main_menu.h"
#include "file_test_window.h"
#include "real_prompts_window.h"

namespace {

// A command as its menu item sends it.
void Choose(TMainWindow& window, int command) {
  QAction* item = Access::Menu(window).Item(command);
  ASSERT_NE(nullptr, item);
  item->trigger();
}

// ---- The save question of New, Exit and closing while a run records

enum class Ask { New, Exit, TitleBar, Open };
enum class Then { Discard, Keep, SaveAs };

struct DuringRunCase {
  const char* Name;
  Ask Command;
  BoxAnswer Answer;
  Then Outcome;
  friend void PrintTo(const DuringRunCase& c, std::ostream* os) { *os << c.Name; }
};

class QuestionDuringRun : public RealPromptsTest,
                          public ::testing::WithParamInterface<DuringRunCase> {
 protected:
  void Ask(::Ask command) {
    switch (command) {
      case Ask::New:
        return Choose(*Window, 101);
      case Ask::Open:
        return Choose(*Window, 102);
      case Ask::Exit:
        return Choose(*Window, 108);
      case Ask::TitleBar:
        // As the title bar's close button asks: through the window system.
        Window->windowHandle()->close();
        return;
    }
  }
};

TEST_P(QuestionDuringRun, IsAnsweredWhileTheRunGoesOn) {
  const DuringRunCase& c = GetParam();
  MakeReal();
  SystemKey(Qt::Key_R);
  FireTimers(3);
  const bool closes = c.Command == Ask::Exit || c.Command == Ask::TitleBar;
  // The run records while the question is open.
  Answers.ExpectDialog("Kestrom", [this, answer = c.Answer](QWidget& box) {
    FireTimer();
    EXPECT_EQ(4, Exp().Data.Count());
    EXPECT_EQ("Measuring", Texts().StatusText(901));
    TModalAnswerer::AnswerBox(box, SaveQuestionBox(), answer);
  });
  if (c.Outcome == Then::SaveAs) Answers.ExpectDialog("Save as", TypeName("during"));
  if (c.Command == Ask::Open && c.Outcome != Then::Keep) {
    Answers.ExpectDialog("Open", PressEscape());
  }

  Ask(c.Command);

  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(c.Outcome == Then::SaveAs, std::filesystem::exists(Dir / "during.frm"));
  if (c.Outcome == Then::SaveAs) {
    EXPECT_EQ(4, PointsIn(Dir / "during.frm"));
  }
  if (c.Outcome == Then::Keep) {
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(RunStateCode::Recording, RunState());
    EXPECT_TRUE(Timer().isActive());
    EXPECT_EQ(4, Exp().Data.Count());
    EXPECT_TRUE(Exp().DataModified);
    return;
  }
  EXPECT_EQ(!closes, Window->isVisible());
  EXPECT_EQ(RunStateCode::Stopped, RunState());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_TRUE(Exp().Data.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandsAndAnswers, QuestionDuringRun,
    ::testing::Values(
        DuringRunCase{"NewNo", Ask::New, PressMnemonic("No"), Then::Discard},
        DuringRunCase{"NewCancel", Ask::New, PressKey(Qt::Key_Escape), Then::Keep},
        DuringRunCase{"NewYesSaved", Ask::New, PressKey(Qt::Key_Return), Then::SaveAs},
        // Open stops the run before its dialog; cancelled, it leaves an empty experiment.
        DuringRunCase{"OpenNoThenCancelled", Ask::Open, PressMnemonic("No"), Then::Discard},
        DuringRunCase{"OpenCancel", Ask::Open, PressKey(Qt::Key_Escape), Then::Keep},
        DuringRunCase{"ExitCancel", Ask::Exit, PressKey(Qt::Key_Escape), Then::Keep},
        DuringRunCase{"ExitYesSaved", Ask::Exit, PressMnemonic("Yes"), Then::SaveAs},
        DuringRunCase{"TitleBarNo", Ask::TitleBar, PressMnemonic("No"), Then::Discard},
        DuringRunCase{"TitleBarCancel", Ask::TitleBar, PressKey(Qt::Key_Escape), Then::Keep}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Open

TEST_F(RealPromptsTest, OpenLoadsTheFileTypedInItsDialog) {
  MakeReal();
  Record(3);
  Answers.ExpectBox(SaveQuestionBox(), ClickButton("Yes"));
  Answers.ExpectDialog("Save as", TypeName("kept"));
  Answers.ExpectDialog("Open", TypeName("kept.frm"));
  SystemKey(Qt::Key_F2);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ("Kestrom - [kept.frm]", Window->windowTitle().toStdString());
  EXPECT_EQ(3, Exp().Data.Count());
  EXPECT_FALSE(Exp().DataModified);
}

TEST_F(RealPromptsTest, OpenOfADamagedFileSaysSoAndKeepsTheExperiment) {
  MakeReal();
  Record(3);
  std::ofstream(Dir / "damaged.frm") << "not an experiment";
  Answers.ExpectBox(SaveQuestionBox(), PressAltMnemonic("No"));
  Answers.ExpectDialog("Open", TypeName("damaged.frm"));
  Answers.ExpectBox(
      ExpectedBox{.Title = "Kestrom", .Text = "", .Buttons = {"OK"}, .TextHas = {"damaged.frm"}},
      PressKey(Qt::Key_Return));
  SystemKey(Qt::Key_F2);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(3, Exp().Data.Count());
  EXPECT_EQ("Kestrom", Window->windowTitle().toStdString());
}

// The experiment loads; the message about its damaged marks file comes once it is shown.
TEST_F(RealPromptsTest, OpenWithADamagedMarksFileSaysSoOnceTheExperimentIsShown) {
  MakeReal();
  Record(3);
  Answers.ExpectDialog("Save as", TypeName("marked"));
  SystemKey(Qt::Key_F3);
  ASSERT_TRUE(Answers.Finish());
  ASSERT_FALSE(Exp().DataModified);
  std::ofstream(Dir / "marked.marks") << "Kestrom event marks, version 1\nlate\t0\tx\n";
  Answers.ExpectDialog("Open", TypeName("marked.frm"));
  Answers.ExpectDialog("Kestrom", [this](QWidget& box) {
    EXPECT_EQ(3, Exp().Data.Count());
    EXPECT_EQ("Kestrom - [marked.frm]", Window->windowTitle().toStdString());
    TModalAnswerer::AnswerBox(box,
                              ExpectedBox{.Title = "Kestrom",
                                          .Text = "",
                                          .Buttons = {"OK"},
                                          .TextHas = {"marked.marks", "line 2: the time is not"}},
                              PressKey(Qt::Key_Return));
  });
  SystemKey(Qt::Key_F2);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_TRUE(Exp().Marks.empty());
  EXPECT_FALSE(Exp().DataModified);
}

// Marks saved with another experiment (what a save killed between its two renames leaves):
// the experiment loads without them, and the message comes once it is shown.
TEST_F(RealPromptsTest, OpenBesideMarksOfAnotherExperimentSaysSoOnceTheExperimentIsShown) {
  MakeReal();
  Record(3);
  Answers.ExpectDialog("Save as", TypeName("marked"));
  SystemKey(Qt::Key_F3);
  ASSERT_TRUE(Answers.Finish());
  std::ofstream(Dir / "marked.marks")
      << "Kestrom event marks, version 2\nfile\t770\t0badcafe\tmarked.frm\n0.000\t0\tx\n";
  Answers.ExpectDialog("Open", TypeName("marked.frm"));
  Answers.ExpectDialog("Kestrom", [this](QWidget& box) {
    EXPECT_EQ(3, Exp().Data.Count());
    EXPECT_EQ("Kestrom - [marked.frm]", Window->windowTitle().toStdString());
    TModalAnswerer::AnswerBox(
        box,
        ExpectedBox{.Title = "Kestrom",
                    .Text = "",
                    .Buttons = {"OK"},
                    .TextHas = {"\"marked.marks\" were not read: they belong to another "
                                "experiment (they were saved with \"marked.frm\" of 770 bytes"}},
        PressKey(Qt::Key_Return));
  });
  SystemKey(Qt::Key_F2);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_TRUE(Exp().Marks.empty());
  EXPECT_FALSE(Exp().DataModified);
}

// ---- The question's Yes after a text export

// Chooses the type at `index` in the list of a save dialog, then gives the name field the
// focus back.
void ChooseType(QWidget& modal, int index) {
  auto* types = modal.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(nullptr, types);
  types->setFocus();
  for (int i = types->currentIndex(); i < index; ++i) TModalAnswerer::Key(modal, Qt::Key_Down);
  EXPECT_EQ(index, types->currentIndex());
  modal.findChild<QWidget*>("fileNameEdit")->setFocus();
}

class QuestionAfterExport : public RealPromptsTest, public ::testing::WithParamInterface<bool> {};

// The dialog of the question's Yes opens on the experiment type, the only one it offers, even
// though Save as exported text last; cancelled, it says that nothing was saved.
TEST_P(QuestionAfterExport, SavesTheExperimentOrSaysItDidNot) {
  const bool cancelled = GetParam();
  MakeReal();
  Record(3);
  Answers.ExpectDialog("Save as", [](QWidget& modal) {
    ChooseType(modal, 1);
    TModalAnswerer::Type(modal, "export");
    TModalAnswerer::Key(modal, Qt::Key_Return);
  });
  Choose(*Window, 104);
  ASSERT_TRUE(Answers.Finish());
  ASSERT_TRUE(std::filesystem::exists(Dir / "export.txt"));

  Answers.ExpectBox(SaveQuestionBox(), PressMnemonic("Yes"));
  Answers.ExpectDialog("Save as", [cancelled](QWidget& modal) {
    auto* types = modal.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(nullptr, types);
    ASSERT_EQ(1, types->count());
    EXPECT_EQ("Experiment data (*.frm)", types->currentText().toStdString());
    if (cancelled) return TModalAnswerer::Key(modal, Qt::Key_Escape);
    TypeName("kept")(modal);
  });
  if (cancelled) {
    Answers.ExpectBox(
        OkBox("Kestrom", "The experiment was not saved, so it is kept and nothing else is done."),
        PressKey(Qt::Key_Return));
  }
  Choose(*Window, 101);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_EQ(cancelled ? -1 : 3, PointsIn(Dir / "kept.frm"));
  EXPECT_FALSE(std::filesystem::exists(Dir / "kept.txt"));
  EXPECT_EQ(cancelled ? 3 : 0, Exp().Data.Count());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuestionAfterExport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Cancelled" : "Saved"; });

// ---- Save as and its questions about replacing a file

struct ReplaceCase {
  const char* Name;
  bool TextType;     // the text export chosen in the dialog: the program asks itself
  BoxAnswer Answer;  // to the replace question
  bool Replaced;
  friend void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.Name; }
};

class ReplaceQuestion : public RealPromptsTest,
                        public ::testing::WithParamInterface<ReplaceCase> {};

// Typing "old.frm": with the experiment type the dialog itself asks about old.frm; with
// the text type the dialog lets old.frm pass (there is none) and the program asks about
// old.txt, the name it completes.
TEST_P(ReplaceQuestion, IsAnsweredAndTheOldFileStaysUnlessReplaced) {
  const ReplaceCase& c = GetParam();
  MakeReal();
  Record(3);
  const std::filesystem::path old = Dir / (c.TextType ? "old.txt" : "old.frm");
  std::ofstream(old) << "old";
  Answers.ExpectDialog("Save as", [&c](QWidget& modal) {
    auto* types = modal.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(nullptr, types);
    if (c.TextType) {
      types->setFocus();
      TModalAnswerer::Key(modal, Qt::Key_Down);
      EXPECT_EQ(1, types->currentIndex());
      modal.findChild<QWidget*>("fileNameEdit")->setFocus();
    }
    TModalAnswerer::Type(modal, "old.frm");
    TModalAnswerer::Key(modal, Qt::Key_Return);
  });
  const std::string named = c.TextType ? "old.txt" : "old.frm";
  // The dialog's own question is captioned as the dialog.
  Answers.ExpectBox(ExpectedBox{c.TextType ? "Kestrom" : "Save as",
                                named + " already exists.\nDo you want to replace it?",
                                {"Yes", "No"}},
                    c.Answer);
  // No in the dialog's own question leaves the dialog open.
  if (!c.TextType && !c.Replaced) Answers.ExpectDialog("Save as", PressEscape());
  Choose(*Window, 104);
  ASSERT_TRUE(Answers.Finish());
  std::ifstream in(old);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(!c.Replaced, content == "old");
  if (c.Replaced && !c.TextType) {
    EXPECT_EQ(3, PointsIn(old));
  }
  if (c.Replaced && c.TextType) {
    EXPECT_NE(std::string::npos, content.find('\t'));
  }
  // Only saving an experiment makes it the current file.
  EXPECT_EQ(c.Replaced && !c.TextType, !Exp().DataModified);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, ReplaceQuestion,
    ::testing::Values(ReplaceCase{"DialogYes", false, PressMnemonic("Yes"), true},
                      ReplaceCase{"DialogNo", false, PressKey(Qt::Key_Escape), false},
                      ReplaceCase{"ProgramYes", true, PressKey(Qt::Key_Return), true},
                      ReplaceCase{"ProgramNo", true, ClickButton("No"), false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- A full disk

class FullDisk : public filewindow::FileWindowTest {
 protected:
  TQtPrompts Real;
  TModalAnswerer Answers;
};

TEST_F(FullDisk, IsReportedAndTheDataStaysUnsaved) {
  Space.Bytes = 0;
  Window = std::make_unique<TMainWindow>(
      MainWindowEnvironment{Modules, Real, Clock, Dir, JournalDir, Space});
  Record({TDataPoint(1.0, 100.0), TDataPoint(2.0, 200.0)});
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Answers.ExpectDialog("Save as", TypeName("full"));
  Answers.ExpectBox(
      ExpectedBox{"Kestrom", "Cannot write. Full disk.", {"OK"}, QMessageBox::Warning},
      PressKey(Qt::Key_Return));
  QTest::keyClick(Window->windowHandle(), Qt::Key_F3);
  ASSERT_TRUE(Answers.Finish());
  EXPECT_FALSE(std::filesystem::exists(Dir / "full.frm"));
  EXPECT_TRUE(Exp().DataModified);
  EXPECT_EQ("Kestrom", Window->windowTitle().toStdString());
}

}  // namespace
