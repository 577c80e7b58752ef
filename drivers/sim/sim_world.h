// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The simulated measuring system: one vessel with its membrane, the capacitance converter,
// the voltage output module and the timer module, all on one time base. The three simulated
// module objects (and the loadable simulated driver library) are thin faces of one
// TSimWorld, which they share.
//
// Units: raw converter units for readings and the zero reading, picofarads for
// capacitances, volts for the outputs, milliseconds for the timer.
// Not thread-safe: called from the program's one thread. Read() blocks for one conversion
// time and Delay() for its duration on real time; on virtual time nothing blocks.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "drivers/sim/claim_lock.h"
#include "drivers/sim/sim_noise.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_time.h"

class TSimWorld {
 public:
  // lockDirectory: where the claims of the converter and the voltage module are kept so that
  // other processes see them (kapmod.lock, voltan.lock); empty keeps them in this world.
  TSimWorld(SimScenario scenario, std::shared_ptr<TSimTime> time,
            std::filesystem::path lockDirectory = {});
  TSimWorld(const TSimWorld&) = delete;
  TSimWorld& operator=(const TSimWorld&) = delete;

  const SimScenario& Scenario() const { return Setup; }
  TSimTime& Time() { return *Clock; }
  // Why the lock directory cannot be used ("" when it can); claims then stay in this world.
  const std::string& LockProblem() const { return LockDirectoryProblem; }

  // The converter.
  bool ConverterReady();
  std::string ConverterInfo() const;
  void ClaimConverter(std::string_view owner);
  std::string ConverterOwner();
  bool HasElectrodes(int n) const;
  void SetElectrodes(int n);  // a configuration the converter lacks is ignored
  int Electrodes() const { return Configuration; }
  void Prepare();  // (re)starts the membrane's timeline when it has none or has broken
  void Finish();
  bool Prepared() const { return IsPrepared; }
  std::uint16_t Read();  // lets one conversion time pass, then reads
  double Zero();         // 0 while the converter does not answer

  // The voltage output module.
  bool VoltageReady() const { return Setup.VoltageReady; }
  std::string VoltageInfo() const;
  void ClaimVoltage(std::string_view owner);
  std::string VoltageOwner();
  void SetOutputA(double volts) { LevelA = volts; }
  void SetOutputB(double volts) { LevelB = volts; }
  double OutputA() const { return LevelA; }
  double OutputB() const { return LevelB; }

  // The timer module.
  bool TimerReady();
  std::string TimerInfo() const;
  std::int32_t TimerMillis();  // wraps like a signed 32-bit counter
  void Delay(double millis);   // NaN or <= 0: returns at once

  // For tests and scripted demonstrations; the program never calls these.
  double NowMs();  // the time base, in milliseconds
  std::optional<double> OriginMs() const { return Origin; }
  double MembranePf();  // noiseless vessel capacitance now
  void ForceReading(std::optional<std::uint16_t> raw) { Forced = raw; }
  void SetConverterAnswering(std::optional<bool> answering) { AnsweringOverride = answering; }
  void SetTimerRunning(bool running);
  void SetForeignOwner(std::string owner) { Setup.ForeignOwner = std::move(owner); }
  // Connects a reference capacitor in place of the vessel (picofarads), or takes it away
  // (nullopt): a calibration zeroes without it and measures the range with it.
  void SetReferencePf(std::optional<double> pf) { Setup.ReferencePf = pf; }
  std::uint64_t ReadingCount() const { return Readings; }

 private:
  bool Answering();
  // The converter's stop of the scenario is in force (ConverterStopsMs..ConverterReturnsMs).
  bool InConverterStop();
  bool TimerStopped();
  double ZeroAt(double ms) const;
  double VesselPf(double ms) const;
  bool BrokenAt(double ms) const;

  SimScenario Setup;
  std::shared_ptr<TSimTime> Clock;
  std::string LockDirectoryProblem;
  TClaimLock ConverterClaim;
  TClaimLock VoltageClaim;
  TSimNoise Noise;

  std::optional<double> Origin;
  int Configuration = 2;
  bool IsPrepared = false;
  double LevelA = 0.0;
  double LevelB = 0.0;
  std::optional<std::uint16_t> Forced;
  std::optional<bool> AnsweringOverride;
  double WanderValue = 0.0;
  double WanderAtMs = 0.0;
  std::uint64_t Readings = 0;
  // The drop of the converter in progress ends here (world microseconds).
  std::optional<std::int64_t> DropEndsUs;
  bool SlowReadDone = false;
  int AnsweredInStop = 0;  // readings answered since the scenario's stop came

  // The timer's clock: world time less the time it stood still.
  std::optional<std::int64_t> TimerFrozenAtUs;
  std::int64_t TimerLostUs = 0;
  bool TimerScheduledStop = false;
};
