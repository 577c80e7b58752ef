// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Virtual time for tests: it moves only when the simulated modules let time pass (each
// converter reading, each timer delay) or when a test advances it, so that runs end
// deterministically and a long recording takes little test time.

#include "drivers/sim/sim_time.h"

class TVirtualTime final : public TSimTime {
 public:
  std::int64_t Micros() override { return Now; }
  // Never blocks: moves the time on by micros (zero or less: no change).
  void Pass(std::int64_t micros) override {
    if (micros > 0) Now += micros;
  }
  // For tests: lets time pass without any module being called.
  void Advance(std::int64_t micros) { Pass(micros); }
  void AdvanceMillis(double ms) { Pass(static_cast<std::int64_t>(ms * 1000.0)); }

 private:
  std::int64_t Now = 0;
};
