// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/sim_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::filesystem::path LockFile(const std::filesystem::path& directory, const std::string& problem,
                               const char* name) {
  if (directory.empty() || !problem.empty()) return {};
  return directory / name;
}

// Rounds to the nearest microsecond: 0.1 ms becomes 100. Anything under 0.0005 ms becomes 0 and
// lets no time pass.
std::int64_t MillisToMicros(double ms) { return std::llround(ms * 1000.0); }

}  // namespace

// The initializers depend on the order of the members: LockDirectoryProblem must be ready before
// the two claims, which get an empty path if it holds a problem, and Setup before Noise, which
// takes its seed. lockDirectory is read several times, so it is not moved.
TSimWorld::TSimWorld(SimScenario scenario, std::shared_ptr<TSimTime> time,
                     std::filesystem::path lockDirectory)
    : Setup(std::move(scenario)),
      Clock(std::move(time)),
      LockDirectoryProblem(lockDirectory.empty() ? std::string()
                                                 : PrepareLockDirectory(lockDirectory)),
      ConverterClaim(LockFile(lockDirectory, LockDirectoryProblem, "kapmod.lock")),
      VoltageClaim(LockFile(lockDirectory, LockDirectoryProblem, "voltan.lock")),
      Noise(Setup.Seed) {}

double TSimWorld::NowMs() { return static_cast<double>(Clock->Micros()) / 1000.0; }

bool TSimWorld::InConverterStop() {
  if (!Setup.ConverterStopsMs || !Origin) return false;
  const double t = NowMs() - *Origin;
  return t >= *Setup.ConverterStopsMs &&
         (!Setup.ConverterReturnsMs || t < *Setup.ConverterReturnsMs);
}

// The first rule that applies decides: the override set by SetConverterAnswering, the scenario's
// ready flag, a short drop, then the scheduled stop. An override of true therefore hides even a
// converter that was never ready.
bool TSimWorld::Answering() {
  if (AnsweringOverride) return *AnsweringOverride;
  if (!Setup.ConverterReady) return false;
  if (DropEndsUs && Clock->Micros() < *DropEndsUs) return false;
  if (InConverterStop()) {
    // It may still answer a few readings, and goes away in the middle of them.
    return Setup.ConverterStopsAfterReadings && AnsweredInStop < *Setup.ConverterStopsAfterReadings;
  }
  return true;
}

bool TSimWorld::ConverterReady() { return Answering(); }

std::string TSimWorld::ConverterInfo() const {
  return "KAPMOD simulated capacitance converter (" + Setup.Name + ")";
}

void TSimWorld::ClaimConverter(std::string_view owner) {
  if (!Setup.ForeignOwner.empty()) return;  // the other program keeps it
  ConverterClaim.Claim(owner);
}

std::string TSimWorld::ConverterOwner() {
  if (!Setup.ForeignOwner.empty()) return Setup.ForeignOwner;
  return ConverterClaim.Owner();
}

bool TSimWorld::HasElectrodes(int n) const {
  switch (n) {
    case 2:
      return Setup.HasElectrodes2;
    case 3:
      return Setup.HasElectrodes3;
    case 4:
      return Setup.HasElectrodes4;
    default:
      return false;
  }
}

void TSimWorld::SetElectrodes(int n) {
  if (HasElectrodes(n)) Configuration = n;
}

bool TSimWorld::BrokenAt(double ms) const {
  // Stays true from the break on, until Prepare moves Origin.
  return Origin && Setup.MembraneBreaksMs && ms - *Origin >= *Setup.MembraneBreaksMs;
}

void TSimWorld::Prepare() {
  const double now = NowMs();
  // A broken membrane is painted anew for the next run; a living one goes on thinning.
  if (!Origin || BrokenAt(now)) {
    // Moving the origin restarts the events timed from it, so the new membrane again appears
    // MembraneAppearsMs later.
    Origin = now;
    WanderValue = 0.0;
  }
  IsPrepared = true;
}

void TSimWorld::Finish() { IsPrepared = false; }

double TSimWorld::ZeroAt(double ms) const {
  // Avoids dividing by zero; without a period there is no drift. The drift runs on world time, not
  // from Origin, so a new membrane does not reset it.
  if (Setup.ZeroDriftPeriodMs <= 0.0) return Setup.ZeroRaw;
  return Setup.ZeroRaw +
         Setup.ZeroDriftRaw * std::sin(6.283185307179586 * ms / Setup.ZeroDriftPeriodMs);
}

double TSimWorld::VesselPf(double ms) const {
  if (Setup.ReferencePf) return *Setup.ReferencePf;
  if (!Origin || !Setup.MembraneAppearsMs) return 0.0;
  const double t = ms - *Origin;
  if (t < *Setup.MembraneAppearsMs || BrokenAt(ms)) return 0.0;
  // Without a time constant the membrane is at its final value at once, and the division below is
  // avoided.
  if (Setup.ThinningMs <= 0.0) return Setup.FinalPf;
  const double age = t - *Setup.MembraneAppearsMs;
  // Gives StartPf at age 0 and nears FinalPf: with the defaults, 900 pF at first and about 2986 pF
  // after 18000 ms.
  return Setup.FinalPf - (Setup.FinalPf - Setup.StartPf) * std::exp(-age / Setup.ThinningMs);
}

double TSimWorld::MembranePf() { return VesselPf(NowMs()); }

std::uint16_t TSimWorld::Read() {
  // A converter that does not answer still costs its conversion time (its driver waits
  // for the answer), so loops over readings keep moving on virtual time.
  Clock->Pass(MillisToMicros(Setup.ConversionMs));
  // Unanswered readings count too, so the spacing of the short drops does not depend on whether
  // the converter answers.
  ++Readings;
  if (Origin && Setup.SlowReadAtMs && !SlowReadDone && NowMs() - *Origin >= *Setup.SlowReadAtMs) {
    SlowReadDone = true;
    Clock->Pass(MillisToMicros(Setup.SlowReadMs));
  }
  if (Origin && Setup.ZeroBurstEveryReadings && *Setup.ZeroBurstEveryReadings > 0 &&
      Readings % static_cast<std::uint64_t>(*Setup.ZeroBurstEveryReadings) == 0) {
    // Set before Answering is asked, so the reading that starts the drop is itself 0.
    DropEndsUs = Clock->Micros() + MillisToMicros(Setup.ZeroBurstMs);
  }
  if (!Answering()) return 0;
  // Counted before the forced value is returned, so forced readings also use up the allowance of
  // ConverterStopsAfterReadings.
  if (InConverterStop()) ++AnsweredInStop;
  if (Forced) return *Forced;

  const double now = NowMs();
  const double vessel = VesselPf(now);
  const bool membrane = vessel > 0.0 && !Setup.ReferencePf;
  if (membrane && Setup.WanderPf > 0.0 && Setup.WanderMs > 0.0) {
    // Ornstein-Uhlenbeck step over the time since the last reading: exact for any gap.
    const double decay = std::exp(-std::max(0.0, now - WanderAtMs) / Setup.WanderMs);
    // The two factors keep the long-run deviation at WanderPf however often readings come. With
    // the defaults and a 0.1 ms gap, decay is about 0.99995 and the random step about 0.03 pF;
    // after a long gap the old value hardly counts.
    WanderValue =
        WanderValue * decay + Setup.WanderPf * std::sqrt(1.0 - decay * decay) * Noise.Gaussian();
  } else {
    WanderValue = 0.0;
  }
  // Updated without a membrane too, so the first step of a new one spans only the gap since the
  // last reading.
  WanderAtMs = now;

  const double gain = Setup.GainPfPerRaw > 0.0 ? Setup.GainPfPerRaw : 1.0;
  // With the defaults, a fresh 900 pF membrane without drift, wander or noise gives 37.25 + 913.4
  // / 0.92, which rounds to 1030.
  double raw = ZeroAt(now) + (Setup.StrayPf + vessel + WanderValue) / gain;
  if (Setup.NoiseRaw > 0.0) raw += Setup.NoiseRaw * Noise.Gaussian();
  // The limits must come before the cast, because converting an out-of-range double to an integer
  // is undefined.
  raw = std::clamp(std::nearbyint(raw), 0.0, 65535.0);
  return static_cast<std::uint16_t>(raw);
}

double TSimWorld::Zero() { return Answering() ? ZeroAt(NowMs()) : 0.0; }

std::string TSimWorld::VoltageInfo() const {
  return "VOLTAN simulated voltage output module (" + Setup.Name + ")";
}

void TSimWorld::ClaimVoltage(std::string_view owner) {
  if (!Setup.ForeignOwner.empty()) return;
  VoltageClaim.Claim(owner);
}

std::string TSimWorld::VoltageOwner() {
  if (!Setup.ForeignOwner.empty()) return Setup.ForeignOwner;
  return VoltageClaim.Owner();
}

bool TSimWorld::TimerStopped() {
  // The scheduled stop is latched, so it acts once and SetTimerRunning(true) can restart the clock
  // afterwards. The clock freezes at the planned moment, not at the later one when somebody asks.
  if (!TimerScheduledStop && Setup.TimerStopsMs && Origin &&
      NowMs() >= *Origin + *Setup.TimerStopsMs) {
    TimerScheduledStop = true;
    if (!TimerFrozenAtUs) TimerFrozenAtUs = MillisToMicros(*Origin + *Setup.TimerStopsMs);
  }
  return TimerFrozenAtUs.has_value();
}

bool TSimWorld::TimerReady() { return Setup.TimerReady && !TimerStopped(); }

std::string TSimWorld::TimerInfo() const {
  return "TICKLIB simulated timer module, 1 ms (" + Setup.Name + ")";
}

std::int32_t TSimWorld::TimerMillis() {
  // Going through unsigned types makes the count wrap: with TimerStartMs at 2147463648, 20000 ms
  // later it reads -2147483648.
  const std::int64_t us = (TimerStopped() ? *TimerFrozenAtUs : Clock->Micros()) - TimerLostUs;
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(us / 1000 + Setup.TimerStartMs)));
}

void TSimWorld::SetTimerRunning(bool running) {
  TimerStopped();  // take a scheduled stop into account first
  if (!running) {
    if (!TimerFrozenAtUs) TimerFrozenAtUs = Clock->Micros();
  } else if (TimerFrozenAtUs) {
    // Frozen at 5000000 and resumed at 8000000, the clock loses 3000000 microseconds and goes on
    // from where it stood.
    TimerLostUs += Clock->Micros() - *TimerFrozenAtUs;
    TimerFrozenAtUs.reset();
  }
}

void TSimWorld::Delay(double millis) {
  if (!(millis > 0.0)) return;  // also NaN
  // The cap keeps the conversion to microseconds within 64 bits, even for infinity.
  Clock->Pass(MillisToMicros(std::min(millis, 2147483647.0)));
}
