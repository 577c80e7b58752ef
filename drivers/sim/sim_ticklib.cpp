// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/sim_ticklib.h"

// Hands the timer calls to the shared TSimWorld; a delay moves the same clock that ages the
// membrane and times the converter's faults.
bool TSimTicklib::TicklibReady() { return World->TimerReady(); }
std::string TSimTicklib::TicklibInfo() { return World->TimerInfo().substr(0, ModuleTextMax); }
std::int32_t TSimTicklib::TicklibTime() { return World->TimerMillis(); }
void TSimTicklib::TicklibDelay(Real6 milliseconds) { World->Delay(milliseconds.Get()); }
