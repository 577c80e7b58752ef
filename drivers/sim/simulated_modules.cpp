// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/simulated_modules.h"

#include "drivers/sim/sim_kapmod.h"
#include "drivers/sim/sim_ticklib.h"
#include "drivers/sim/sim_voltan.h"

// Builds the three modules over one world, which they own jointly. The last module takes the
// pointer by move, so the name and the other two must come first.
ModuleSet MakeSimulatedModules(std::shared_ptr<TSimWorld> world) {
  ModuleSet set;
  set.Origin = "simulated (" + world->Scenario().Name + ")";
  set.Simulated = true;
  set.Kapmod = std::make_unique<TSimKapmod>(world);
  set.Voltan = std::make_unique<TSimVoltan>(world);
  set.Ticklib = std::make_unique<TSimTicklib>(std::move(world));
  return set;
}
