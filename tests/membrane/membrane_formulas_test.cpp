// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane as a parallel-plate capacitor: area, specific capacitance and thickness
// against values worked by hand, and the parameters' ranges and messages.
#include "membrane/membrane_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "membrane/membrane_parameters.h"

namespace {

// Each row worked independently of the code, from d = e0 er / (C/A) with
// e0 = 8.8541878128e-12 F/m and 1 uF/cm^2 = 1e-2 F/m^2:
struct Worked {
  const char* what;
  MembraneAperture aperture;
  double picofarads;
  double areaMm2;   // pi d^2 / 4, or as given
  double specific;  // uF/cm^2
  double permittivity;
  double thicknessNm;
};

const Worked Rows[] = {
    // A 150 um aperture: A = pi (0.150 mm)^2 / 4 = 0.0176715 mm^2 = 1.76715e-4 cm^2. A
    // decane-containing bilayer of 0.45 uF/cm^2 there has 0.45 * 1.76715e-4 uF = 79.522 pF;
    // d = 8.8541878e-12 * 2.1 / 0.45e-2 = 4.1320e-9 m.
    {"decane bilayer, 150 um", MembraneAperture::Diameter(150), 79.5216, 0.0176715, 0.45, 2.1,
     4.1320},
    // The solvent-free range: 0.8 uF/cm^2 over the same aperture is 141.372 pF;
    // d = 1.85938e-11 / 0.8e-2 = 2.3242e-9 m.
    {"solvent-free bilayer, 150 um", MembraneAperture::Diameter(150), 141.372, 0.0176715, 0.8, 2.1,
     2.3242},
    // An area given in mm^2: 400 pF over 0.05 mm^2 = 5e-4 cm^2 is 4e-4 uF / 5e-4 cm^2 =
    // 0.8 uF/cm^2, the same thickness.
    {"area given, 0.05 mm^2", MembraneAperture::Area(0.05), 400.0, 0.05, 0.8, 2.1, 2.3242},
    // A 1 mm aperture (0.785398 mm^2) at 5 nF: 5e-3 uF / 7.85398e-3 cm^2 = 0.63662 uF/cm^2;
    // with er 2.6 (a partly polar core) d = 8.8541878e-12 * 2.6 / 0.63662e-2 = 3.6161e-9 m.
    {"1 mm aperture, er 2.6", MembraneAperture::Diameter(1000), 5000.0, 0.785398, 0.63662, 2.6,
     3.6161},
    // A hexadecane bilayer on 50 um: A = 1.963495e-3 mm^2 = 1.963495e-5 cm^2; 0.65 uF/cm^2 is
    // 12.7627 pF; d = 1.85938e-11 / 0.65e-2 = 2.8606e-9 m.
    {"hexadecane bilayer, 50 um", MembraneAperture::Diameter(50), 12.7627, 0.001963495, 0.65, 2.1,
     2.8606},
};

class WorkedValues : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedValues, AreaSpecificCapacitanceAndThickness) {
  const Worked& w = GetParam();
  const std::optional<double> area = w.aperture.AreaMm2();
  ASSERT_TRUE(area.has_value());
  EXPECT_NEAR(w.areaMm2, *area, 1e-5 * w.areaMm2);
  const std::optional<double> specific = SpecificCapacitance(w.picofarads, *area);
  ASSERT_TRUE(specific.has_value());
  EXPECT_NEAR(w.specific, *specific, 1e-4 * w.specific);
  const std::optional<double> thickness = HydrophobicThickness(w.picofarads, *area, w.permittivity);
  ASSERT_TRUE(thickness.has_value());
  EXPECT_NEAR(w.thicknessNm, *thickness, 1e-4 * w.thicknessNm);
}

INSTANTIATE_TEST_SUITE_P(Bilayers, WorkedValues, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST(MembraneFormulas, NothingWithoutAnAreaOrACapacitance) {
  EXPECT_FALSE(MembraneAperture().AreaMm2().has_value());
  EXPECT_FALSE(SpecificCapacitance(100, 0).has_value());
  EXPECT_FALSE(SpecificCapacitance(100, -1).has_value());
  EXPECT_FALSE(HydrophobicThickness(0, 0.01, 2.1).has_value());
  EXPECT_FALSE(HydrophobicThickness(-5, 0.01, 2.1).has_value());
  EXPECT_FALSE(HydrophobicThickness(100, 0, 2.1).has_value());
  // No capacitance is no membrane: a specific capacitance of 0, but no thickness.
  EXPECT_EQ(0.0, SpecificCapacitance(0, 0.01));
}

// --- Parameters ---

TEST(MembraneParameters, DefaultsAreUsable) {
  const MembraneParameters p;
  EXPECT_FALSE(p.Aperture.Known());
  EXPECT_EQ(2.1, p.Permittivity);
  EXPECT_EQ(20.0, p.Detection.PlateauWindowSeconds);
  EXPECT_EQ(1.0, p.Detection.PlateauLimitPercentPerMinute);
  EXPECT_EQ(50.0, p.Detection.RuptureDropPercent);
  EXPECT_TRUE(ValidateMembraneParameters(p).empty());
}

struct Bound {
  MembraneField field;
  double inside;   // at the edge, accepted
  double outside;  // just beyond it, refused
  const char* message;
};

class FieldRanges : public ::testing::TestWithParam<Bound> {};

TEST_P(FieldRanges, EdgesAndMessages) {
  const Bound& b = GetParam();
  EXPECT_EQ(std::nullopt, MembraneFieldProblem(b.field, b.inside));
  EXPECT_EQ(b.message, MembraneFieldProblem(b.field, b.outside).value_or("accepted"));
  EXPECT_TRUE(MembraneFieldProblem(b.field, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(MembraneFieldProblem(b.field, std::numeric_limits<double>::infinity()));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldRanges,
    ::testing::Values(
        Bound{MembraneField::ApertureDiameter, 1, 0.99,
              "The aperture diameter must be a number from 1 to 10000 \xB5m."},
        Bound{MembraneField::ApertureDiameter, 10000, 10001,
              "The aperture diameter must be a number from 1 to 10000 \xB5m."},
        Bound{MembraneField::ApertureArea, 0.000001, 0,
              "The aperture area must be a number from 0.000001 to 100 mm\xB2."},
        Bound{MembraneField::ApertureArea, 100, 100.5,
              "The aperture area must be a number from 0.000001 to 100 mm\xB2."},
        Bound{MembraneField::Permittivity, 1, 0.9,
              "The relative permittivity must be a number from 1 to 20."},
        Bound{MembraneField::PlateauWindow, 2, 1.5,
              "The plateau window must be a number from 2 to 3600 s."},
        Bound{MembraneField::PlateauLimit, 0.01, 0,
              "The plateau limit must be a number from 0.01 to 100 % of the value per minute."},
        Bound{MembraneField::RuptureDrop, 99, 100,
              "The rupture drop must be a number from 1 to 99 %."}));

TEST(MembraneParameters, ValidationNamesEachFieldOutOfRange) {
  MembraneParameters p;
  p.Aperture = MembraneAperture::Area(500);
  p.Permittivity = 0;
  p.Detection.RuptureDropPercent = -3;
  const std::vector<MembraneParameterProblem> problems = ValidateMembraneParameters(p);
  ASSERT_EQ(3u, problems.size());
  EXPECT_EQ(MembraneField::ApertureArea, problems[0].Field);
  EXPECT_EQ(MembraneField::Permittivity, problems[1].Field);
  EXPECT_EQ(MembraneField::RuptureDrop, problems[2].Field);
  EXPECT_EQ(*MembraneFieldProblem(MembraneField::Permittivity, 0), problems[1].Message);

  // An unknown aperture is no problem, whatever its value field holds.
  p = MembraneParameters();
  p.Aperture.Value = -7;
  EXPECT_TRUE(ValidateMembraneParameters(p).empty());
}

}  // namespace
