#pragma once
// Real time for the simulated modules: std::chrono::steady_clock. Pass() sleeps for long
// waits and spins for the last stretch, so that a 0.1 ms conversion takes about 0.1 ms
// (sleeping alone would overshoot by the scheduler's slack).

#include <chrono>

#include "drivers/sim/sim_time.h"

class TRealTime final : public TSimTime {
 public:
  TRealTime();
  std::int64_t Micros() override;
  // Blocks the calling thread for micros microseconds.
  void Pass(std::int64_t micros) override;

 private:
  std::chrono::steady_clock::time_point Start;
};
