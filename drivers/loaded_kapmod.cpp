// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/loaded_kapmod.h"

#include "drivers/driver_binding.h"
#include "drivers/driver_text.h"

// Turns an opened driver library into a TKapmod. Load fills a table of C function pointers by
// symbol name, and the methods forward through that table, converting texts, flags and numbers on
// the way. The object is built only after Load has found no problem, which is why no method tests
// its pointer before calling it.
std::unique_ptr<TKapmod> TLoadedKapmod::Load(std::shared_ptr<TDriverLibrary> library,
                                             std::string* problem) {
  TDriverBinding binding(*library, "KapmodAbiVersion");
  Functions f{};
  // After a failed version check no symbol is looked up, so the reason reported stays the version
  // one.
  if (binding.Result().empty()) {
    binding.Bind(f.Ready, "KapmodReady");
    binding.Bind(f.Info, "KapmodInfo");
    binding.Bind(f.Claim, "KapmodClaim");
    binding.Bind(f.Owner, "KapmodOwner");
    binding.Bind(f.HasElectrodes, "KapmodHasElectrodes");
    binding.Bind(f.SetElectrodes, "KapmodSetElectrodes");
    binding.Bind(f.Prepare, "KapmodPrepare");
    binding.Bind(f.Finish, "KapmodFinish");
    binding.Bind(f.Read, "KapmodRead");
    binding.Bind(f.Zero, "KapmodZero");
  }
  if (!binding.Result().empty()) {
    if (problem != nullptr) *problem = binding.Result();
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<TKapmod>(new TLoadedKapmod(std::move(library), f));
}

bool TLoadedKapmod::KapmodReady() { return Call.Ready() != 0; }
std::string TLoadedKapmod::KapmodInfo() { return CallForDriverText(Call.Info); }
void TLoadedKapmod::KapmodClaim(std::string_view owner) {
  // The local keeps the converted text alive until Claim returns; an empty owner is passed on too,
  // since that is what frees the claim.
  const DriverText text = ToDriverText(owner);
  Call.Claim(text.data());
}
std::string TLoadedKapmod::KapmodOwner() { return CallForDriverText(Call.Owner); }
bool TLoadedKapmod::KapmodHasElectrodes(std::uint8_t n) { return Call.HasElectrodes(n) != 0; }
void TLoadedKapmod::KapmodSetElectrodes(std::uint8_t n) { Call.SetElectrodes(n); }
void TLoadedKapmod::KapmodPrepare() { Call.Prepare(); }
void TLoadedKapmod::KapmodFinish() { Call.Finish(); }
std::uint16_t TLoadedKapmod::KapmodRead() { return Call.Read(); }
Real6 TLoadedKapmod::KapmodZero() { return WriteReal6(Call.Zero()); }
