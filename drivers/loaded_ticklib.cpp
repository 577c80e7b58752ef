// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/loaded_ticklib.h"

#include "drivers/driver_binding.h"
#include "drivers/driver_text.h"

// Adapts a loaded timer library to TTicklib: Load checks the interface version, binds the four
// operations and hands back an object whose methods forward to them.
std::unique_ptr<TTicklib> TLoadedTicklib::Load(std::shared_ptr<TDriverLibrary> library,
                                               std::string* problem) {
  TDriverBinding binding(*library, "TicklibAbiVersion");
  Functions f{};
  if (binding.Result().empty()) {
    binding.Bind(f.Ready, "TicklibReady");
    binding.Bind(f.Info, "TicklibInfo");
    binding.Bind(f.Time, "TicklibTime");
    binding.Bind(f.Delay, "TicklibDelay");
  }
  // Covers both a refused version and a failed binding; the caller may pass a null problem when it
  // needs no reason.
  if (!binding.Result().empty()) {
    if (problem != nullptr) *problem = binding.Result();
    return nullptr;
  }
  return std::unique_ptr<TTicklib>(new TLoadedTicklib(std::move(library), f));
}

bool TLoadedTicklib::TicklibReady() { return Call.Ready() != 0; }
std::string TLoadedTicklib::TicklibInfo() { return CallForDriverText(Call.Info); }
// The counter is passed on as it comes, so handling its wrap stays with the caller.
std::int32_t TLoadedTicklib::TicklibTime() { return Call.Time(); }
void TLoadedTicklib::TicklibDelay(Real6 milliseconds) { Call.Delay(milliseconds.Get()); }
