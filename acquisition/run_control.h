// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The state machine of a measurement and its sampling tick: the commands Run, Pause, Stop
// and Continue, the claiming, starting and releasing of the modules, the time base that
// leaves paused and stopped time out of the recorded times, the wait for a membrane, and
// the tick that reads the converter, stores a point and applies the stop conditions.
//
// Plain C++ on the window's one thread. The main window owns one TRunControl, calls its
// commands from the command handlers and Tick from the sampling timer; the effects on the
// window go through TRunHost. The beginning of each recording (Run, Continue) and every
// point the tick stores are told to the experiment's observers (Experiment::Observers): the
// window's recording journal keeps the point, its graph draws it on the live canvas.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/run_host.h"
#include "acquisition/run_state.h"
#include "drivers/modules.h"
#include "experiment/experiment.h"
#include "records/real6.h"
#include "units/clock.h"

// The messages of module faults during a run, shown through TRunHost::ShowModuleFault.
inline constexpr std::string_view TimerFaultText =
    "The timer module does not respond. The measurement has been stopped; "
    "the points recorded so far are kept.";
inline constexpr std::string_view ConverterFaultText =
    "The capacitance converter does not respond. The measurement has been stopped; "
    "the points recorded so far are kept.";

// Status field 901 while a run records, waits for a membrane and pauses; the leading spaces
// are part of the texts.
inline constexpr std::string_view MeasuringStateText = "Measuring";
inline constexpr std::string_view WaitingStateText = "  Waiting";
inline constexpr std::string_view PauseStateText = "   Pause";

// Status field 903 on a tick whose averaging window gave no point (too few of its
// readings answered) while the converter says it is ready; the run goes on.
inline constexpr std::string_view NoAnswerText = "no answer";
// Status field 905 while recording, from the first such tick on: how many ticks since Run
// or Continue stored no point for it.
std::string PointsLeftOutText(int count);

// How often the wait for a membrane looks at the window's events (system clock).
inline constexpr std::uint32_t WaitLookIntervalMs = 5;

// Why a run ended by itself: the membrane broke (the stop on a break), the time axis' end
// was reached (the stop at the maximum time), or the points reached their limit
// (StopPointCount, or a collection that is full).
enum class RunEndCause { MembraneBroke, MaximumTime, PointLimit };

struct RunEnd {
  RunEndCause Cause = RunEndCause::MembraneBroke;
  // When: the run's elapsed time at the stop (seconds, on the time base of the points).
  double Seconds = 0;
  int Points = 0;  // stored when the run stopped
  friend bool operator==(const RunEnd&, const RunEnd&) = default;
};

// The window's line for it: "Stopped: membrane broke at 39.9 s", "Stopped: maximum time
// reached at 3600.0 s", "Stopped: 16000 points".
std::string RunEndText(const RunEnd& end);

// Where an event mark made at this moment lies: the run's elapsed time (seconds, on the
// time base of the points) and the latest stored point.
struct MarkMoment {
  Real6 Time;
  int PointIndex = 0;
};

class TRunControl {
 public:
  // experiment: the window's experiment, read and written by the commands and the tick
  // (the method's stamps and time-axis texts, the options, the calibration, the axes, the
  // points and the two flags). modules: the window's module set; its three modules must be
  // present and stay the same while the modules are claimed (a missing one counts as not
  // ready). clock: the system millisecond clock and the date and time of the stamps.
  // Nothing is owned; everything must outlive the TRunControl.
  TRunControl(Experiment& experiment, ModuleSet& modules, TRunHost& host,
              TClock& clock = SystemClock());

  TRunControl(const TRunControl&) = delete;
  TRunControl& operator=(const TRunControl&) = delete;

  // --- Modules (also used by the calibration command around its dialog) ---

  // Checks readiness and owners and claims converter and voltage module for "Kestrom".
  // Shows message 1 (not ready) or 2 (held, also by this program's own run) and returns
  // false. May block in a message box.
  bool ClaimModules();
  // Frees the modules when claimed (electrodes 2, 10 ms, finish, owners emptied); blocks
  // for the timer module's 10 ms delay.
  void ReleaseModules();
  // ClaimModules, then the start sequence (outputs 0, zero reading, electrodes, 60 ms of
  // delays), empties field 902 and counts as a zero reading for the automatic correction.
  bool StartModules();

  // --- The run commands (201 to 204) ---

  // Run: from paused resumes; from stopped or monitoring asks the save question and starts
  // a new run (clears the data, stamps date and time, draws the frame, waits for a membrane
  // when asked to). Blocks in the save question, the module start and the wait.
  CommandOutcome Run();
  // Pause: recording becomes paused, stopped becomes monitoring (modules claimed and
  // started); the timer runs every 300 ms and the converter is shown without recording.
  CommandOutcome Pause();
  // Stop, from any state: releases the modules, the timer and RunDC. Idempotent.
  void Stop();
  // Continue: from paused resumes; from stopped or monitoring carries on the last run
  // with its points and time base (no save question), appending the time to TimeText.
  // Points that replaced the run's since (Experiment::DataGeneration: a file opened, a
  // recording recovered, New) are carried on from the time of their last point (from 0
  // without points). No point it stores lies at or before the latest stored point.
  CommandOutcome Continue();

  // One message of the sampling timer: blocks for the averaging time (at most 2000 ms
  // recording, 200 ms paused or monitoring, plus TimerStallMarginMs if the timer module's
  // clock stops, plus AnswerRetryMs for each single reading that did not answer). Ignored
  // while stopped and while a command or another tick is running (a timer message let
  // through by a nested message loop). A timer module whose clock stops or goes back, and
  // a converter that no longer answers (too few answers in the window and not ready),
  // stop the run with a message (TimerFaultText, ConverterFaultText); the points recorded
  // so far stay. Too few answers from a converter that says it is ready store no point
  // (NoAnswerText, PointsLeftOutText) and the run goes on. A tick that began late or ran
  // long starts the timer again (RestartAfterTick): a late tick is not made up for.
  void Tick();

  // --- For the option commands ---

  // The damping command, after its dialog: AveragingTime from Damping and Period.
  void UpdateAveragingTime();
  // The measuring parameters dialog, after a damping was applied: the averaging time it
  // computed (milliseconds, from the period in force before its OK), in any state.
  void SetAveragingTime(std::int32_t ms) { AveragingMs = ms; }
  // The period command, after its dialog: restarts the timer at the new period while
  // recording; in any other state the next Run or Continue sets it.
  void RestartSamplingTimer();
  // The electrode commands: switches the converter to Options.Electrodes unless stopped.
  void SwitchElectrodes();

  // --- For event marks ---

  // The moment of a mark made now, or nothing while no point is stored. Recording: the
  // elapsed time a tick would take now (the timer module's clock less the time origin, as
  // field 902 shows it); paused: the time at which the pause stopped the clock; stopped
  // or monitoring: the time of the latest point. Never before the latest point. Reads the
  // timer module once while recording; never blocks otherwise.
  std::optional<MarkMoment> MarkMomentNow();

  // --- State (read by the window, the graph picking and the tests) ---

  RunStateCode RunState() const { return State; }
  bool IsStopped() const { return State == RunStateCode::Stopped; }
  bool ModulesClaimed() const { return Claimed; }
  // How the latest run ended, when the tick stopped it by itself (not a command, not a
  // module fault; a break while monitoring ends no run): from that tick until the next
  // Run, Pause, Stop or Continue.
  const std::optional<RunEnd>& EndedByItself() const { return EndedAlone; }
  // True after Escape ended the wait for a membrane, until Stop runs.
  bool StopPending() const { return StopRequested; }
  // Seconds on the timer module's clock, counted on across its wraps.
  double StartTime() const { return StartTimeValue.Get(); }
  double HaltTime() const { return HaltTimeValue.Get(); }
  double Elapsed() const { return ElapsedValue.Get(); }            // seconds of the latest tick
  std::int32_t AveragingTime() const { return AveragingMs; }       // milliseconds
  std::int32_t LastZeroTime() const { return LastZeroMs; }         // system milliseconds
  double ZeroValue() const { return ZeroRaw.Get(); }               // raw converter units
  double CurrentCapacitance() const { return Capacitance.Get(); }  // picofarads

 private:
  struct Averaging {
    double Sum = 0;             // of the readings that answered
    std::int32_t Count = 0;     // readings taken
    std::int32_t Answered = 0;  // readings that answered
    bool TimerStalled = false;
  };

  void Resume();
  // Steps shared by Run and Continue once RunDC is taken: the wait, the begin beep,
  // "Measuring", the timer and the averaging time. False when Escape ended the wait.
  bool BeginRecording();
  // Reads until a reading is above 100 (true) or Escape (false).
  bool WaitForMembrane();
  Averaging Average();
  // The single reading of the end beep or the break test: a reading of 0 is taken again,
  // for at most AnswerRetryMs and AnswerRetryReadings; nothing when none answered.
  std::optional<std::uint16_t> AnsweredReading();
  // A recording, paused or monitoring tick whose window gave no point while the converter
  // says it is ready: the status row says so and the run goes on.
  void NoPointThisTick();
  // The timer module's clock in seconds, on the continuous count; the reading is
  // remembered as the reference of the next tick.
  double TimerSeconds();
  // The same without remembering the reading: the tick's reference stays as it is.
  double PeekTimerSeconds();
  void StopWithFault(std::string_view text);
  // Stops the run, which ended by itself for `cause`.
  void StopByItself(RunEndCause cause);
  // The time of the latest stored point; 0 without points.
  double LastPointTime() const;
  // Starts (or restarts) the window timer and notes when its next message is due.
  void StartSamplingTimer(int intervalMs);
  // The tick proper: membrane tests, zero correction, averaging, the point, the stops.
  void Sample();

  Experiment& Exp;
  ModuleSet& Modules;
  TRunHost& Host;
  TClock& Clock;

  RunStateCode State = RunStateCode::Stopped;
  bool Claimed = false;
  bool StopRequested = false;
  bool Busy = false;
  // The timer module's readings extended into a continuous count of milliseconds: its
  // counter wraps like a signed 32-bit integer (after 24.8 days of counting), so each
  // reading adds its wrapping difference from the one before. StartTime, HaltTime and the
  // elapsed times are on this count; the first reading of the program starts it.
  bool TimerCounting = false;
  std::int32_t TimerLastRawMs = 0;
  std::int64_t TimerCountMs = 0;
  // A reading was taken in this run, to notice a clock that goes back.
  bool TimerReferenceValid = false;
  // The points StartTime and HaltTime belong to: Experiment::DataGeneration at the last
  // Run or Continue. Nothing before the first of them.
  std::optional<std::uint64_t> TimeBaseGeneration;
  Real6 StartTimeValue;
  Real6 HaltTimeValue;
  Real6 ElapsedValue;
  std::int32_t AveragingMs = 0;
  // The window timer's interval and when its next message is due (system milliseconds).
  int TimerIntervalMs = 1;
  std::int32_t TimerDueMs = 0;
  // Ticks since Run or Continue whose window gave no point (NoPointThisTick).
  int PointsLeftOut = 0;
  std::optional<RunEnd> EndedAlone;
  std::int32_t LastZeroMs = 0;
  Real6 ZeroRaw;
  Real6 Capacitance;
};
