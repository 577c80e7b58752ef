// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/sim_voltan.h"

// Hands the voltage calls to the shared TSimWorld, which keeps the claim and the last level set on
// each output. Texts are cut to ModuleTextMax characters in both directions.
bool TSimVoltan::VoltanReady() { return World->VoltageReady(); }
std::string TSimVoltan::VoltanInfo() { return World->VoltageInfo().substr(0, ModuleTextMax); }
void TSimVoltan::VoltanClaim(std::string_view owner) {
  World->ClaimVoltage(owner.substr(0, ModuleTextMax));
}
std::string TSimVoltan::VoltanOwner() { return World->VoltageOwner().substr(0, ModuleTextMax); }
void TSimVoltan::VoltanSetOutputA(Real6 level) { World->SetOutputA(level.Get()); }
void TSimVoltan::VoltanSetOutputB(Real6 level) { World->SetOutputB(level.Get()); }
