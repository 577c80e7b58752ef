// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Reproducible noise for the simulated converter: splitmix64 with the Box-Muller transform,
// so that a scenario with the same seed gives the same readings with every compiler and
// standard library.

#include <cmath>
#include <cstdint>

class TSimNoise {
 public:
  explicit TSimNoise(std::uint64_t seed) : State(seed) {}

  // Uniform in (0, 1), never 0.
  double Uniform() {
    return (static_cast<double>(Next() >> 11) + 0.5) * (1.0 / 9007199254740992.0);
  }

  // Standard normal (mean 0, deviation 1).
  double Gaussian() {
    if (HasSpare) {
      HasSpare = false;
      return Spare;
    }
    const double radius = std::sqrt(-2.0 * std::log(Uniform()));
    const double angle = 6.283185307179586 * Uniform();
    Spare = radius * std::sin(angle);
    HasSpare = true;
    return radius * std::cos(angle);
  }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  std::uint64_t State;
  double Spare = 0.0;
  bool HasSpare = false;
};
