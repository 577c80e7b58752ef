// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/graph_math.h"

#include <cmath>

#include "records/real6.h"

double RoundReal6Wide(long double value) {
  if (value == 0 || !std::isfinite(value)) return RoundReal6(static_cast<double>(value));
  // Keep 40 significant bits (the hidden bit and 39 fraction bits) and round by the first
  // dropped bit alone, as the Real6 writer does; the result is exact in a double.
  int exponent = 0;
  const long double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  const long double top = std::floor(std::ldexp(mantissa, 40) + 0.5L);
  const long double rounded = std::ldexp(top, exponent - 40);
  return RoundReal6(static_cast<double>(value < 0 ? -rounded : rounded));
}
