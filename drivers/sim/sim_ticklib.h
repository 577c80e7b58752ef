// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The simulated timer module: the TICKLIB contract over a shared TSimWorld.

#include <memory>
#include <utility>

#include "drivers/modules.h"
#include "drivers/sim/sim_world.h"

class TSimTicklib final : public TTicklib {
 public:
  explicit TSimTicklib(std::shared_ptr<TSimWorld> world) : World(std::move(world)) {}
  bool TicklibReady() override;
  std::string TicklibInfo() override;
  std::int32_t TicklibTime() override;             // milliseconds since the world began
  void TicklibDelay(Real6 milliseconds) override;  // blocks that long on real time

 private:
  std::shared_ptr<TSimWorld> World;
};
