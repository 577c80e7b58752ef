// The message table, the save question and what New, Exit and closing by the title bar
// do with unsaved data.

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "resources/message_table.h"
#include "window_fixture.h"

namespace {

// One row of the expected message table: a code and the complete box it must produce. PrintTo
// makes the test framework print the code in a failure report instead of the raw bytes of the
// struct.
struct MessageCase {
  int Code;
  const char* Text;
  MessageIcon Icon;
  MessageButtons Buttons;
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.Code; }
};

class ShowMessageTest : public WindowTest, public ::testing::WithParamInterface<MessageCase> {};

// One Ok is queued for every row, even for code 3, whose box offers Yes, No and Cancel.
// ShowMessage is thus expected to hand back whatever answer the prompts give, without checking it
// against the buttons shown. The size is asserted before Messages[0] is read, because indexing an
// empty list would be undefined.
TEST_P(ShowMessageTest, ShowsTheEntryCaptionedKestrom) {
  Make();
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  EXPECT_EQ(Access::Prompts(*Window).ShowMessage(GetParam().Code), MessageAnswer::Ok);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  const MessageBoxRequest& asked = Prompts.Messages[0];
  EXPECT_EQ(asked.Caption, "Kestrom");
  EXPECT_EQ(asked.Text, GetParam().Text);
  EXPECT_EQ(asked.Icon, GetParam().Icon);
  EXPECT_EQ(asked.Buttons, GetParam().Buttons);
}

constexpr auto Ex = MessageIcon::Exclamation;
// This is the button set of a box, not MessageAnswer::Ok, which the test above scripts as the
// answer.
constexpr auto Ok = MessageButtons::Ok;

// The codes run from 1 to 10 without a gap. Only code 2 has the Stop icon and only code 3 offers a
// choice. Texts are compared whole, so a change of wording in the program needs the same change
// here.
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
  // 0 and 11 lie directly on either side of the valid codes 1 to 10. No answer is scripted,
  // because an unknown code must return None without opening a box.
  for (int code : {0, 11, 13, -3})
    EXPECT_EQ(Access::Prompts(*Window).ShowMessage(code), MessageAnswer::None);
  EXPECT_TRUE(Prompts.Messages.empty());
}

// Unsaved data of a loaded file, with a time axis that does not start at 0.
void MakeUnsaved(TMainWindow& w) {
  // Two points are added so that a kept experiment can be told from a cleared one by its count.
  Access::Exp(w).Data.Add(TDataPoint(10.0, 1500.0));
  Access::Exp(w).Data.Add(TDataPoint(20.0, 1600.0));
  Access::Exp(w).DataModified = true;
  // From here on the values are chosen to differ from those of an empty experiment: Untitled is
  // true and FileTitle is empty after New, the caption loses its "[old.frm]", the "10 s" becomes
  // "0", and fields 902 and 904 become blank. A reset that forgets one of them is then noticed.
  Access::Exp(w).Untitled = false;
  Access::Exp(w).FileTitle = "old.frm";
  Access::Texts(w).SetCaption(CaptionFor(Access::Exp(w).FileTitle));
  Access::Exp(w).Method.TimeMinText().Set("10 s");
  Access::Texts(w).SetStatusText(902, "20.0 s");
  Access::Texts(w).SetStatusText(904, "2");
}

// Stands in for the Save command: a save that succeeds marks the data saved.
void FakeSave(TMainWindow& w, bool succeeds) {
  // The flag is the only trace a save leaves here, so the code that asked for the save has to look
  // at DataModified afterwards to learn whether it worked. A failed save leaves it true.
  if (succeeds) Access::Exp(w).DataModified = false;
}

// One answer to the save question and what New must do after it. Name also becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct NewCase {
  const char* Name;
  MessageAnswer Answer;
  bool SaveSucceeds;  // what the Save command of a Yes does
  bool Discarded;
  std::vector<int> Sent;  // commands dispatched, New first
  friend void PrintTo(const NewCase& c, std::ostream* os) { *os << c.Name; }
};

class NewCommandTest : public WindowTest, public ::testing::WithParamInterface<NewCase> {};

// Runs New on unsaved data. With YesSaveFailed, for example, 101 asks the question, Yes dispatches
// 103, FakeSave leaves DataModified true, and New must give up with both points still there. With
// YesSaved the flag is cleared and New goes on to empty the experiment.
TEST_P(NewCommandTest, AsksTheSaveQuestion) {
  Make();
  RunHandlers = true;
  MakeUnsaved(*Window);
  // Command 103 arrives while the handler of New is still running. RunHandlers therefore has to be
  // true when 101 is dispatched and may be cleared only once 103 comes; clearing it earlier would
  // keep New itself from running.
  OnCommand = [this](int command) {
    if (command == 103) {
      FakeSave(*Window, GetParam().SaveSucceeds);
      RunHandlers = false;  // the stand-in replaces the Save handler
    }
  };
  Prompts.MessageAnswers = {GetParam().Answer};
  Window->Dispatch(101);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Data not saved. Save the file?");
  // The whole list is compared, so this checks both that a save is requested only after Yes and
  // that it comes after New.
  EXPECT_EQ(Sent, GetParam().Sent);
  const Experiment& s = Exp();
  if (GetParam().Discarded) {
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
    EXPECT_EQ(s.Data.Count(), 2);
    EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom - [old.frm]");
    EXPECT_EQ(s.Method.TimeMinText().Get(), "10 s");
    EXPECT_FALSE(s.Untitled);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NewCommandTest,
    ::testing::Values(NewCase{.Name = "Cancel",
                              .Answer = MessageAnswer::Cancel,
                              .SaveSucceeds = false,
                              .Discarded = false,
                              .Sent = {101}},
                      NewCase{.Name = "No",
                              .Answer = MessageAnswer::No,
                              .SaveSucceeds = false,
                              .Discarded = true,
                              .Sent = {101}},
                      // Yes saves first; the data goes only when it has been saved.
                      NewCase{.Name = "YesSaved",
                              .Answer = MessageAnswer::Yes,
                              .SaveSucceeds = true,
                              .Discarded = true,
                              .Sent = {101, 103}},
                      NewCase{.Name = "YesSaveFailed",
                              .Answer = MessageAnswer::Yes,
                              .SaveSucceeds = false,
                              .Discarded = false,
                              .Sent = {101, 103}},
                      // A box closed without an answer keeps the data.
                      NewCase{.Name = "NoAnswer",
                              .Answer = MessageAnswer::None,
                              .SaveSucceeds = false,
                              .Discarded = false,
                              .Sent = {101}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The point is added directly, which leaves DataModified alone. The question must depend on that
// flag and not on whether there are points: New clears them here without asking.
TEST_F(WindowTest, NewWithoutUnsavedDataAsksNothing) {
  Make();
  RunHandlers = true;
  Exp().Data.Add(TDataPoint(1.0, 2.0));  // loaded, not modified
  Window->Dispatch(101);
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_TRUE(Exp().Data.Empty());
}

// One way of closing combined with one answer. Closed is the expected outcome for both the window
// and its data.
struct CloseCase {
  const char* Name;
  bool ByExitCommand;  // else the title bar's close request
  MessageAnswer Answer;
  bool SaveSucceeds;
  bool Closed;
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.Name; }
};

class CloseTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, SaveQuestionMayKeepTheWindow) {
  Make();
  // The window must be visible first; otherwise the isVisible check below would hold for the
  // closed cases even if closing did nothing.
  ShowActive();
  RunHandlers = true;
  MakeUnsaved(*Window);
  OnCommand = [this](int command) {
    if (command == 103) {
      FakeSave(*Window, GetParam().SaveSucceeds);
      RunHandlers = false;  // the stand-in replaces the Save handler
    }
  };
  Prompts.MessageAnswers = {GetParam().Answer};
  if (GetParam().ByExitCommand) {
    Window->Dispatch(108);
  } else {
    Window->close();
  }
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Window->isVisible(), !GetParam().Closed);
  // Closing also empties the experiment, while a refused close must leave the points in place, so
  // one flag predicts both results.
  EXPECT_EQ(Exp().Data.Empty(), GetParam().Closed);
  // Sent is searched rather than compared whole because Exit puts its own 108 in the list, while
  // the title bar's request does not go through Dispatch here.
  const bool saved = std::find(Sent.begin(), Sent.end(), 103) != Sent.end();
  EXPECT_EQ(saved, GetParam().Answer == MessageAnswer::Yes);
}

// A selection rather than all combinations: Cancel is tried both ways, No and the failed save only
// from the title bar, and the successful save only through Exit.
INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseCase{.Name = "TitleBarCancel",
                                                     .ByExitCommand = false,
                                                     .Answer = MessageAnswer::Cancel,
                                                     .SaveSucceeds = false,
                                                     .Closed = false},
                                           CloseCase{.Name = "TitleBarNo",
                                                     .ByExitCommand = false,
                                                     .Answer = MessageAnswer::No,
                                                     .SaveSucceeds = false,
                                                     .Closed = true},
                                           CloseCase{.Name = "ExitCancel",
                                                     .ByExitCommand = true,
                                                     .Answer = MessageAnswer::Cancel,
                                                     .SaveSucceeds = false,
                                                     .Closed = false},
                                           CloseCase{.Name = "ExitYesSaved",
                                                     .ByExitCommand = true,
                                                     .Answer = MessageAnswer::Yes,
                                                     .SaveSucceeds = true,
                                                     .Closed = true},
                                           CloseCase{.Name = "TitleBarYesSaveFailed",
                                                     .ByExitCommand = false,
                                                     .Answer = MessageAnswer::Yes,
                                                     .SaveSucceeds = false,
                                                     .Closed = false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, ClosingWithoutUnsavedDataAsksNothing) {
  Make();
  ShowActive();
  // QWidget::close returns true only when the close event was accepted, so this shows that the
  // window did not refuse.
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(Prompts.Messages.empty());
}

}  // namespace
