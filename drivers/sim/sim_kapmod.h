// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The simulated capacitance converter: the KAPMOD contract over a shared TSimWorld.

#include <memory>
#include <utility>

#include "drivers/modules.h"
#include "drivers/sim/sim_world.h"

class TSimKapmod final : public TKapmod {
 public:
  explicit TSimKapmod(std::shared_ptr<TSimWorld> world) : World(std::move(world)) {}
  bool KapmodReady() override;
  std::string KapmodInfo() override;
  void KapmodClaim(std::string_view owner) override;
  std::string KapmodOwner() override;
  bool KapmodHasElectrodes(std::uint8_t n) override;
  void KapmodSetElectrodes(std::uint8_t n) override;
  void KapmodPrepare() override;
  void KapmodFinish() override;
  std::uint16_t KapmodRead() override;  // blocks for one conversion on real time
  Real6 KapmodZero() override;

 private:
  std::shared_ptr<TSimWorld> World;
};
