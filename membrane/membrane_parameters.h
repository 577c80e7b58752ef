// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the membrane analysis needs to know beyond the curve: the aperture the bilayer spans,
// the relative permittivity of its hydrophobic core, and the settings of the detection of
// the plateau and the rupture. Plain data with its defaults and the ranges a value must keep
// (the dialog refuses a value outside them, the membrane file reader refuses the file).
//
// Texts are the program's 8-bit Latin-1 ("\xB5" is the micro sign, "\xB2" the superscript
// two).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The aperture in the septum, as the user gave it: its diameter in micrometres, its area in
// square millimetres, or not at all (then no specific capacitance nor thickness is shown).
struct MembraneAperture {
  enum class Given { Unknown, Diameter, Area };
  Given How = Given::Unknown;
  double Value = 0;  // micrometres (Diameter) or square millimetres (Area); 0 when Unknown

  static MembraneAperture Diameter(double micrometres) { return {Given::Diameter, micrometres}; }
  static MembraneAperture Area(double squareMillimetres) {
    return {Given::Area, squareMillimetres};
  }
  bool Known() const { return How != Given::Unknown; }
  // The area in square millimetres (pi d^2 / 4 from a diameter); nothing when unknown.
  std::optional<double> AreaMm2() const;

  friend bool operator==(const MembraneAperture&, const MembraneAperture&) = default;
};

// How the curve is judged (membrane_analysis.h says how each is used).
struct MembraneDetection {
  // The span of the least-squares line whose slope decides whether the curve is steady.
  double PlateauWindowSeconds = 20.0;
  // The largest slope of a steady window, in percent of its mean per minute.
  double PlateauLimitPercentPerMinute = 1.0;
  // A fall from one point to the next by more than this percentage of the first is a rupture.
  double RuptureDropPercent = 50.0;

  friend bool operator==(const MembraneDetection&, const MembraneDetection&) = default;
};

// The relative permittivity of a hydrocarbon core (decane, hexadecane, the lipid chains).
inline constexpr double DefaultCorePermittivity = 2.1;

struct MembraneParameters {
  MembraneAperture Aperture;
  double Permittivity = DefaultCorePermittivity;
  MembraneDetection Detection;

  friend bool operator==(const MembraneParameters&, const MembraneParameters&) = default;
};

// The values a user enters and the files keep.
enum class MembraneField {
  ApertureDiameter,  // micrometres
  ApertureArea,      // square millimetres
  Permittivity,      // relative, no unit
  PlateauWindow,     // seconds
  PlateauLimit,      // percent of the value per minute
  RuptureDrop,       // percent of the point before
};

// The closed range a field's value must lie in, and how its messages name it.
struct MembraneFieldRange {
  double Min = 0;
  double Max = 0;
  std::string_view Name;  // "aperture diameter"
  std::string_view Unit;  // "\xB5m", "" for none
};
const MembraneFieldRange& RangeOf(MembraneField field);

// Why `value` cannot be the field's ("The aperture diameter must be a number from 1 to
// 10000 \xB5m."), or nothing when it lies in its range. NaN and infinities are refused.
std::optional<std::string> MembraneFieldProblem(MembraneField field, double value);

struct MembraneParameterProblem {
  MembraneField Field;
  std::string Message;
  friend bool operator==(const MembraneParameterProblem&,
                         const MembraneParameterProblem&) = default;
};
// Every value of `parameters` out of its range, in the order of MembraneField (an unknown
// aperture is no problem). Empty: the parameters can be used.
std::vector<MembraneParameterProblem> ValidateMembraneParameters(
    const MembraneParameters& parameters);
