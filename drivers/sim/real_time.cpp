#include "drivers/sim/real_time.h"

#include <thread>

TRealTime::TRealTime() : Start(std::chrono::steady_clock::now()) {}

std::int64_t TRealTime::Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               Start)
      .count();
}

void TRealTime::Pass(std::int64_t micros) {
  if (micros <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
  // Sleep while more than a scheduler slack remains, then spin to the deadline.
  constexpr auto slack = std::chrono::microseconds(300);
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    if (deadline - now > slack) {
      std::this_thread::sleep_for(deadline - now - slack);
    } else {
      std::this_thread::yield();
    }
  }
}
