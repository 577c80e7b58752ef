// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The three module contracts: the only way the program reaches the measuring hardware.
// Implemented by the built-in simulated modules and by the adapters of loaded driver
// libraries. All calls are made from the program's one UI thread; any call may block for
// the time the hardware needs (TicklibDelay for its duration), none for longer.
// Texts crossing these interfaces are at most 255 characters.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/real6.h"

inline constexpr std::size_t ModuleTextMax = 255;

// A reading of 0 is a converter that did not answer (a converter that does not answer
// reads 0): it is no capacitance, no missing membrane and no break. A mean of readings is
// taken over those that answered, and is sound when at least half of them answered.
inline constexpr bool ReadingAnswered(std::uint16_t raw) { return raw != 0; }
inline constexpr bool EnoughAnswered(std::int32_t answered, std::int32_t readings) {
  return answered > 0 && 2 * std::int64_t{answered} >= readings;
}

// The capacitance converter.
class TKapmod {
 public:
  virtual ~TKapmod() = default;
  virtual bool KapmodReady() = 0;                        // the converter answers and can be used
  virtual std::string KapmodInfo() = 0;                  // short identification, shown unchanged
  virtual void KapmodClaim(std::string_view owner) = 0;  // "" frees it
  virtual std::string KapmodOwner() = 0;                 // "" when free
  virtual bool KapmodHasElectrodes(std::uint8_t n) = 0;  // configuration n (2, 3, 4) exists
  virtual void KapmodSetElectrodes(std::uint8_t n) = 0;
  virtual void KapmodPrepare() = 0;  // a step of every start sequence
  virtual void KapmodFinish() = 0;   // last step before the converter is freed
  // One raw reading: above 100 a membrane is present, above 0 and below 500 it is broken or
  // absent; 0 when the converter did not answer.
  virtual std::uint16_t KapmodRead() = 0;
  virtual Real6 KapmodZero() = 0;  // raw reading of no capacitance
};

// The voltage output module.
class TVoltan {
 public:
  virtual ~TVoltan() = default;
  virtual bool VoltanReady() = 0;
  virtual std::string VoltanInfo() = 0;
  virtual void VoltanClaim(std::string_view owner) = 0;
  virtual std::string VoltanOwner() = 0;
  virtual void VoltanSetOutputA(Real6 level) = 0;
  virtual void VoltanSetOutputB(Real6 level) = 0;
};

// The timer module.
class TTicklib {
 public:
  virtual ~TTicklib() = default;
  virtual bool TicklibReady() = 0;
  virtual std::string TicklibInfo() = 0;
  // Milliseconds; only grows during a run, and may wrap like a signed 32-bit counter: the
  // program takes only wrapping differences of it.
  virtual std::int32_t TicklibTime() = 0;
  virtual void TicklibDelay(Real6 milliseconds) = 0;  // returns after that time
};

// The three modules the program works with, and where they came from.
struct ModuleSet {
  std::unique_ptr<TKapmod> Kapmod;
  std::unique_ptr<TVoltan> Voltan;
  std::unique_ptr<TTicklib> Ticklib;
  std::string Origin;  // for example "simulated (normal)" or "driver libraries in /opt/x"
  // The built-in simulated modules rather than modules reached through driver libraries
  // (the simulation built as a driver library counts as driver libraries); the window says
  // so at all times.
  bool Simulated = false;
  // Why the program runs on the simulated modules, as the user is told it: "no driver
  // library installed", or why a driver library was refused. Empty when not known.
  std::string SimulatedBecause;
};
