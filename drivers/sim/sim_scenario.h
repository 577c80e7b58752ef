// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the simulated measuring system does: the membrane in the vessel, the converter's
// scale and noise, and the faults of the modules. A scenario is plain data; the named ones
// are chosen with --simulate=NAME, tests build their own.
//
// Times of events are milliseconds after the timeline origin: the first KapmodPrepare, and
// again a KapmodPrepare after the membrane has broken (a new membrane is then formed for the
// new run). An empty optional means "never".
//
// Raw readings are  zero + (stray + membrane + wander) / gain + noise,  rounded and limited
// to 0..65535, with zero = ZeroRaw + ZeroDriftRaw * sin(2 pi t / ZeroDriftPeriodMs).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SimScenario {
  std::string Name = "normal";
  std::string Description;  // one line for --help

  // The modules answer (KapmodReady, VoltanReady, TicklibReady).
  bool ConverterReady = true;
  bool VoltageReady = true;
  bool TimerReady = true;
  // Non-empty: the converter and the voltage module are held by this other program.
  std::string ForeignOwner;
  // Electrode configurations the converter has (2, 3 and/or 4).
  bool HasElectrodes2 = true;
  bool HasElectrodes3 = true;
  bool HasElectrodes4 = true;

  // The membrane: appears with StartPf, thins towards FinalPf with the time constant
  // ThinningMs, and breaks (capacitance 0) at MembraneBreaksMs.
  std::optional<double> MembraneAppearsMs = 5000.0;
  std::optional<double> MembraneBreaksMs;
  double StartPf = 900.0;
  double FinalPf = 4200.0;
  double ThinningMs = 18000.0;
  // A fixed capacitor in place of the vessel (picofarads); the membrane is then ignored.
  std::optional<double> ReferencePf;

  // The converter's scale.
  double ZeroRaw = 37.25;               // KapmodZero without drift
  double ZeroDriftRaw = 0.8;            // amplitude of the slow zero drift
  double ZeroDriftPeriodMs = 600000.0;  // ten minutes
  double StrayPf = 13.4;                // cables and holder: the calibration's zero offset
  double GainPfPerRaw = 0.92;           // picofarads per raw unit (the neutral table says 1)
  double ConversionMs = 0.1;            // one reading takes this long

  // Noise: white noise on every reading (raw units) and, while a membrane is present, a
  // slow random wander of its capacitance (picofarads, correlation time in ms).
  double NoiseRaw = 1.2;
  double WanderPf = 3.0;
  double WanderMs = 2000.0;
  std::uint64_t Seed = 20240611;

  // Faults in the middle of a run: the converter stops answering (not ready, readings 0)
  // and answers again later; the timer module's clock stops advancing (not ready).
  std::optional<double> ConverterStopsMs;
  std::optional<double> ConverterReturnsMs;
  std::optional<double> TimerStopsMs;
  // With ConverterStopsMs: the converter still answers this many readings from that moment
  // on and goes away right after the last of them, in the middle of what it was read for.
  std::optional<int> ConverterStopsAfterReadings;

  // What real modules do now and then.
  // The timer module's reading when the world begins, in milliseconds: a module that has
  // counted since power-on. Its counter wraps like a signed 32-bit integer.
  std::int64_t TimerStartMs = 0;
  // Short drops of the converter: once the timeline has begun, every
  // ZeroBurstEveryReadings-th reading starts ZeroBurstMs in which the converter reads 0 and
  // is not ready. They come where the readings are: inside averaging windows.
  std::optional<int> ZeroBurstEveryReadings;
  double ZeroBurstMs = 0.0;
  // One reading that blocks: the first at or after SlowReadAtMs takes SlowReadMs longer.
  std::optional<double> SlowReadAtMs;
  double SlowReadMs = 0.0;
};

// The named scenarios, the default ("normal") first.
const std::vector<SimScenario>& SimScenarios();
// The scenario of that name; empty when there is none.
std::optional<SimScenario> FindSimScenario(std::string_view name);
// The scenario used when none is named.
inline constexpr std::string_view DefaultSimScenario = "normal";
