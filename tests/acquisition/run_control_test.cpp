// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The run control: every state with every command, the module sequences, the save
// question and the module failures.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "run_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The exact module calls of a claim followed by the start of measuring. Both ready checks come
// before both owner checks, and both before the first claim, so a refusal leaves nothing half
// claimed. The electrode setting 3 near the end is the option set by CommandFixture; another value
// there would break each comparison with this log.
const Log ClaimAndStart = {"KapmodReady",          "VoltanReady",
                           "KapmodOwner",          "VoltanOwner",
                           "KapmodClaim(Kestrom)", "VoltanClaim(Kestrom)",
                           "VoltanSetOutputA(0)",  "VoltanSetOutputB(0)",
                           "KapmodZero",           "KapmodSetElectrodes(2)",
                           "TicklibDelay(5)",      "KapmodPrepare",
                           "TicklibDelay(5)",      "KapmodSetElectrodes(3)",
                           "TicklibDelay(50)"};

// The module calls that undo a claim. A claim with an empty name gives the module up, which is why
// counting "KapmodClaim(Kestrom)" counts claims and not releases. The delay of 10 ms moves the
// fake clock, so a time noted before the release lies 10 ms behind the clock afterwards.
const Log Release = {"KapmodSetElectrodes(2)", "TicklibDelay(10)", "KapmodFinish", "KapmodClaim()",
                     "VoltanClaim()"};

// Joins expected logs in the order given, so a test can put single calls before or after a shared
// sequence and still compare the whole log at once.
Log Concat(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The user commands as values, so that the state table and the claim failures can take a command
// as a test parameter.
enum class Command { Run, Pause, Stop, Continue };

// Forms part of the generated test names, so each result must be letters only and differ from the
// others.
const char* CommandName(Command c) {
  switch (c) {
    case Command::Run:
      return "Run";
    case Command::Pause:
      return "Pause";
    case Command::Stop:
      return "Stop";
    case Command::Continue:
      return "Continue";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new command lacks a case.
  return "?";
}

class CommandFixture : public RunFixture {
 protected:
  // Fixes the electrode option that ClaimAndStart ends with, so the logs don't depend on the
  // option's default.
  CommandFixture() { Exp.Options.Electrodes = 3; }

  // Stop returns nothing, so it is reported as Done even when the run was already stopped; the
  // table's Stopped/Stop row relies on this.
  CommandOutcome Do(Command c) {
    switch (c) {
      case Command::Run:
        return Control.Run();
      case Command::Pause:
        return Control.Pause();
      case Command::Stop:
        Control.Stop();
        return CommandOutcome::Done;
      case Command::Continue:
        return Control.Continue();
    }
    return CommandOutcome::Ignored;
  }

  // Brings a fresh, stopped control to the wanted state through its public commands only. Pause
  // leads to two states: Paused after Run, Monitoring straight from Stopped. Its calls fill the
  // logs, so callers clear them before the command under test.
  void Reach(RunStateCode state) {
    switch (state) {
      case RunStateCode::Stopped:
        break;
      case RunStateCode::Recording:
        Control.Run();
        break;
      case RunStateCode::Paused:
        Control.Run();
        Control.Pause();
        break;
      case RunStateCode::Monitoring:
        Control.Pause();
        break;
    }
    ASSERT_EQ(state, Control.RunState());
  }
};

// ---- Every state with every command ----

struct TransitionCase {
  // One row of the state table: the state to start from, the command, and everything the command
  // may change.
  RunStateCode From;
  Command Cmd;
  CommandOutcome Outcome;
  RunStateCode To;
  // Counts claims made under the program's name, so it is 1 only when starting from Stopped; in
  // the other states the modules are already held.
  int Claims;      // claims of the converter made by the command
  bool Released;   // the release sequence ran
  bool DataKept;   // the point present before the command is still there
  int QuerySaves;  // save questions asked
  // For example, 100 is the sampling interval of a recording and 300 the interval while paused or
  // monitoring.
  int TimerMs;     // interval the timer was (re)started with, 0 when not started
};

class StateTable : public CommandFixture, public ::testing::WithParamInterface<TransitionCase> {};

// Runs one row. Besides the row's own values it checks two rules that hold in each state: modules
// held and timer running go together with not being stopped, and an ignored command has no effect
// on modules or host.
TEST_P(StateTable, CommandMovesToItsState) {
  const TransitionCase& c = GetParam();
  Reach(c.From);
  // Added after the state is reached, because a Run from Stopped replaces the data and would
  // remove a point added earlier.
  Exp.Data.Add(TDataPoint(1.0, 2.0));
  ClearLogs();
  // Reaching Recording or Paused has already asked once through Run, so only the difference
  // belongs to the command.
  const int askedBefore = Host.QuerySaves;

  EXPECT_EQ(c.Outcome, Do(c.Cmd));

  EXPECT_EQ(c.To, Control.RunState());
  EXPECT_EQ(c.Claims, CountCalls("KapmodClaim(Kestrom)"));
  EXPECT_EQ(c.Released, CountCalls("KapmodFinish") == 1);
  EXPECT_EQ(c.DataKept ? 1 : 0, Exp.Data.Count());
  EXPECT_EQ(c.QuerySaves, Host.QuerySaves - askedBefore);
  // Keeps the last timer start, or stays empty if there was none. The search at position 0 is a
  // prefix test, so "StopTimer" doesn't match.
  std::string started;
  for (const auto& call : Host.Calls) {
    if (call.rfind("StartTimer", 0) == 0) started = call;
  }
  // A row with 300 expects "StartTimer(300)"; a row with 0 expects the empty string, that is, no
  // start at all.
  EXPECT_EQ(c.TimerMs ? "StartTimer(" + std::to_string(c.TimerMs) + ")" : "", started);
  // The modules are held and the timer runs exactly while not stopped.
  const bool stopped = c.To == RunStateCode::Stopped;
  EXPECT_EQ(!stopped, Control.ModulesClaimed());
  EXPECT_EQ(!stopped, Host.TimerRunning);
  // Stricter than an unchanged state: not even a status text or a clock reading is allowed.
  if (c.Outcome == CommandOutcome::Ignored) {
    EXPECT_TRUE(Fakes->Log.empty());
    EXPECT_TRUE(Host.Calls.empty());
  }
}

using O = CommandOutcome;
using S = RunStateCode;
// clang-format off
const TransitionCase Transitions[] = {
    {.From = S::Stopped,    .Cmd = Command::Run,      .Outcome = O::Done,    .To = S::Recording,
     .Claims = 1, .Released = false, .DataKept = false, .QuerySaves = 1, .TimerMs = 100},
    {.From = S::Stopped,    .Cmd = Command::Pause,    .Outcome = O::Done,    .To = S::Monitoring,
     .Claims = 1, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs = 300},
    {.From = S::Stopped,    .Cmd = Command::Stop,     .Outcome = O::Done,    .To = S::Stopped,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Stopped,    .Cmd = Command::Continue, .Outcome = O::Done,    .To = S::Recording,
     .Claims = 1, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs = 100},
    {.From = S::Recording,  .Cmd = Command::Run,      .Outcome = O::Ignored, .To = S::Recording,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Recording,  .Cmd = Command::Pause,    .Outcome = O::Done,    .To = S::Paused,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs = 300},
    {.From = S::Recording,  .Cmd = Command::Stop,     .Outcome = O::Done,    .To = S::Stopped,
     .Claims = 0, .Released = true,  .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Recording,  .Cmd = Command::Continue, .Outcome = O::Ignored, .To = S::Recording,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Paused,     .Cmd = Command::Run,      .Outcome = O::Done,    .To = S::Recording,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs = 100},
    {.From = S::Paused,     .Cmd = Command::Pause,    .Outcome = O::Ignored, .To = S::Paused,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Paused,     .Cmd = Command::Stop,     .Outcome = O::Done,    .To = S::Stopped,
     .Claims = 0, .Released = true,  .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Paused,     .Cmd = Command::Continue, .Outcome = O::Done,    .To = S::Recording,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs = 100},
    {.From = S::Monitoring, .Cmd = Command::Run,      .Outcome = O::Done,    .To = S::Recording,
     .Claims = 0, .Released = false, .DataKept = false, .QuerySaves = 1, .TimerMs = 100},
    {.From = S::Monitoring, .Cmd = Command::Pause,    .Outcome = O::Ignored, .To = S::Monitoring,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Monitoring, .Cmd = Command::Stop,     .Outcome = O::Done,    .To = S::Stopped,
     .Claims = 0, .Released = true,  .DataKept = true,  .QuerySaves = 0, .TimerMs =   0},
    {.From = S::Monitoring, .Cmd = Command::Continue, .Outcome = O::Done,    .To = S::Recording,
     .Claims = 0, .Released = false, .DataKept = true,  .QuerySaves = 0, .TimerMs = 100},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(AllStatesAllCommands, StateTable, ::testing::ValuesIn(Transitions),
                         [](const auto& info) {
                           // State and command together are unique over the table, as test names
                           // must be.
                           return std::string(StateName(info.param.From)) +
                                  CommandName(info.param.Cmd);
                         });

// ---- The sequences of a new run and of Stop ----

TEST_F(CommandFixture, RunClaimsStartsStampsAndDrawsInOrder) {
  // A value unlike a plain default, so that ZeroValue below can only have come from the converter.
  Kapmod->Zero = 251.5;
  // Month, day, minute and second have one digit, so the stamps below also show the padding with
  // zeros.
  Clock.DateTime = LocalDateTime{2024, 3, 9, 14, 5, 9};
  // A start of the time axis other than 0, which the new run must set back to 0 in both the text
  // and the parsed axis.
  Exp.Method.TimeMinText().Set("5 s");
  Exp.ParseAxes();
  Exp.Data.Add(TDataPoint(1.0, 2.0));
  // The save question is expected in the log although nothing is modified: the control asks the
  // host in either case.
  Exp.DataModified = false;
  Exp.Untitled = false;

  ASSERT_EQ(CommandOutcome::Done, Control.Run());

  // After the start sequence one reading ends the wait for a membrane, then the module's clock is
  // read for the start time.
  EXPECT_EQ(Concat({ClaimAndStart, {"KapmodRead", "TicklibTime"}}), Fakes->Log);
  // The question comes first, before anything is replaced, and the timer starts last, so no tick
  // can arrive before the run is set up. Host and module calls are in separate logs, so the order
  // between the two isn't checked here.
  EXPECT_EQ((Log{"QuerySave", "Status(902,)", "LiftPen", "PointsReplaced", "Caption(Kestrom)",
                 "DrawGraphFrame", "TakeRunDC", "Status(901,  Waiting)", "Beep",
                 "Status(901,Measuring)", "StartTimer(100)"}),
            Host.Calls);
  EXPECT_EQ("2024.03.09", Exp.Method.DateText.Get());
  EXPECT_EQ("14:05:09", Exp.Method.TimeText.Get());
  EXPECT_EQ("0", Exp.Method.TimeMinText().Get());
  EXPECT_EQ(0.0, Exp.TimeAxis.Low);
  // Nothing recorded yet: the first point marks the data unsaved.
  EXPECT_FALSE(Exp.DataModified);
  EXPECT_TRUE(Exp.Untitled);
  EXPECT_TRUE(Exp.Data.Empty());
  EXPECT_EQ(251.5, Control.ZeroValue());
  EXPECT_EQ(Clock.SystemMillis(), Control.LastZeroTime());
  // Goes with the interval of 100 ms: 8 % of the period. The period of 2 s used further down gives
  // 160 ms by the same share.
  EXPECT_EQ(8, Control.AveragingTime());
  // Exact equality works because reading the clock was the last module call, so the fake time
  // hasn't moved since.
  EXPECT_EQ(RoundReal6(Ticklib->Now() / 1000.0), Control.StartTime());
  EXPECT_TRUE(Host.RunDCHeld);
}

TEST_F(CommandFixture, StopOfARecordingNotesTheHaltTimeAndReleasesEverything) {
  Control.Run();
  Fakes->Time.Advance(2'500'000);
  ClearLogs();

  Control.Stop();

  // Stopping from Recording reads the clock before the release, so the release's delay isn't
  // counted as measuring time.
  EXPECT_EQ(Concat({{"TicklibTime"}, Release}), Fakes->Log);
  EXPECT_EQ((Log{"StopTimer", "ReleaseRunDC", "Status(901,)", "Status(903,)"}), Host.Calls);
  // The 10 ms taken off are the delay within Release, which passed after the halt time was noted.
  EXPECT_EQ(RoundReal6((Ticklib->Now() - 10) / 1000.0), Control.HaltTime());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_TRUE(Kapmod->Owner.empty());
  EXPECT_TRUE(Voltan->Owner.empty());
  EXPECT_FALSE(Host.RunDCHeld);
}

// Pause has already noted the halt time. The 5 s that pass before Stop would show up if Stop read
// the clock again, and the expected log is Release alone, without "TicklibTime".
TEST_F(CommandFixture, StopOfAPausedRunKeepsTheHaltTimeOfThePause) {
  Control.Run();
  Fakes->Time.Advance(1'000'000);
  Control.Pause();
  const double halt = Control.HaltTime();
  Fakes->Time.Advance(5'000'000);
  ClearLogs();

  Control.Stop();

  EXPECT_EQ(Release, Fakes->Log);
  EXPECT_EQ(halt, Control.HaltTime());
}

// Monitoring shows live values without storing points. Since it already holds the modules, the Run
// that follows neither claims them nor takes a new zero, but it does ask the save question, as a
// Run from Stopped does.
TEST_F(CommandFixture, PauseWhileStoppedMonitorsAndRunThenStartsWithoutClaimingAgain) {
  ASSERT_EQ(CommandOutcome::Done, Control.Pause());
  EXPECT_EQ(RunStateCode::Monitoring, Control.RunState());
  EXPECT_EQ("   Pause", Host.Status[StatusState]);
  EXPECT_EQ("", Host.Status[StatusCount]);
  // The averaging time and the interval of monitoring are fixed at 200 and 300 ms, apart from the
  // 8 and 100 ms of a recording.
  EXPECT_EQ(200, Control.AveragingTime());
  EXPECT_EQ(300, Host.TimerInterval);
  ASSERT_TRUE(FireTimer());
  EXPECT_EQ("1.000 nF", Host.Status[StatusCapacitance]);
  EXPECT_TRUE(Exp.Data.Empty());

  ClearLogs();
  Exp.DataModified = true;
  ASSERT_EQ(CommandOutcome::Done, Control.Run());
  EXPECT_EQ(1, Host.QuerySaves);
  EXPECT_EQ(0, CountCalls("KapmodClaim(Kestrom)"));
  EXPECT_EQ(0, CountCalls("KapmodZero"));
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());
}

// ---- The save question ----

class SaveCancelled : public CommandFixture, public ::testing::WithParamInterface<RunStateCode> {};

// A cancelled question ends in Stopped from either state, so a Run from monitoring also gives up
// the modules and the timer. Data, modified flag and time stamp must stay as they were.
TEST_P(SaveCancelled, RunStopsAndKeepsTheData) {
  Reach(GetParam());
  Exp.Data.Add(TDataPoint(1.0, 2.0));
  Exp.DataModified = true;
  // A marker without a leading zero, which a stamp in the run's own format couldn't produce.
  Exp.Method.TimeText.Set("9:00:00");
  Host.QuerySaveAnswer = false;
  ClearLogs();

  EXPECT_EQ(CommandOutcome::SaveCancelled, Control.Run());

  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_EQ(1, Exp.Data.Count());
  EXPECT_TRUE(Exp.DataModified);
  EXPECT_EQ("9:00:00", Exp.Method.TimeText.Get());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_FALSE(Host.TimerRunning);
  EXPECT_EQ(0, CountCalls("KapmodClaim(Kestrom)"));
  // Only from monitoring were there modules to release.
  EXPECT_EQ(GetParam() == RunStateCode::Monitoring ? 1 : 0, CountCalls("KapmodFinish"));
}

// Only these two states ask: Run is ignored while recording and goes on with the same data from
// Paused.
INSTANTIATE_TEST_SUITE_P(FromStoppedAndMonitoring, SaveCancelled,
                         ::testing::Values(RunStateCode::Stopped, RunStateCode::Monitoring),
                         [](const auto& info) { return std::string(StateName(info.param)); });

// ---- Modules not ready or held by another program ----

struct ClaimFailure {
  // The states of the two modules before the command, and the refusal expected from them. An empty
  // owner means that the module is free.
  const char* Name;
  bool KapmodReady;
  bool VoltanReady;
  const char* KapmodOwner;
  const char* VoltanOwner;
  // 1 when a module isn't ready, 2 when another owner holds it.
  int Message;
  Log Calls;  // the whole call sequence up to the refusal
};

class ClaimFails : public CommandFixture,
                   public ::testing::WithParamInterface<std::tuple<ClaimFailure, Command>> {};

// The checks end at the first failure, so the expected log also shows which check refused. With
// "ConverterHeld" it ends at "KapmodOwner" and the other module's owner is never asked for. No
// claim appears in any of these logs, so there is nothing to release.
TEST_P(ClaimFails, MessageAndNothingChanges) {
  const auto& [failure, command] = GetParam();
  Kapmod->Ready = failure.KapmodReady;
  Voltan->Ready = failure.VoltanReady;
  Kapmod->Owner = failure.KapmodOwner;
  Voltan->Owner = failure.VoltanOwner;
  Exp.Data.Add(TDataPoint(1.0, 2.0));
  Exp.Method.TimeText.Set("9:00:00");
  Exp.DataModified = false;

  EXPECT_EQ(CommandOutcome::ModulesUnavailable, Do(command));

  EXPECT_EQ(failure.Calls, Fakes->Log);
  EXPECT_EQ(std::vector<int>{failure.Message}, Host.Messages);
  EXPECT_EQ(RunStateCode::Stopped, Control.RunState());
  EXPECT_FALSE(Control.ModulesClaimed());
  EXPECT_FALSE(Host.TimerRunning);
  EXPECT_EQ(1, Exp.Data.Count());
  EXPECT_FALSE(Exp.DataModified);
  EXPECT_EQ("9:00:00", Exp.Method.TimeText.Get());
  // In Run the save question has already been answered.
  EXPECT_EQ(command == Command::Run ? 1 : 0, Host.QuerySaves);
}

// Each of the four failures is combined with the three commands that claim modules, giving 12
// tests. Stop is left out because it claims nothing. The initializers go by position and must
// follow the order of the fields in ClaimFailure.
INSTANTIATE_TEST_SUITE_P(
    NotReadyOrHeld, ClaimFails,
    ::testing::Combine(
        ::testing::Values(
            ClaimFailure{"ConverterNotReady", false, true, "", "", 1, {"KapmodReady"}},
            ClaimFailure{"VoltanNotReady", true, false, "", "", 1, {"KapmodReady", "VoltanReady"}},
            ClaimFailure{"ConverterHeld",
                         true,
                         true,
                         "Other",
                         "",
                         2,
                         {"KapmodReady", "VoltanReady", "KapmodOwner"}},
            ClaimFailure{"VoltanHeld",
                         true,
                         true,
                         "",
                         "Other",
                         2,
                         {"KapmodReady", "VoltanReady", "KapmodOwner", "VoltanOwner"}}),
        ::testing::Values(Command::Run, Command::Pause, Command::Continue)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).Name) + CommandName(std::get<1>(info.param));
    });

// The empty log shows that a missing module is noticed before any other module is asked whether it
// is ready.
TEST_F(CommandFixture, AMissingModuleCountsAsNotReady) {
  Modules.Ticklib.reset();
  EXPECT_EQ(CommandOutcome::ModulesUnavailable, Control.Run());
  EXPECT_EQ(std::vector<int>{1}, Host.Messages);
  EXPECT_TRUE(Fakes->Log.empty());
}

// ClaimModules treats modules held by this program's own run like modules held by another: it
// refuses with message 2 and leaves the recording alone. Once the run has stopped, the same call
// succeeds without starting a run.
TEST_F(CommandFixture, CalibrationClaimFindsTheModulesHeldByTheRun) {
  Control.Run();
  ClearLogs();

  EXPECT_FALSE(Control.ClaimModules());
  EXPECT_EQ(std::vector<int>{2}, Host.Messages);
  EXPECT_EQ(RunStateCode::Recording, Control.RunState());

  Control.Stop();
  EXPECT_TRUE(Control.ClaimModules());
  EXPECT_TRUE(Control.ModulesClaimed());
  Control.ReleaseModules();
  EXPECT_FALSE(Control.ModulesClaimed());
  ClearLogs();
  Control.ReleaseModules();  // nothing held: nothing done
  EXPECT_TRUE(Fakes->Log.empty());
}

// ---- A timer message let through by the save question's message box ----

TEST_F(CommandFixture, TickDuringTheSaveQuestionIsIgnored) {
  Control.Pause();  // monitoring: the 300 ms timer runs
  // Taken while monitoring, after the reads of its start, so that only those made during Run are
  // compared.
  const auto readsBefore = Kapmod->Reads;
  // Calls Tick from within Run, as a message box that lets timer messages through would. A tick
  // that wasn't ignored would add the readings of its averaging window to the count.
  Host.DuringQuerySave = [this] { Control.Tick(); };

  Control.Run();

  // The only reading is the one that ended the wait for a membrane.
  EXPECT_EQ(readsBefore + 1, Kapmod->Reads);
}

// ---- The option commands' hooks ----

TEST_F(CommandFixture, PeriodChangeRestartsTheTimerOnlyWhileRecording) {
  Exp.Method.Period.Set(2.0);
  Control.RestartSamplingTimer();
  EXPECT_FALSE(Host.TimerRunning);

  Control.Run();
  Exp.Method.Period.Set(0.5);
  Control.RestartSamplingTimer();
  EXPECT_EQ(500, Host.TimerInterval);
  // Recomputing it for the period of 0.5 s would give 40 ms.
  EXPECT_EQ(160, Control.AveragingTime());  // from period 2 s; not recomputed by the command

  Control.Pause();
  Exp.Method.Period.Set(1.0);
  Control.RestartSamplingTimer();
  EXPECT_EQ(300, Host.TimerInterval);
}

// Works without a run. Damping 100 gives 40 % of the period: 400 ms for 1 s. For 10 s that would
// be 4000 ms, but the result is held at 2000.
TEST_F(CommandFixture, DampingChangeRecomputesTheAveragingTime) {
  Exp.Method.Damping.Set(100);
  Exp.Method.Period.Set(1.0);
  Control.UpdateAveragingTime();
  EXPECT_EQ(400, Control.AveragingTime());
  Exp.Method.Period.Set(10.0);
  Control.UpdateAveragingTime();
  EXPECT_EQ(2000, Control.AveragingTime());
}

// While stopped the modules aren't held, so the command must not touch them. While monitoring it
// makes the one switching call, without the delays of the start sequence.
TEST_F(CommandFixture, ElectrodesSwitchAtOnceUnlessStopped) {
  Exp.Options.Electrodes = 4;
  Control.SwitchElectrodes();
  EXPECT_TRUE(Fakes->Log.empty());

  Control.Pause();
  // Removes the switch to 4 that the start of monitoring made itself, so the call found below
  // belongs to the command.
  ClearLogs();
  Control.SwitchElectrodes();
  EXPECT_EQ(Log{"KapmodSetElectrodes(4)"}, Fakes->Log);
}

}  // namespace
