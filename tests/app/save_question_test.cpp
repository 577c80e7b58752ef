// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The message table, the save question and what New, Exit and closing by the title bar
// do with unsaved data.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "resources/message_table.h"
#include "window_fixture.h"

namespace {

// Each test builds the window with Make, queues the answers it will give in
// Prompts.MessageAnswers, and only then triggers a message or command, because a box takes its
// answer while the command is still running. The boxes that were shown are then read back from
// Prompts.Messages. The New and close tests share MakeUnsaved, which sets up a modified experiment
// tied to old.frm, and SavedSize, which reads the disk to tell whether a save took place. Their
// parameter rows pair an answer with the expected fate of the data, and the expected file size is
// worked out from the answer and the save outcome.
struct MessageCase {
  int Code;
  const char* Text;
  MessageIcon Icon;
  MessageButtons Buttons;
  // GoogleTest finds this through argument-dependent lookup, so a failing case is reported by its
  // message code instead of as raw bytes.
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.Code; }
};

// WithParamInterface is used rather than TestWithParam because WindowTest already brings in the
// GoogleTest base class, and a second copy of it would be ambiguous.
class ShowMessageTest : public WindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ShowMessageTest, ShowsTheEntryCaptionedKestrom) {
  Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  EXPECT_EQ(Access::Prompts(*Window).ShowMessage(GetParam().Code), MessageAnswer::Ok);
  // This must be an ASSERT: with no box shown, the reference to Messages[0] below would read past
  // the end of an empty vector.
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  const MessageBoxRequest& asked = Prompts.Messages[0];
  EXPECT_EQ(asked.Caption, "Kestrom");
  EXPECT_EQ(asked.Text, GetParam().Text);
  EXPECT_EQ(asked.Icon, GetParam().Icon);
  EXPECT_EQ(asked.Buttons, GetParam().Buttons);
}

// These short names keep the table rows readable. Ok here is the button set of the box, not the
// answer MessageAnswer::Ok that the test queues.
constexpr auto Ex = MessageIcon::Exclamation;
constexpr auto Ok = MessageButtons::Ok;

// The rows cover codes 1 to 10 without a gap. No name generator is given, so GoogleTest numbers
// the cases from 0 and code 1 runs as case 0. Code 3, the save question, is the only row with more
// than an Ok button.
INSTANTIATE_TEST_SUITE_P(
    Table, ShowMessageTest,
    ::testing::Values(MessageCase{1, "System not ready", Ex, Ok},
                      MessageCase{2, "Modules are used by other program", MessageIcon::Stop, Ok},
                      MessageCase{3, "Data not saved. Save the file?", Ex,
                                  MessageButtons::YesNoCancel},
                      MessageCase{4, "Cannot write. Full disk.", Ex, Ok},
                      MessageCase{5, "Invalid value of capacitance axis", Ex, Ok},
                      MessageCase{6, "Invalid value of time axis", Ex, Ok},
                      MessageCase{7, "Invalid value of damping", Ex, Ok},
                      MessageCase{8, "Invalid value of period", Ex, Ok},
                      MessageCase{9, "Invalid electrode number", Ex, Ok},
                      MessageCase{10, "Vessel capacitance error", Ex, Ok}));

TEST_F(WindowTest, CodesOutsideTheTableShowNothing) {
  Make();
  // 0 and 11 lie just outside the two ends of the table, 13 lies further out and -3 checks a
  // negative code. No answer is queued, since no box may appear.
  for (int code : {0, 11, 13, -3})
    EXPECT_EQ(Access::Prompts(*Window).ShowMessage(code), MessageAnswer::None);
  EXPECT_TRUE(Prompts.Messages.empty());
}

// Unsaved data of a file loaded from the test's directory, with a time axis that does not
// start at 0. Save writes it back there without a dialog; a directory in the file's place
// makes that save fail.
void MakeUnsaved(TMainWindow& w, const std::filesystem::path& dir, bool saveFails) {
  Access::Exp(w).Data.Add(TDataPoint(10.0, 1500.0));
  Access::Exp(w).Data.Add(TDataPoint(20.0, 1600.0));
  // The flag is set by hand because adding points directly does not count as a modification; the
  // test of New without unsaved data relies on that.
  Access::Exp(w).DataModified = true;
  // Together with FilePath below, this lets a Yes write straight to old.frm instead of opening the
  // save dialog.
  Access::Exp(w).Untitled = false;
  Access::Exp(w).FilePath = dir / "old.frm";
  Access::Exp(w).FileTitle = "old.frm";
  Access::Texts(w).SetCaption(CaptionFor(Access::Exp(w).FileTitle));
  Access::Exp(w).Method.TimeMinText().Set("10 s");
  // The status fields get text that matches the two points, so that a New which forgets to clear
  // them is noticed.
  Access::Texts(w).SetStatusText(902, "20.0 s");
  Access::Texts(w).SetStatusText(904, "2");
  // This creates old.frm itself as a directory, and the entry inside keeps it from being empty, so
  // a plain remove cannot clear the way for the file either.
  if (saveFails) std::filesystem::create_directories(dir / "old.frm" / "inside");
}

// The experiment file Save wrote, 742 bytes and 14 a point; 0 when there is none.
std::uintmax_t SavedSize(const std::filesystem::path& dir) {
  // With the error_code overload a missing file is an ordinary result and not an exception. On
  // failure the returned size is a huge value, so ec has to be checked before the size is used.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(dir / "old.frm", ec);
  return ec ? 0 : size;
}

struct NewCase {
  const char* Name;
  MessageAnswer Answer;
  bool SaveFails;  // what the save of a Yes meets
  // True when the experiment must be empty afterwards, which holds for No and for a Yes whose save
  // succeeded.
  bool Discarded;
  friend void PrintTo(const NewCase& c, std::ostream* os) { *os << c.Name; }
};

class NewCommandTest : public WindowTest, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewCommandTest, AsksTheSaveQuestion) {
  const NewCase& c = GetParam();
  Make();
  RunHandlers = true;
  MakeUnsaved(*Window, Dir, c.SaveFails);
  Prompts.MessageAnswers = {c.Answer};
  // Answers are used in order: the first goes to the save question, this one to the box that
  // reports the failed save.
  if (c.SaveFails) Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  Window->Dispatch(101);
  ASSERT_EQ(Prompts.Messages.size(), c.SaveFails ? 2u : 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Data not saved. Save the file?");
  // The failure is told, naming the file; nothing more is asked.
  if (c.SaveFails) {
    EXPECT_EQ(Prompts.Messages[1].Text, "Cannot write \"old.frm\": Is a directory.");
  }
  EXPECT_TRUE(Prompts.SaveRequests.empty());  // a titled experiment is saved without a dialog
  EXPECT_EQ(Sent, std::vector<int>{101});
  // Only a Yes that could write leaves a file. With the two points of MakeUnsaved its size is 742
  // + 2 * 14 = 770 bytes; in the other cases SavedSize must give 0, also where a directory stands
  // at the path.
  const bool saved = c.Answer == MessageAnswer::Yes && !c.SaveFails;
  EXPECT_EQ(SavedSize(Dir), saved ? 742u + 2 * 14 : 0u);
  const Experiment& s = Exp();
  if (c.Discarded) {
    EXPECT_TRUE(s.Data.Empty());
    EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom");
    EXPECT_EQ(s.Method.TimeMinText().Get(), "0");
    EXPECT_DOUBLE_EQ(s.TimeAxis.Low, 0.0);
    EXPECT_FALSE(s.DataModified);
    EXPECT_TRUE(s.Untitled);
    EXPECT_EQ(s.FileTitle, "");
    EXPECT_EQ(Texts().StatusText(902), "");
    EXPECT_EQ(Texts().StatusText(904), "");
  } else {
    // When the data is kept, nothing may be half reset: points, caption, axis text and both flags
    // must be as MakeUnsaved left them.
    EXPECT_EQ(s.Data.Count(), 2);
    EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom - [old.frm]");
    EXPECT_EQ(s.Method.TimeMinText().Get(), "10 s");
    EXPECT_TRUE(s.DataModified);
    EXPECT_FALSE(s.Untitled);
  }
}

// Name becomes part of the test name, so it must be unique in the table and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewCommandTest,
    ::testing::Values(
        NewCase{.Name = "Cancel",
                .Answer = MessageAnswer::Cancel,
                .SaveFails = false,
                .Discarded = false},
        NewCase{.Name = "No", .Answer = MessageAnswer::No, .SaveFails = false, .Discarded = true},
        // Yes saves first; the data goes only when it has been saved.
        NewCase{.Name = "YesSaved",
                .Answer = MessageAnswer::Yes,
                .SaveFails = false,
                .Discarded = true},
        NewCase{.Name = "YesSaveFailed",
                .Answer = MessageAnswer::Yes,
                .SaveFails = true,
                .Discarded = false},
        // A box closed without an answer keeps the data.
        NewCase{.Name = "NoAnswer",
                .Answer = MessageAnswer::None,
                .SaveFails = false,
                .Discarded = false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, NewWithoutUnsavedDataAsksNothing) {
  Make();
  RunHandlers = true;
  // DataModified stays false here, so having points is not by itself a reason to ask.
  Exp().Data.Add(TDataPoint(1.0, 2.0));  // loaded, not modified
  Window->Dispatch(101);
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_TRUE(Exp().Data.Empty());
}

struct CloseCase {
  const char* Name;
  bool ByExitCommand;  // else the title bar's close request
  MessageAnswer Answer;
  bool SaveFails;
  // Also the expected state of the data: the test requires the experiment to be empty exactly when
  // the window has closed.
  bool Closed;
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.Name; }
};

class CloseTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, SaveQuestionMayKeepTheWindow) {
  const CloseCase& c = GetParam();
  Make();
  // The window has to be visible first, otherwise the isVisible check would pass for a window that
  // never closed.
  ShowActive();
  RunHandlers = true;
  MakeUnsaved(*Window, Dir, c.SaveFails);
  Prompts.MessageAnswers = {c.Answer};
  if (c.SaveFails) Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  if (c.ByExitCommand) {
    Window->Dispatch(108);
  } else {
    Window->close();
  }
  ASSERT_EQ(Prompts.Messages.size(), c.SaveFails ? 2u : 1u);
  // A refused close must leave the window on screen, whether the refusal came from Cancel or from
  // a save that failed after Yes.
  EXPECT_EQ(Window->isVisible(), !c.Closed);
  EXPECT_EQ(Exp().Data.Empty(), c.Closed);
  const bool saved = c.Answer == MessageAnswer::Yes && !c.SaveFails;
  EXPECT_EQ(SavedSize(Dir), saved ? 742u + 2 * 14 : 0u);
}

// The rows are a selection and not every combination: Cancel is tried both ways, No and the failed
// save by the title bar, and the successful save by the Exit command.
INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseCase{.Name = "TitleBarCancel",
                                                     .ByExitCommand = false,
                                                     .Answer = MessageAnswer::Cancel,
                                                     .SaveFails = false,
                                                     .Closed = false},
                                           CloseCase{.Name = "TitleBarNo",
                                                     .ByExitCommand = false,
                                                     .Answer = MessageAnswer::No,
                                                     .SaveFails = false,
                                                     .Closed = true},
                                           CloseCase{.Name = "ExitCancel",
                                                     .ByExitCommand = true,
                                                     .Answer = MessageAnswer::Cancel,
                                                     .SaveFails = false,
                                                     .Closed = false},
                                           CloseCase{.Name = "ExitYesSaved",
                                                     .ByExitCommand = true,
                                                     .Answer = MessageAnswer::Yes,
                                                     .SaveFails = false,
                                                     .Closed = true},
                                           CloseCase{.Name = "TitleBarYesSaveFailed",
                                                     .ByExitCommand = false,
                                                     .Answer = MessageAnswer::Yes,
                                                     .SaveFails = true,
                                                     .Closed = false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, ClosingWithoutUnsavedDataAsksNothing) {
  Make();
  ShowActive();
  // QWidget::close returns false when the close event is ignored, so true shows that the request
  // was accepted without a question.
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(Prompts.Messages.empty());
}

}  // namespace
