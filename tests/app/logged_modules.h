// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The three module contracts passed through to other modules, with the name of every call
// appended to one log: a test sees exactly which operations a dialog or command used.

#include <string>
#include <vector>

#include "drivers/modules.h"

// Decorators that record module traffic and otherwise leave it unchanged. MakeLoggedModules wraps
// each module of an existing set, and the three wrappers share the caller's log, so calls to
// different modules stand there in the order they were made. Each method first appends its own
// name, then forwards to the wrapped module and hands back its result. Arguments and results are
// not logged.
class TLoggedKapmod : public TKapmod {
 public:
  TLoggedKapmod(TKapmod& inner, std::vector<std::string>& log) : Inner(inner), Log(log) {}
  // The comma operator runs Note first and yields the right-hand value, so the name is in the log
  // before the inner module acts, even if that call throws.
  bool KapmodReady() override { return Note("KapmodReady"), Inner.KapmodReady(); }
  std::string KapmodInfo() override { return Note("KapmodInfo"), Inner.KapmodInfo(); }
  void KapmodClaim(std::string_view owner) override {
    Note("KapmodClaim");
    Inner.KapmodClaim(owner);
  }
  std::string KapmodOwner() override { return Note("KapmodOwner"), Inner.KapmodOwner(); }
  bool KapmodHasElectrodes(std::uint8_t n) override {
    return Note("KapmodHasElectrodes"), Inner.KapmodHasElectrodes(n);
  }
  void KapmodSetElectrodes(std::uint8_t n) override {
    Note("KapmodSetElectrodes");
    Inner.KapmodSetElectrodes(n);
  }
  void KapmodPrepare() override {
    Note("KapmodPrepare");
    Inner.KapmodPrepare();
  }
  void KapmodFinish() override {
    Note("KapmodFinish");
    Inner.KapmodFinish();
  }
  std::uint16_t KapmodRead() override { return Note("KapmodRead"), Inner.KapmodRead(); }
  Real6 KapmodZero() override { return Note("KapmodZero"), Inner.KapmodZero(); }

 private:
  // Appends without clearing: KapmodClaim followed by VoltanReady leaves those two names, in that
  // order, after whatever the log already held.
  void Note(const char* call) { Log.emplace_back(call); }
  TKapmod& Inner;
  // A reference to the caller's vector, which must outlive this object.
  std::vector<std::string>& Log;
};

class TLoggedVoltan : public TVoltan {
 public:
  TLoggedVoltan(TVoltan& inner, std::vector<std::string>& log) : Inner(inner), Log(log) {}
  bool VoltanReady() override { return Note("VoltanReady"), Inner.VoltanReady(); }
  std::string VoltanInfo() override { return Note("VoltanInfo"), Inner.VoltanInfo(); }
  void VoltanClaim(std::string_view owner) override {
    Note("VoltanClaim");
    Inner.VoltanClaim(owner);
  }
  std::string VoltanOwner() override { return Note("VoltanOwner"), Inner.VoltanOwner(); }
  void VoltanSetOutputA(Real6 level) override {
    Note("VoltanSetOutputA");
    Inner.VoltanSetOutputA(level);
  }
  void VoltanSetOutputB(Real6 level) override {
    Note("VoltanSetOutputB");
    Inner.VoltanSetOutputB(level);
  }

 private:
  void Note(const char* call) { Log.emplace_back(call); }
  // Not owned: destroying the wrapper leaves the wrapped module alone.
  TVoltan& Inner;
  std::vector<std::string>& Log;
};

class TLoggedTicklib : public TTicklib {
 public:
  TLoggedTicklib(TTicklib& inner, std::vector<std::string>& log) : Inner(inner), Log(log) {}
  bool TicklibReady() override { return Note("TicklibReady"), Inner.TicklibReady(); }
  std::string TicklibInfo() override { return Note("TicklibInfo"), Inner.TicklibInfo(); }
  std::int32_t TicklibTime() override { return Note("TicklibTime"), Inner.TicklibTime(); }
  // The delay itself is still carried out by the inner module; the log shows that one was asked
  // for, not its length.
  void TicklibDelay(Real6 milliseconds) override {
    Note("TicklibDelay");
    Inner.TicklibDelay(milliseconds);
  }

 private:
  void Note(const char* call) { Log.emplace_back(call); }
  TTicklib& Inner;
  std::vector<std::string>& Log;
};

// A set over `inner` (which must outlive it) that logs into `log`.
inline ModuleSet MakeLoggedModules(ModuleSet& inner, std::vector<std::string>& log) {
  ModuleSet set;
  // Each pointer of inner is dereferenced here, so all three modules must be present. The wrappers
  // refer to the module objects themselves, so replacing a module in inner later would leave its
  // wrapper dangling.
  set.Kapmod = std::make_unique<TLoggedKapmod>(*inner.Kapmod, log);
  set.Voltan = std::make_unique<TLoggedVoltan>(*inner.Voltan, log);
  set.Ticklib = std::make_unique<TLoggedTicklib>(*inner.Ticklib, log);
  // Carried over so that code reading the origin sees the same value as with inner.
  set.Origin = inner.Origin;
  return set;
}
