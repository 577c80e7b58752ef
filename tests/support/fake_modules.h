// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Scriptable stand-ins for the three module contracts and the system clock, for the tests of
// the run control and of the window. They share one FakeWorld: the virtual time of the
// simulated modules (each reading takes 0.1 ms, each timer delay its length) and a log of
// every module call, in order, while logging is on, so that tests can check exact call
// sequences.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drivers/modules.h"
#include "drivers/sim/virtual_time.h"
#include "units/clock.h"

struct FakeWorld {
  TVirtualTime Time;
  std::vector<std::string> Log;
  bool Logging = true;

  void Record(std::string call) {
    if (Logging) Log.push_back(std::move(call));
  }
  // Moves the time on to `micros`; virtual time never goes back.
  void MoveTo(std::int64_t micros) {
    if (micros < Time.Micros()) throw std::logic_error("virtual time cannot go back");
    Time.Advance(micros - Time.Micros());
  }
};

inline std::string FormatLevel(Real6 r) {
  std::string text = std::to_string(r.Get());
  // Trim "5.000000" to "5" and "0.500000" to "0.5".
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The system millisecond clock and the wall clock: the milliseconds follow the virtual
// time, the date and time stand where the test puts them.
class TFakeClock : public TClock {
 public:
  explicit TFakeClock(std::shared_ptr<FakeWorld> world) : World(std::move(world)) {}
  std::int32_t SystemMillis() override {
    const std::int64_t ms = BaseMs + World->Time.Micros() / 1000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
  }
  LocalDateTime Now() override { return DateTime; }

  std::shared_ptr<FakeWorld> World;
  std::int64_t BaseMs = 1000;  // system clock reading at virtual time 0
  LocalDateTime DateTime{1996, 5, 7, 9, 5, 7};
};

class TFakeKapmod : public TKapmod {
 public:
  explicit TFakeKapmod(std::shared_ptr<FakeWorld> world) : World(std::move(world)) {}

  bool KapmodReady() override {
    World->Record("KapmodReady");
    return Ready;
  }
  std::string KapmodInfo() override { return "fake converter"; }
  void KapmodClaim(std::string_view owner) override {
    World->Record("KapmodClaim(" + std::string(owner) + ")");
    Owner = owner;
  }
  std::string KapmodOwner() override {
    World->Record("KapmodOwner");
    return Owner;
  }
  bool KapmodHasElectrodes(std::uint8_t n) override { return Electrodes.count(n) != 0; }
  void KapmodSetElectrodes(std::uint8_t n) override {
    World->Record("KapmodSetElectrodes(" + std::to_string(n) + ")");
  }
  void KapmodPrepare() override { World->Record("KapmodPrepare"); }
  void KapmodFinish() override { World->Record("KapmodFinish"); }
  std::uint16_t KapmodRead() override {
    World->Record("KapmodRead");
    // A loop that never ends fails the test instead of hanging it.
    if (++Reads > ReadLimit) throw std::runtime_error("converter read without end");
    World->Time.Advance(ReadCostUs);
    if (!Readings.empty()) {
      const std::uint16_t r = Readings.front();
      Readings.pop_front();
      return r;
    }
    return OnRead ? OnRead() : Reading;
  }
  Real6 KapmodZero() override {
    World->Record("KapmodZero");
    if (!Zeros.empty()) {
      const double z = Zeros.front();
      Zeros.pop_front();
      return WriteReal6(z);
    }
    return WriteReal6(Zero);
  }

  std::shared_ptr<FakeWorld> World;
  bool Ready = true;
  std::string Owner;
  std::set<int> Electrodes{2, 3, 4};      // the configurations the converter has
  std::deque<std::uint16_t> Readings;     // answered first, in order
  std::function<std::uint16_t()> OnRead;  // then this, at every reading, when set
  std::uint16_t Reading = 1000;           // else this, for ever (a membrane is present)
  std::deque<double> Zeros;
  double Zero = 0;
  std::int64_t ReadCostUs = 100;  // the simulated converter's 0.1 ms per reading
  std::int64_t Reads = 0;
  std::int64_t ReadLimit = 50'000'000;
};

class TFakeVoltan : public TVoltan {
 public:
  explicit TFakeVoltan(std::shared_ptr<FakeWorld> world) : World(std::move(world)) {}
  bool VoltanReady() override {
    World->Record("VoltanReady");
    return Ready;
  }
  std::string VoltanInfo() override { return "fake voltage module"; }
  void VoltanClaim(std::string_view owner) override {
    World->Record("VoltanClaim(" + std::string(owner) + ")");
    Owner = owner;
  }
  std::string VoltanOwner() override {
    World->Record("VoltanOwner");
    return Owner;
  }
  void VoltanSetOutputA(Real6 level) override {
    World->Record("VoltanSetOutputA(" + FormatLevel(level) + ")");
  }
  void VoltanSetOutputB(Real6 level) override {
    World->Record("VoltanSetOutputB(" + FormatLevel(level) + ")");
  }

  std::shared_ptr<FakeWorld> World;
  bool Ready = true;
  std::string Owner;
};

class TFakeTicklib : public TTicklib {
 public:
  explicit TFakeTicklib(std::shared_ptr<FakeWorld> world) : World(std::move(world)) {}
  bool TicklibReady() override { return true; }
  std::string TicklibInfo() override { return "fake timer module"; }
  std::int32_t TicklibTime() override {
    World->Record("TicklibTime");
    if (!Script.empty()) {
      const std::int32_t t = Script.front();
      Script.pop_front();
      return t;
    }
    if (Stalled) return StalledAt;
    return Now();
  }
  void TicklibDelay(Real6 milliseconds) override {
    World->Record("TicklibDelay(" + FormatLevel(milliseconds) + ")");
    World->Time.Advance(static_cast<std::int64_t>(milliseconds.Get() * 1000.0));
  }

  // The module's clock as it runs, without logging.
  std::int32_t Now() const {
    return static_cast<std::int32_t>(BaseMs + World->Time.Micros() / 1000);
  }
  // From now on the clock stands still.
  void Stall() {
    Stalled = true;
    StalledAt = Now();
  }

  std::shared_ptr<FakeWorld> World;
  std::int64_t BaseMs = 700000;     // module clock reading at virtual time 0
  std::deque<std::int32_t> Script;  // answered first, in order
  bool Stalled = false;
  std::int32_t StalledAt = 0;
};

// The three fakes over a world of their own, without a call log: every module ready and
// free, the converter offering `electrodes`, a membrane always present.
inline ModuleSet MakeFakeModules(std::set<int> electrodes = {2, 3, 4}) {
  auto world = std::make_shared<FakeWorld>();
  world->Logging = false;
  auto kapmod = std::make_unique<TFakeKapmod>(world);
  kapmod->Electrodes = std::move(electrodes);
  ModuleSet set;
  set.Kapmod = std::move(kapmod);
  set.Voltan = std::make_unique<TFakeVoltan>(world);
  set.Ticklib = std::make_unique<TFakeTicklib>(world);
  set.Origin = "fake";
  return set;
}
