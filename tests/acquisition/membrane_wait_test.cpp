// The wait for a membrane at the start of Run and Continue.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run_fixture.h"

namespace {

enum class Start { Run, Continue };

class MembraneWait : public RunFixture, public ::testing::WithParamInterface<Start> {
 protected:
  CommandOutcome Begin() { return GetParam() == Start::Run ? Control.Run() : Control.Continue(); }
};

TEST_P(MembraneWait, ReadsUntilAReadingAbove100) {
  Kapmod->Readings = {0, 100, 99, 101};
  ClearLogs();

  EXPECT_EQ(CommandOutcome::Done, Begin());

  EXPECT_EQ(4, CountCalls("KapmodRead"));
  EXPECT_EQ(3, Host.Polls);  // after each reading that was not a membrane
  const auto waiting = std::find(Host.Calls.begin(), Host.Calls.end(), "Status(901,  Waiting)");
  const auto measuring = std::find(Host.Calls.begin(), Host.Calls.end(), "Status(901,Measuring)");
  ASSERT_NE(Host.Calls.end(), waiting);
  EXPECT_LT(waiting, measuring);
  EXPECT_FALSE(Control.StopPending());
}

TEST_P(MembraneWait, EscapeEndsTheWaitWhateverTheConverterAnswers) {
  Kapmod->Reading = 0;
  // Not answering at all once the wait has begun: still only Escape ends the wait.
  Host.DuringPump = [this] { Kapmod->Ready = false; };
  Host.EscapeAfterPolls = 500;

  EXPECT_EQ(CommandOutcome::EscapeDuringWait, Begin());

  EXPECT_EQ(500, Host.Polls);
  EXPECT_EQ(500, Kapmod->Reads);
  EXPECT_TRUE(Control.StopPending());
  // The run has started; the Escape key press then stops it.
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
}

TEST_P(MembraneWait, AfterEscapeTheFirstTickStopsWithoutRecording) {
  Kapmod->Reading = 50;
  Host.EscapeAfterPolls = 3;
  ASSERT_EQ(CommandOutcome::EscapeDuringWait, Begin());
  const auto reads = Kapmod->Reads;

  ASSERT_TRUE(FireTimer());

  EXPECT_EQ(reads, Kapmod->Reads);
  EXPECT_TRUE(Exp.Data.Empty());
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_FALSE(Host.TimerRunning);
  EXPECT_FALSE(Control.StopPending());
}

TEST_P(MembraneWait, TheWindowsStopAfterEscapeEndsTheRun) {
  Kapmod->Reading = 50;
  Host.EscapeAfterPolls = 1;
  ASSERT_EQ(CommandOutcome::EscapeDuringWait, Begin());

  Control.Stop();

  EXPECT_FALSE(Control.StopPending());
  EXPECT_FALSE(FireTimer());
  EXPECT_TRUE(Exp.Data.Empty());
}

TEST_P(MembraneWait, NoWaitWhenTheOptionIsOff) {
  Exp.Options.WaitForMembrane = 0;
  Kapmod->Reading = 0;
  EXPECT_EQ(CommandOutcome::Done, Begin());
  EXPECT_EQ(0, Kapmod->Reads);
  EXPECT_EQ(0, std::count(Host.Calls.begin(), Host.Calls.end(), "Status(901,  Waiting)"));
}

TEST_P(MembraneWait, BeginBeepFollowsTheWaitOnlyWhenOn) {
  Exp.Options.BeginBeep = 0;
  Begin();
  EXPECT_EQ(0, Host.Beeps);
}

TEST_P(MembraneWait, NoTickRunsInsideTheWait) {
  Control.Pause();  // monitoring: its 300 ms timer runs into the wait
  Kapmod->Readings = {0, 0, 0, 500};
  const auto reads = Kapmod->Reads;
  Host.DuringPump = [this] { Control.Tick(); };

  Begin();

  EXPECT_EQ(reads + 4, Kapmod->Reads);
  EXPECT_TRUE(Exp.Data.Empty());
}

INSTANTIATE_TEST_SUITE_P(RunAndContinue, MembraneWait,
                         ::testing::Values(Start::Run, Start::Continue), [](const auto& info) {
                           return std::string(info.param == Start::Run ? "Run" : "Continue");
                         });

}  // namespace
