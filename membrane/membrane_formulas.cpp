// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_formulas.h"

std::optional<double> SpecificCapacitance(double picofarads, double areaMm2) {
  if (!(areaMm2 > 0)) return std::nullopt;
  // 1 pF = 1e-6 uF, 1 mm^2 = 1e-2 cm^2.
  return picofarads * 1e-6 / (areaMm2 * 1e-2);
}

std::optional<double> HydrophobicThickness(double picofarads, double areaMm2, double permittivity) {
  if (!(picofarads > 0) || !(areaMm2 > 0)) return std::nullopt;
  const double metres = VacuumPermittivity * permittivity * (areaMm2 * 1e-6) / (picofarads * 1e-12);
  return metres * 1e9;
}
