// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The membrane as a parallel-plate capacitor: its capacitance per area and the thickness of
// its hydrophobic core.
//
// The area is the aperture's. The bilayer spans less than that (its rim, the annulus of
// solvent and lipid, takes part of the aperture), so the specific capacitance shown is a
// lower bound of the bilayer's and the thickness an upper bound.

#include <optional>

// The electric constant, F/m (CODATA 2018).
inline constexpr double VacuumPermittivity = 8.8541878128e-12;

// Capacitance per area, in uF/cm^2, of `picofarads` over `areaMm2` square millimetres;
// nothing when the area is not positive.
std::optional<double> SpecificCapacitance(double picofarads, double areaMm2);

// The thickness in nanometres of the dielectric of a parallel-plate capacitor of
// `picofarads` over `areaMm2` square millimetres with the relative permittivity
// `permittivity`: d = e0 er A / C. Nothing when the capacitance or the area is not positive.
std::optional<double> HydrophobicThickness(double picofarads, double areaMm2, double permittivity);
