#pragma once
// Scriptable stand-ins for the three modules and the system clock, all on one virtual
// time in microseconds. Each module call is appended to a shared call log (when logging is
// on), so tests can check the exact call sequences.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/modules.h"
#include "units/clock.h"

struct VirtualTime {
  std::int64_t NowUs = 0;
  std::vector<std::string> Log;
  bool Logging = true;

  void Record(std::string call) {
    if (Logging) Log.push_back(std::move(call));
  }
  void AdvanceUs(std::int64_t us) { NowUs += us; }
};

inline std::string FormatLevel(Real6 r) {
  std::string text = std::to_string(r.Get());
  // Trim "5.000000" to "5" and "0.500000" to "0.5".
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The system millisecond clock and the wall clock, following the virtual time.
class FakeClock : public TClock {
 public:
  explicit FakeClock(VirtualTime& time) : Time(time) {}
  std::int32_t SystemMillis() override {
    const std::int64_t ms = BaseMs + Time.NowUs / 1000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
  }
  LocalDateTime Now() override { return DateTime; }

  VirtualTime& Time;
  std::int64_t BaseMs = 1000;  // system clock reading at virtual time 0
  LocalDateTime DateTime{1996, 5, 7, 9, 5, 7};
};

class FakeKapmod : public TKapmod {
 public:
  explicit FakeKapmod(VirtualTime& time) : Time(time) {}

  bool KapmodReady() override {
    Time.Record("KapmodReady");
    return Ready;
  }
  std::string KapmodInfo() override { return "fake converter"; }
  void KapmodClaim(std::string_view owner) override {
    Time.Record("KapmodClaim(" + std::string(owner) + ")");
    Owner = owner;
  }
  std::string KapmodOwner() override {
    Time.Record("KapmodOwner");
    return Owner;
  }
  bool KapmodHasElectrodes(std::uint8_t n) override { return n >= 2 && n <= 4; }
  void KapmodSetElectrodes(std::uint8_t n) override {
    Time.Record("KapmodSetElectrodes(" + std::to_string(n) + ")");
  }
  void KapmodPrepare() override { Time.Record("KapmodPrepare"); }
  void KapmodFinish() override { Time.Record("KapmodFinish"); }
  std::uint16_t KapmodRead() override {
    Time.Record("KapmodRead");
    // A loop that never ends fails the test instead of hanging it.
    if (++Reads > ReadLimit) throw std::runtime_error("converter read without end");
    Time.AdvanceUs(ReadCostUs);
    if (!Readings.empty()) {
      const std::uint16_t r = Readings.front();
      Readings.pop_front();
      return r;
    }
    return Reading;
  }
  Real6 KapmodZero() override {
    Time.Record("KapmodZero");
    if (!Zeros.empty()) {
      const double z = Zeros.front();
      Zeros.pop_front();
      return WriteReal6(z);
    }
    return WriteReal6(Zero);
  }

  VirtualTime& Time;
  bool Ready = true;
  std::string Owner;
  std::deque<std::uint16_t> Readings;  // answered first, in order
  std::uint16_t Reading = 1000;        // then this, for ever (a membrane is present)
  std::deque<double> Zeros;
  double Zero = 0;
  std::int64_t ReadCostUs = 100;  // the simulated converter's 0.1 ms per reading
  std::int64_t Reads = 0;
  std::int64_t ReadLimit = 50'000'000;
};

class FakeVoltan : public TVoltan {
 public:
  explicit FakeVoltan(VirtualTime& time) : Time(time) {}
  bool VoltanReady() override {
    Time.Record("VoltanReady");
    return Ready;
  }
  std::string VoltanInfo() override { return "fake voltage module"; }
  void VoltanClaim(std::string_view owner) override {
    Time.Record("VoltanClaim(" + std::string(owner) + ")");
    Owner = owner;
  }
  std::string VoltanOwner() override {
    Time.Record("VoltanOwner");
    return Owner;
  }
  void VoltanSetOutputA(Real6 level) override {
    Time.Record("VoltanSetOutputA(" + FormatLevel(level) + ")");
  }
  void VoltanSetOutputB(Real6 level) override {
    Time.Record("VoltanSetOutputB(" + FormatLevel(level) + ")");
  }

  VirtualTime& Time;
  bool Ready = true;
  std::string Owner;
};

class FakeTicklib : public TTicklib {
 public:
  explicit FakeTicklib(VirtualTime& time) : Time(time) {}
  bool TicklibReady() override { return true; }
  std::string TicklibInfo() override { return "fake timer module"; }
  std::int32_t TicklibTime() override {
    Time.Record("TicklibTime");
    if (!Script.empty()) {
      const std::int32_t t = Script.front();
      Script.pop_front();
      return t;
    }
    if (Stalled) return StalledAt;
    return Now();
  }
  void TicklibDelay(Real6 milliseconds) override {
    Time.Record("TicklibDelay(" + FormatLevel(milliseconds) + ")");
    Time.AdvanceUs(static_cast<std::int64_t>(milliseconds.Get() * 1000.0));
  }

  // The module's clock as it runs, without logging.
  std::int32_t Now() const { return static_cast<std::int32_t>(BaseMs + Time.NowUs / 1000); }
  // From now on the clock stands still.
  void Stall() {
    Stalled = true;
    StalledAt = Now();
  }

  VirtualTime& Time;
  std::int64_t BaseMs = 700000;     // module clock reading at virtual time 0
  std::deque<std::int32_t> Script;  // answered first, in order
  bool Stalled = false;
  std::int32_t StalledAt = 0;
};
