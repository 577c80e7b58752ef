// The run commands as the keys reach them: R starts a run, R again while recording does
// nothing, Esc stops it; a run over unsaved data asks the save question first.

#include <QTest>

#include "app/run_commands.h"
#include "window_fixture.h"

namespace {

class RunKeysTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Make();
    ShowActive();
    RunHandlers = true;
  }
};

TEST_F(RunKeysTest, RAgainWhileRecordingDoesNothingEscStops) {
  Window->State.Data.Add(TDataPoint(5.0, 100.0));  // loaded data, not modified
  QTest::keyClick(Window.get(), Qt::Key_R);
  ASSERT_EQ(Window->RunState(), 201);
  EXPECT_TRUE(Window->WindowTimerRunning());
  EXPECT_EQ(Window->WindowTimerInterval(), 100);  // the default period, 0.1 s
  EXPECT_NE(Window->RunDC(), nullptr);
  EXPECT_EQ(Window->StatusText(901), "Measuring");
  EXPECT_TRUE(Window->State.Data.Empty());
  EXPECT_TRUE(Window->State.DataModified);
  EXPECT_EQ(Prompts.Beeps, 1);  // the begin beep
  Window->State.Data.Add(TDataPoint(1.0, 200.0));

  QTest::keyClick(Window.get(), Qt::Key_R);
  EXPECT_EQ(Window->RunState(), 201);
  EXPECT_EQ(Window->State.Data.Count(), 1);
  EXPECT_TRUE(Prompts.Messages.empty());

  QTest::keyClick(Window.get(), Qt::Key_Escape);
  EXPECT_EQ(Window->RunState(), 203);
  EXPECT_FALSE(Window->WindowTimerRunning());
  EXPECT_EQ(Window->RunDC(), nullptr);
  EXPECT_EQ(Window->StatusText(901), "");
  EXPECT_FALSE(Window->RunCommands().Control().ModulesClaimed());
  EXPECT_EQ(Sent, (std::vector<int>{201, 201, 203}));
}

TEST_F(RunKeysTest, RunOverUnsavedDataCancelledKeepsIt) {
  Window->State.Data.Add(TDataPoint(5.0, 100.0));
  Window->State.DataModified = true;
  Prompts.MessageAnswers = {MessageAnswer::Cancel};
  QTest::keyClick(Window.get(), Qt::Key_R);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Data not saved. Save the file?");
  EXPECT_EQ(Window->RunState(), 203);
  EXPECT_EQ(Window->State.Data.Count(), 1);
  EXPECT_FALSE(Window->WindowTimerRunning());
}

TEST_F(RunKeysTest, WithoutModulesRunSaysSystemNotReady) {
  Window.reset();
  Modules = ModuleSet{};
  Window = std::make_unique<TMainWindow>(MainWindowEnvironment{Modules, Prompts, Clock, Dir});
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Window->Dispatch(201);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "System not ready");
  EXPECT_EQ(Window->RunState(), 203);
}

}  // namespace
