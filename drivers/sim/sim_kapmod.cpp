// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/sim_kapmod.h"

// Forwards the converter calls to the shared TSimWorld and keeps no state of its own, so readings,
// claims and electrode settings agree with what the other modules see. Texts, including the owner
// name passed in, are cut to ModuleTextMax characters.
bool TSimKapmod::KapmodReady() { return World->ConverterReady(); }
std::string TSimKapmod::KapmodInfo() { return World->ConverterInfo().substr(0, ModuleTextMax); }
void TSimKapmod::KapmodClaim(std::string_view owner) {
  World->ClaimConverter(owner.substr(0, ModuleTextMax));
}
std::string TSimKapmod::KapmodOwner() { return World->ConverterOwner().substr(0, ModuleTextMax); }
bool TSimKapmod::KapmodHasElectrodes(std::uint8_t n) { return World->HasElectrodes(n); }
void TSimKapmod::KapmodSetElectrodes(std::uint8_t n) { World->SetElectrodes(n); }
void TSimKapmod::KapmodPrepare() { World->Prepare(); }
void TSimKapmod::KapmodFinish() { World->Finish(); }
std::uint16_t TSimKapmod::KapmodRead() { return World->Read(); }
Real6 TSimKapmod::KapmodZero() { return WriteReal6(World->Zero()); }
