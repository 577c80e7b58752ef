// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The simulated voltage output module: the VOLTAN contract over a shared TSimWorld.

#include <memory>
#include <utility>

#include "drivers/modules.h"
#include "drivers/sim/sim_world.h"

class TSimVoltan final : public TVoltan {
 public:
  explicit TSimVoltan(std::shared_ptr<TSimWorld> world) : World(std::move(world)) {}
  bool VoltanReady() override;
  std::string VoltanInfo() override;
  void VoltanClaim(std::string_view owner) override;
  std::string VoltanOwner() override;
  void VoltanSetOutputA(Real6 level) override;  // volts
  void VoltanSetOutputB(Real6 level) override;

 private:
  std::shared_ptr<TSimWorld> World;
};
