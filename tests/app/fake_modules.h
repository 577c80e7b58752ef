#pragma once
// Small fakes of the three module contracts for the window's tests: every module ready
// and free, the converter offering the configurations the test chooses, a membrane
// always present, a timer module whose clock moves on by 1 ms at every reading.

#include <functional>
#include <set>
#include <string>

#include "drivers/modules.h"

class TFakeKapmod : public TKapmod {
 public:
  explicit TFakeKapmod(std::set<int> electrodes = {2, 3, 4}) : Electrodes(std::move(electrodes)) {}
  bool KapmodReady() override { return true; }
  std::string KapmodInfo() override { return "fake converter"; }
  void KapmodClaim(std::string_view owner) override { Owner = owner; }
  std::string KapmodOwner() override { return Owner; }
  bool KapmodHasElectrodes(std::uint8_t n) override { return Electrodes.count(n) != 0; }
  void KapmodSetElectrodes(std::uint8_t) override {}
  void KapmodPrepare() override {}
  void KapmodFinish() override {}
  // A membrane (1000) unless the test scripts the readings.
  std::uint16_t KapmodRead() override { return Reading ? Reading() : 1000; }
  Real6 KapmodZero() override { return WriteReal6(0.0); }

  std::set<int> Electrodes;
  std::string Owner;
  std::function<std::uint16_t()> Reading;
};

class TFakeVoltan : public TVoltan {
 public:
  bool VoltanReady() override { return true; }
  std::string VoltanInfo() override { return "fake voltage module"; }
  void VoltanClaim(std::string_view owner) override { Owner = owner; }
  std::string VoltanOwner() override { return Owner; }
  void VoltanSetOutputA(Real6) override {}
  void VoltanSetOutputB(Real6) override {}

  std::string Owner;
};

class TFakeTicklib : public TTicklib {
 public:
  bool TicklibReady() override { return true; }
  std::string TicklibInfo() override { return "fake timer"; }
  std::int32_t TicklibTime() override { return ++Millis; }
  void TicklibDelay(Real6) override {}

  std::int32_t Millis = 0;
};

inline ModuleSet MakeFakeModules(std::set<int> electrodes = {2, 3, 4}) {
  ModuleSet set;
  set.Kapmod = std::make_unique<TFakeKapmod>(std::move(electrodes));
  set.Voltan = std::make_unique<TFakeVoltan>();
  set.Ticklib = std::make_unique<TFakeTicklib>();
  set.Origin = "fake";
  return set;
}
