// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/loaded_voltan.h"

#include "drivers/driver_binding.h"
#include "drivers/driver_text.h"

// Adapts a loaded voltage output library to TVoltan. Load binds the C functions into a table and
// gives up with a null result if the version check or a binding reports a problem; otherwise the
// new object keeps the table together with its share of the library.
std::unique_ptr<TVoltan> TLoadedVoltan::Load(std::shared_ptr<TDriverLibrary> library,
                                             std::string* problem) {
  TDriverBinding binding(*library, "VoltanAbiVersion");
  Functions f{};
  if (binding.Result().empty()) {
    binding.Bind(f.Ready, "VoltanReady");
    binding.Bind(f.Info, "VoltanInfo");
    binding.Bind(f.Claim, "VoltanClaim");
    binding.Bind(f.Owner, "VoltanOwner");
    binding.Bind(f.SetOutputA, "VoltanSetOutputA");
    binding.Bind(f.SetOutputB, "VoltanSetOutputB");
  }
  if (!binding.Result().empty()) {
    if (problem != nullptr) *problem = binding.Result();
    return nullptr;
  }
  // The library pointer moves into the object, so the bound functions stay loaded as long as the
  // object exists.
  return std::unique_ptr<TVoltan>(new TLoadedVoltan(std::move(library), f));
}

bool TLoadedVoltan::VoltanReady() { return Call.Ready() != 0; }
std::string TLoadedVoltan::VoltanInfo() { return CallForDriverText(Call.Info); }
void TLoadedVoltan::VoltanClaim(std::string_view owner) {
  // Claim gets a bare pointer into this local, which therefore has to live until the call returns.
  const DriverText text = ToDriverText(owner);
  Call.Claim(text.data());
}
std::string TLoadedVoltan::VoltanOwner() { return CallForDriverText(Call.Owner); }
// The level is only converted to double here; no range is checked or clamped.
void TLoadedVoltan::VoltanSetOutputA(Real6 level) { Call.SetOutputA(level.Get()); }
void TLoadedVoltan::VoltanSetOutputB(Real6 level) { Call.SetOutputB(level.Get()); }
