// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The built-in simulated modules: the three contracts over one shared TSimWorld, chosen like
// any driver. The program makes them on real time; tests on a TVirtualTime, keeping the
// world to script it:
//
//   auto time = std::make_shared<TVirtualTime>();
//   auto world = std::make_shared<TSimWorld>(*FindSimScenario("break"), time);
//   ModuleSet modules = MakeSimulatedModules(world);
//   TVirtualClock clock(time);  // the system millisecond clock on the same time

#include <memory>

#include "drivers/modules.h"
#include "drivers/sim/sim_world.h"

// The three modules over world; Origin is "simulated (<scenario name>)", Simulated is set.
ModuleSet MakeSimulatedModules(std::shared_ptr<TSimWorld> world);
