// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The run commands as the keys reach them: R starts a run, R again while recording does
// nothing, Esc stops it; a run over unsaved data asks the save question first.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "app/control_row.h"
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
  Exp().Data.Add(TDataPoint(5.0, 100.0));  // loaded data, not modified
  QTest::keyClick(Window.get(), Qt::Key_R);
  ASSERT_EQ(RunState(), RunStateCode::Recording);
  EXPECT_TRUE(Timer().isActive());
  EXPECT_EQ(Timer().interval(), 100);  // the default period, 0.1 s
  EXPECT_NE(Graph().RunDC(), nullptr);
  EXPECT_EQ(Texts().StatusText(901), "Measuring");
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_FALSE(Exp().DataModified);  // nothing recorded yet
  EXPECT_EQ(Prompts.Beeps, 1);       // the begin beep
  Exp().Data.Add(TDataPoint(1.0, 200.0));

  QTest::keyClick(Window.get(), Qt::Key_R);
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  EXPECT_EQ(Exp().Data.Count(), 1);
  EXPECT_TRUE(Prompts.Messages.empty());

  QTest::keyClick(Window.get(), Qt::Key_Escape);
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ(Graph().RunDC(), nullptr);
  EXPECT_EQ(Texts().StatusText(901), "");
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_EQ(Sent, (std::vector<int>{201, 201, 203}));
}

// Input that arrives while the run waits for a membrane is swallowed; Escape ends the
// wait, and being the Stop key, stops the run that has just started.
TEST_F(RunKeysTest, EscapeEndsTheMembraneWaitAndStopsTheRun) {
  auto& kapmod = static_cast<TFakeKapmod&>(*Modules.Kapmod);
  int reads = 0;
  std::string stateWhileWaiting;
  kapmod.OnRead = [&]() -> std::uint16_t {
    // A millisecond of the system clock a reading: the wait looks at the events after the
    // first reading and then every 5 ms, so after reading 6 here.
    Clock.Advance(1);
    if (++reads == 3) {
      stateWhileWaiting = Texts().StatusText(901);
      QWidget* run = Controls().Button(201);
      const QPointF at(5, 5);
      QCoreApplication::postEvent(
          run, new QMouseEvent(QEvent::MouseButtonPress, at, run->mapToGlobal(at), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier));
      QCoreApplication::postEvent(
          run, new QMouseEvent(QEvent::MouseButtonRelease, at, run->mapToGlobal(at), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier));
      QCoreApplication::postEvent(Window.get(),
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier));
      QCoreApplication::postEvent(Window.get(),
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
    if (reads > 10000) {
      ADD_FAILURE() << "Escape did not end the wait";
      return 1000;
    }
    return 50;  // no membrane
  };
  QTest::keyClick(Window.get(), Qt::Key_R);
  EXPECT_EQ(stateWhileWaiting, "  Waiting");
  EXPECT_LT(reads, 10);
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
  EXPECT_FALSE(Timer().isActive());
  EXPECT_EQ(Graph().RunDC(), nullptr);
  EXPECT_TRUE(Exp().Data.Empty());
  EXPECT_EQ(Sent, std::vector<int>{201});  // neither the click nor P nor Escape was a command
}

TEST_F(RunKeysTest, RunOverUnsavedDataCancelledKeepsIt) {
  Exp().Data.Add(TDataPoint(5.0, 100.0));
  Exp().DataModified = true;
  Prompts.MessageAnswers = {MessageAnswer::Cancel};
  QTest::keyClick(Window.get(), Qt::Key_R);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Data not saved. Save the file?");
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
  EXPECT_EQ(Exp().Data.Count(), 1);
  EXPECT_FALSE(Timer().isActive());
}

TEST_F(RunKeysTest, WithoutModulesRunSaysSystemNotReady) {
  Window.reset();
  Modules = ModuleSet{};
  Window = std::make_unique<TMainWindow>(
      MainWindowEnvironment{Modules, Prompts, Clock, Dir, JournalDir});
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Window->Dispatch(201);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "System not ready");
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
}

}  // namespace
