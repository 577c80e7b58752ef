// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_parameters.h"

#include <cmath>
#include <numbers>

#include "units/number_text.h"

namespace {

// Apertures of bilayer septa run from some 20 um to 2 mm; the ranges leave room on both sides
// while refusing a value typed in the wrong unit by a factor of a million. The permittivity
// of a hydrocarbon core is near 2; 20 allows any partly polar core. A window needs a few
// points at the longest period (100 s) to be judged at all. A drop of 100 % or more would be
// a fall to zero or below, which any break already is.
const MembraneFieldRange Ranges[] = {
    {1.0, 10000.0, "aperture diameter", "\xB5m"},
    {0.000001, 100.0, "aperture area", "mm\xB2"},
    {1.0, 20.0, "relative permittivity", ""},
    {2.0, 3600.0, "plateau window", "s"},
    {0.01, 100.0, "plateau limit", "% of the value per minute"},
    {1.0, 99.0, "rupture drop", "%"},
};

}  // namespace

std::optional<double> MembraneAperture::AreaMm2() const {
  switch (How) {
    case Given::Diameter:
      return std::numbers::pi * Value * Value / 4.0 * 1e-6;  // um^2 -> mm^2
    case Given::Area:
      return Value;
    case Given::Unknown:
      break;
  }
  return std::nullopt;
}

const MembraneFieldRange& RangeOf(MembraneField field) { return Ranges[static_cast<int>(field)]; }

std::optional<std::string> MembraneFieldProblem(MembraneField field, double value) {
  const MembraneFieldRange& range = RangeOf(field);
  if (std::isfinite(value) && value >= range.Min && value <= range.Max) return std::nullopt;
  std::string text = "The ";
  text += range.Name;
  text +=
      " must be a number from " + FormatShortest(range.Min) + " to " + FormatShortest(range.Max);
  if (!range.Unit.empty()) {
    text += ' ';
    text += range.Unit;
  }
  text += '.';
  return text;
}

std::vector<MembraneParameterProblem> ValidateMembraneParameters(
    const MembraneParameters& parameters) {
  std::vector<MembraneParameterProblem> problems;
  auto check = [&problems](MembraneField field, double value) {
    if (std::optional<std::string> problem = MembraneFieldProblem(field, value)) {
      problems.push_back({field, std::move(*problem)});
    }
  };
  switch (parameters.Aperture.How) {
    case MembraneAperture::Given::Diameter:
      check(MembraneField::ApertureDiameter, parameters.Aperture.Value);
      break;
    case MembraneAperture::Given::Area:
      check(MembraneField::ApertureArea, parameters.Aperture.Value);
      break;
    case MembraneAperture::Given::Unknown:
      break;
  }
  check(MembraneField::Permittivity, parameters.Permittivity);
  check(MembraneField::PlateauWindow, parameters.Detection.PlateauWindowSeconds);
  check(MembraneField::PlateauLimit, parameters.Detection.PlateauLimitPercentPerMinute);
  check(MembraneField::RuptureDrop, parameters.Detection.RuptureDropPercent);
  return problems;
}
