// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/run_control.h"

#include <algorithm>
#include <string>

#include "acquisition/run_timing.h"
#include "records/le_int.h"
#include "units/date_time_text.h"
#include "units/number_text.h"

namespace {

// Marks a command or tick in progress, so that a timer message delivered by a nested
// message loop (a message box, the save question) cannot start a second tick inside it.
class TBusyScope {
 public:
  explicit TBusyScope(bool& flag) : Flag(flag) { Flag = true; }
  ~TBusyScope() { Flag = false; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  bool& Flag;
};

constexpr int MessageNotReady = 1;
constexpr int MessageModulesInUse = 2;

}  // namespace

std::string PointsLeftOutText(int count) {
  return "The converter did not answer: " + FormatWhole(count) +
         (count == 1 ? " point left out" : " points left out");
}

std::string RunEndText(const RunEnd& end) {
  switch (end.Cause) {
    case RunEndCause::MembraneBroke:
      return "Stopped: membrane broke at " + FormatFixed(end.Seconds, 1) + " s";
    case RunEndCause::MaximumTime:
      return "Stopped: maximum time reached at " + FormatFixed(end.Seconds, 1) + " s";
    case RunEndCause::PointLimit:
      break;
  }
  return "Stopped: " + FormatWhole(end.Points) + " points";
}

TRunControl::TRunControl(Experiment& experiment, ModuleSet& modules, TRunHost& host, TClock& clock)
    : Exp(experiment), Modules(modules), Host(host), Clock(clock) {}

double TRunControl::TimerSeconds() {
  const std::int32_t raw = Modules.Ticklib->TicklibTime();
  TimerCountMs = TimerCounting ? TimerCountMs + WrappingDiff(raw, TimerLastRawMs) : raw;
  TimerCounting = true;
  TimerLastRawMs = raw;
  TimerReferenceValid = true;
  return static_cast<double>(TimerCountMs) / 1000.0;
}

double TRunControl::PeekTimerSeconds() {
  const std::int32_t raw = Modules.Ticklib->TicklibTime();
  const std::int64_t count = TimerCounting ? TimerCountMs + WrappingDiff(raw, TimerLastRawMs) : raw;
  return static_cast<double>(count) / 1000.0;
}

bool TRunControl::ClaimModules() {
  if (!Modules.Kapmod || !Modules.Voltan || !Modules.Ticklib) {
    Host.ShowMessage(MessageNotReady);
    return false;
  }
  TKapmod& kapmod = *Modules.Kapmod;
  TVoltan& voltan = *Modules.Voltan;
  if (!kapmod.KapmodReady() || !voltan.VoltanReady()) {
    Host.ShowMessage(MessageNotReady);
    return false;
  }
  if (!kapmod.KapmodOwner().empty() || !voltan.VoltanOwner().empty()) {
    Host.ShowMessage(MessageModulesInUse);
    return false;
  }
  kapmod.KapmodClaim(ModuleOwnerName);
  voltan.VoltanClaim(ModuleOwnerName);
  Claimed = true;
  return true;
}

void TRunControl::ReleaseModules() {
  if (!Claimed) return;
  TKapmod& kapmod = *Modules.Kapmod;
  kapmod.KapmodSetElectrodes(2);
  Modules.Ticklib->TicklibDelay(WriteReal6(10.0));
  kapmod.KapmodFinish();
  kapmod.KapmodClaim("");
  Modules.Voltan->VoltanClaim("");
  Claimed = false;
}

bool TRunControl::StartModules() {
  if (!ClaimModules()) return false;
  TKapmod& kapmod = *Modules.Kapmod;
  TTicklib& ticklib = *Modules.Ticklib;
  Modules.Voltan->VoltanSetOutputA(WriteReal6(0.0));
  Modules.Voltan->VoltanSetOutputB(WriteReal6(0.0));
  ZeroRaw = kapmod.KapmodZero();
  kapmod.KapmodSetElectrodes(2);
  ticklib.TicklibDelay(WriteReal6(5.0));
  kapmod.KapmodPrepare();
  ticklib.TicklibDelay(WriteReal6(5.0));
  kapmod.KapmodSetElectrodes(Exp.Options.Electrodes);
  ticklib.TicklibDelay(WriteReal6(50.0));
  Host.SetStatusText(StatusTime, "");
  LastZeroMs = Clock.SystemMillis();
  return true;
}

void TRunControl::Resume() {
  Host.SetStatusText(StatusState, MeasuringStateText);
  StartSamplingTimer(SamplingIntervalMs(Exp.Method.Period.Get()));
  State = RunStateCode::Recording;
  UpdateAveragingTime();
  // The origin moves forward by the length of the pause.
  StartTimeValue = WriteReal6(StartTimeValue.Get() + TimerSeconds() - HaltTimeValue.Get());
}

bool TRunControl::WaitForMembrane() {
  Host.SetStatusText(StatusState, WaitingStateText);
  TKapmod& kapmod = *Modules.Kapmod;
  // The events are looked at after the first reading and then once every few
  // milliseconds, whatever the converter answers: often enough for Escape and the
  // repaint, seldom enough that a converter answering every 0.1 ms is read without the
  // window's event handling taking a core.
  bool looked = false;
  std::uint32_t lastLook = 0;
  for (;;) {
    if (kapmod.KapmodRead() > MembranePresentAbove) return true;
    const std::uint32_t now = static_cast<std::uint32_t>(Clock.SystemMillis());
    if (!looked || now - lastLook >= WaitLookIntervalMs) {
      looked = true;
      lastLook = now;
      if (Host.PumpWaitEvents()) return false;
    }
  }
}

bool TRunControl::BeginRecording() {
  bool membrane = true;
  if (IsOn(Exp.Options.WaitForMembrane)) membrane = WaitForMembrane();
  if (IsOn(Exp.Options.BeginBeep)) Host.Beep();
  Host.SetStatusText(StatusState, MeasuringStateText);
  StartSamplingTimer(SamplingIntervalMs(Exp.Method.Period.Get()));
  UpdateAveragingTime();
  if (!membrane) StopRequested = true;
  return membrane;
}

CommandOutcome TRunControl::Run() {
  if (State == RunStateCode::Recording) return CommandOutcome::Ignored;
  EndedAlone.reset();
  if (State == RunStateCode::Paused) {
    Resume();
    return CommandOutcome::Done;
  }
  TBusyScope busy(Busy);
  if (!Host.QuerySave()) {
    Stop();
    return CommandOutcome::SaveCancelled;
  }
  // From monitoring the modules are already claimed and started.
  if (State == RunStateCode::Stopped && !StartModules()) return CommandOutcome::ModulesUnavailable;

  Exp.Method.DateText.Set(CurrentDateText(Clock));
  Exp.Method.TimeText.Set(CurrentTimeText(Clock));
  State = RunStateCode::Recording;
  Exp.Untitled = true;
  Host.LiftPen();
  // A fresh collection of the program's own size: a loaded file may have brought a smaller
  // limit, which would end the new run early. Nothing is recorded yet: the first point
  // makes the data unsaved (StorePoint), so a run stopped before it leaves no save question
  // behind.
  Exp.ReplaceData(DataCollection());
  Host.PointsReplaced();
  Host.SetCaption("Kestrom");
  Exp.Method.TimeMinText().Set("0");
  Exp.ParseAxes();
  Exp.NoteRecordingBegun(false);
  PointsLeftOut = 0;
  Host.DrawGraphFrame();
  Host.TakeRunDC();
  const bool membrane = BeginRecording();
  StartTimeValue = WriteReal6(TimerSeconds());
  TimeBaseGeneration = Exp.DataGeneration;
  return membrane ? CommandOutcome::Done : CommandOutcome::EscapeDuringWait;
}

CommandOutcome TRunControl::Pause() {
  if (State == RunStateCode::Paused || State == RunStateCode::Monitoring) {
    return CommandOutcome::Ignored;
  }
  EndedAlone.reset();
  TBusyScope busy(Busy);
  if (State == RunStateCode::Stopped && !StartModules()) return CommandOutcome::ModulesUnavailable;
  if (State == RunStateCode::Recording) HaltTimeValue = WriteReal6(TimerSeconds());
  AveragingMs = PauseAveragingMs;
  StartSamplingTimer(PauseIntervalMs);
  State = State == RunStateCode::Recording ? RunStateCode::Paused : RunStateCode::Monitoring;
  Host.SetStatusText(StatusCount, "");
  Host.SetStatusText(StatusState, PauseStateText);
  return CommandOutcome::Done;
}

void TRunControl::Stop() {
  EndedAlone.reset();
  // Stopping a paused run keeps the halt time of the pause.
  if (State == RunStateCode::Recording) HaltTimeValue = WriteReal6(TimerSeconds());
  ReleaseModules();
  State = RunStateCode::Stopped;
  StopRequested = false;
  TimerReferenceValid = false;
  Host.StopTimer();
  Host.ReleaseRunDC();
  Host.SetStatusText(StatusState, "");
  Host.SetStatusText(StatusCapacitance, "");
}

CommandOutcome TRunControl::Continue() {
  if (State == RunStateCode::Recording) return CommandOutcome::Ignored;
  EndedAlone.reset();
  if (State == RunStateCode::Paused) {
    Resume();
    return CommandOutcome::Done;
  }
  TBusyScope busy(Busy);
  if (State == RunStateCode::Stopped && !StartModules()) return CommandOutcome::ModulesUnavailable;

  // TextField::Set keeps what fits in the field's 63 characters.
  Exp.Method.TimeText.Set(Exp.Method.TimeText.Get() + ", " + CurrentTimeText(Clock));
  Exp.NoteRecordingBegun(true);
  PointsLeftOut = 0;
  State = RunStateCode::Recording;
  Host.LiftPen();
  Host.TakeRunDC();
  const bool membrane = BeginRecording();
  const double now = TimerSeconds();
  // This run's clock goes on with the stopped interval left out. Points that are not on it
  // (opened, recovered, or none after New) carry on from the time of their last point: a
  // continued experiment's times never run backwards.
  double start = TimeBaseGeneration == Exp.DataGeneration
                     ? StartTimeValue.Get() + now - HaltTimeValue.Get()
                     : now;
  if (!Exp.Data.Empty()) start = std::min(start, now - LastPointTime());
  StartTimeValue = WriteReal6(start);
  TimeBaseGeneration = Exp.DataGeneration;
  return membrane ? CommandOutcome::Done : CommandOutcome::EscapeDuringWait;
}

TRunControl::Averaging TRunControl::Average() {
  TKapmod& kapmod = *Modules.Kapmod;
  TTicklib& ticklib = *Modules.Ticklib;
  Averaging result;
  // The sum is held as it would be stored, rounded after each addition.
  const std::int32_t t0 = ticklib.TicklibTime();
  const std::int32_t systemStart = Clock.SystemMillis();
  const std::int32_t systemLimit = (AveragingMs > 0 ? AveragingMs : 0) + TimerStallMarginMs;
  for (;;) {
    ++result.Count;
    const std::uint16_t reading = kapmod.KapmodRead();
    if (ReadingAnswered(reading)) {
      ++result.Answered;
      result.Sum = RoundReal6(result.Sum + reading);
    }
    if (WrappingDiff(ticklib.TicklibTime(), t0) > AveragingMs) break;
    // A timer module whose clock stands still would keep this loop going for ever.
    if (WrappingDiff(Clock.SystemMillis(), systemStart) > systemLimit) {
      result.TimerStalled = true;
      break;
    }
  }
  return result;
}

std::optional<std::uint16_t> TRunControl::AnsweredReading() {
  TKapmod& kapmod = *Modules.Kapmod;
  const std::int32_t start = Clock.SystemMillis();
  for (int taken = 1;; ++taken) {
    const std::uint16_t reading = kapmod.KapmodRead();
    if (ReadingAnswered(reading)) return reading;
    if (taken >= AnswerRetryReadings || WrappingDiff(Clock.SystemMillis(), start) > AnswerRetryMs) {
      return std::nullopt;
    }
  }
}

void TRunControl::NoPointThisTick() {
  Host.SetStatusText(StatusCapacitance, NoAnswerText);
  if (State != RunStateCode::Recording) return;
  Host.SetStatusText(StatusTime, FormatWithUnit(ElapsedValue.Get(), Exp.TimeAxis));
  Host.SetStatusText(StatusReadout, PointsLeftOutText(++PointsLeftOut));
  if (IsOn(Exp.Options.StopAtMaxTime) && Exp.TimeAxis.High <= ElapsedValue.Get()) {
    StopByItself(RunEndCause::MaximumTime);
  }
}

void TRunControl::StopByItself(RunEndCause cause) {
  // Monitoring records nothing: no run ends.
  const bool recorded = State != RunStateCode::Monitoring;
  Stop();
  if (!recorded) return;
  // A break is found before the tick takes its time: the run's clock at the stop.
  const double seconds = cause == RunEndCause::MembraneBroke
                             ? HaltTimeValue.Get() - StartTimeValue.Get()
                             : ElapsedValue.Get();
  EndedAlone = RunEnd{cause, seconds, Exp.Data.Count()};
}

void TRunControl::StopWithFault(std::string_view text) {
  // Stop first: the timer must not run while the message box is open.
  Stop();
  Host.ShowModuleFault(text);
}

void TRunControl::StartSamplingTimer(int intervalMs) {
  Host.StartTimer(intervalMs);
  TimerIntervalMs = intervalMs;
  TimerDueMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(Clock.SystemMillis()) +
                                         static_cast<std::uint32_t>(intervalMs));
}

void TRunControl::Tick() {
  if (Busy || State == RunStateCode::Stopped) return;
  if (StopRequested) {
    Stop();
    return;
  }
  // The timer keeps its phase: this message was due at TimerDueMs, the next one an
  // interval later.
  const std::int32_t startMs = Clock.SystemMillis();
  const std::int32_t lateMs = WrappingDiff(startMs, TimerDueMs);
  TimerDueMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(TimerDueMs) +
                                         static_cast<std::uint32_t>(TimerIntervalMs));
  Sample();
  if (State == RunStateCode::Stopped) return;
  if (RestartAfterTick(lateMs, WrappingDiff(Clock.SystemMillis(), startMs), TimerIntervalMs)) {
    StartSamplingTimer(TimerIntervalMs);
  }
}

void TRunControl::Sample() {
  TBusyScope busy(Busy);
  TKapmod& kapmod = *Modules.Kapmod;
  const OptionsRecord& options = Exp.Options;

  // A reading of 0 is no missing membrane but a converter that did not answer: after a
  // short drop it answers again within the second look.
  if (IsOn(options.EndBeep)) {
    const std::optional<std::uint16_t> reading = AnsweredReading();
    if (reading && *reading < MembraneAbsentBelow) Host.Beep();
  }
  if (IsOn(options.StopOnBreak)) {
    const std::optional<std::uint16_t> reading = AnsweredReading();
    if (!reading) {
      // A converter that has gone away: the user must learn that the converter failed
      // rather than the membrane. One that says it is ready is left to the window.
      if (!kapmod.KapmodReady()) {
        StopWithFault(ConverterFaultText);
        return;
      }
    } else if (*reading < MembraneAbsentBelow) {
      StopByItself(RunEndCause::MembraneBroke);
      return;
    }
  }
  if (IsOn(options.AutoZero) &&
      WrappingDiff(Clock.SystemMillis(), LastZeroMs) >= options.AutoZeroPeriod.Get()) {
    LastZeroMs = Clock.SystemMillis();
    ZeroRaw = kapmod.KapmodZero();
  }
  kapmod.KapmodSetElectrodes(options.Electrodes);
  // The point's time is taken before the converter is read.
  const bool hadReference = TimerReferenceValid;
  const std::int64_t previousMs = TimerCountMs;
  ElapsedValue = WriteReal6(TimerSeconds() - StartTimeValue.Get());
  // A clock that went back (a timer module that restarted) would store points out of order.
  if (hadReference && TimerCountMs < previousMs) {
    StopWithFault(TimerFaultText);
    return;
  }

  const Averaging averaging = Average();
  if (averaging.TimerStalled) {
    StopWithFault(TimerFaultText);
    return;
  }
  // A sound point never mixes in readings of a converter that did not answer.
  if (!WindowGivesPoint(averaging.Answered, averaging.Count)) {
    if (!kapmod.KapmodReady()) {
      StopWithFault(ConverterFaultText);
      return;
    }
    NoPointThisTick();
    return;
  }
  Capacitance =
      WriteReal6(CalibratedCapacitance(Exp.Calibration, averaging.Sum / averaging.Answered,
                                       ZeroRaw.Get(), options.VesselCapacitance.Get()));
  Host.SetStatusText(StatusCapacitance, FormatWithUnit(Capacitance.Get(), Exp.CapacitanceAxis));
  if (State != RunStateCode::Recording) return;

  Host.SetStatusText(StatusTime, FormatWithUnit(ElapsedValue.Get(), Exp.TimeAxis));
  // Points follow one another in time: a tick whose clock has not moved on past the latest
  // point (the first one right after a Continue, within the same millisecond) stores none.
  if (!Exp.Data.Empty() && ElapsedValue.Get() <= LastPointTime()) return;
  TDataPoint point;
  point.Time = ElapsedValue;
  point.Capacitance = Capacitance;
  // The experiment tells its observers: the journal keeps the point, the graph draws it.
  if (Exp.Data.IsFull() || !Exp.StorePoint(point)) {
    StopByItself(RunEndCause::PointLimit);
    return;
  }
  Host.SetStatusText(StatusCount, FormatWhole(Exp.Data.Count()));
  if (Exp.Data.Count() == StopPointCount) {
    StopByItself(RunEndCause::PointLimit);
  } else if (IsOn(options.StopAtMaxTime) && Exp.TimeAxis.High <= ElapsedValue.Get()) {
    StopByItself(RunEndCause::MaximumTime);
  }
}

double TRunControl::LastPointTime() const {
  return Exp.Data.Empty() ? 0.0 : Exp.Data.At(Exp.Data.Count() - 1).Time.Get();
}

std::optional<MarkMoment> TRunControl::MarkMomentNow() {
  if (Exp.Data.Empty()) return std::nullopt;
  const int last = Exp.Data.Count() - 1;
  const Real6 lastTime = Exp.Data.At(last).Time;
  Real6 time = lastTime;
  if (State == RunStateCode::Recording && Modules.Ticklib) {
    // The arithmetic of the tick's elapsed time, without touching the tick's reference.
    time = WriteReal6(PeekTimerSeconds() - StartTimeValue.Get());
  } else if (State == RunStateCode::Paused) {
    time = WriteReal6(HaltTimeValue.Get() - StartTimeValue.Get());
  }
  // A clock that went back (the next tick stops the run for it) must not put the mark
  // before the point it follows.
  if (time.Get() < lastTime.Get()) time = lastTime;
  return MarkMoment{time, last};
}

void TRunControl::UpdateAveragingTime() {
  AveragingMs = AveragingTimeMs(Exp.Method.Damping.Get(), Exp.Method.Period.Get());
}

void TRunControl::RestartSamplingTimer() {
  if (State == RunStateCode::Recording) {
    StartSamplingTimer(SamplingIntervalMs(Exp.Method.Period.Get()));
  }
}

void TRunControl::SwitchElectrodes() {
  if (State != RunStateCode::Stopped && Claimed) {
    Modules.Kapmod->KapmodSetElectrodes(Exp.Options.Electrodes);
  }
}
