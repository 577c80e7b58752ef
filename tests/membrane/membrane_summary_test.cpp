// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane summary: its figures from an analysis and the parameters, and its
// tab-separated text.
#include "membrane/membrane_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture keeps its numbers consistent: points lie 0.1 s apart from 0.1 s on, so index 950
// falls at 95.1 s, and indices 950 to 2399 inclusive make the 1450 plateau points.
MembraneAnalysis SummaryFound() {
  MembraneAnalysis a;
  a.Formed = MembraneMoment{0, 0.1};
  MembranePlateau p;
  p.Start = MembraneMoment{950, 95.1};
  p.EndIndex = 2399;
  p.FoundIndex = 1350;
  p.Count = 1450;
  p.MeanPf = 141.3717;
  // 0.8125 is exact in binary, so printing three decimals meets a true tie; rounding half to even
  // would give 0.812 instead.
  p.DeviationPf = 0.8125;
  p.DriftPfPerMinute = -0.25;
  a.Plateau = p;
  a.To50PercentSeconds = 8.2;
  a.To90PercentSeconds = 37;
  // The rupture carries the last point's index but a later time than that point's 240.0 s, so the
  // lifetime shows which of the two it is taken from.
  a.Rupture = MembraneRupture{MembraneMoment{2399, 240.25}, true};
  a.PointsAnalysed = 2400;
  return a;
}

TEST(MembraneSummary, TheFiguresOfTheAnalysisAndTheAperture) {
  MembraneParameters parameters;
  parameters.Aperture = MembraneAperture::Diameter(150);
  const MembraneSummary s = SummariseMembrane(SummaryFound(), parameters);
  EXPECT_EQ(0.1, s.FormedSeconds);
  EXPECT_EQ(8.2, s.To50PercentSeconds);
  EXPECT_EQ(95.1, s.PlateauStartSeconds);
  // Comparing with the optional itself makes an empty value fail the test; dereferencing an empty
  // one would be undefined.
  EXPECT_EQ(141.3717, s.PlateauMeanPf);
  EXPECT_EQ(1450, s.PlateauCount);
  // 141.37 pF on a 150 um aperture: the solvent-free 0.8 uF/cm^2, 2.324 nm.
  EXPECT_NEAR(0.8, *s.SpecificUfPerCm2, 1e-5);
  // Thickness is vacuum permittivity times 2.1 divided by the specific capacitance: 8.854e-12 *
  // 2.1 / 0.008 F/m^2 gives 2.324e-9 m.
  EXPECT_NEAR(2.3242, *s.ThicknessNm, 1e-4);
  EXPECT_EQ(240.25, s.RuptureSeconds);
  EXPECT_EQ(true, s.RuptureByStop);
  // The lifetime is a difference, 240.25 - 0.1, so it is compared with a tolerance for rounding,
  // unlike the figures taken over unchanged.
  EXPECT_DOUBLE_EQ(240.15, *s.LifetimeSeconds);
  EXPECT_EQ(parameters, s.Parameters);
}

TEST(MembraneSummary, TabSeparatedLinesInAFixedOrder) {
  MembraneParameters parameters;
  parameters.Aperture = MembraneAperture::Diameter(150);
  // The micro and square signs are single bytes, 0xB5 and 0xB2. The literal is split before "F/cm"
  // because F is a hex digit and would be read as part of the escape.
  const std::string expected =
      "Formed\t0.100\ts\n"
      "Time to 50 % of the plateau\t8.200\ts\n"
      "Time to 90 % of the plateau\t37.000\ts\n"
      "Plateau from\t95.100\ts\n"
      "Plateau mean\t141.37\tpF\n"
      "Plateau standard deviation\t0.813\tpF\n"  // an exact half rounds away from zero
      "Plateau points\t1450\t\n"
      "Plateau drift\t-0.250\tpF/min\n"
      "Specific capacitance\t0.8000\t\xB5"
      "F/cm\xB2\n"
      "Hydrophobic thickness\t2.324\tnm\n"
      "Rupture\t240.250\ts\n"
      "Rupture seen as\ta stop on a break\t\n"
      "Lifetime\t240.150\ts\n"
      "Aperture diameter\t150\t\xB5m\n"
      "Aperture area\t0.017671\tmm\xB2\n"
      "Relative permittivity\t2.1\t\n"
      "Plateau window\t20\ts\n"
      "Plateau limit\t1\t% of the value per minute\n"
      "Rupture drop\t50\t%\n";
  EXPECT_EQ(expected, MembraneSummaryText(SummariseMembrane(SummaryFound(), parameters)));
}

TEST(MembraneSummary, WhatWasNotFoundStaysEmptyInItsPlace) {
  MembraneAnalysis formedOnly;
  formedOnly.Formed = MembraneMoment{0, 0.25};
  MembraneParameters parameters;
  // With the aperture given as an area, the diameter line stays empty; no equivalent diameter
  // (about 252 um here) is worked out.
  parameters.Aperture = MembraneAperture::Area(0.05);
  parameters.Permittivity = 2.6;
  parameters.Detection.PlateauLimitPercentPerMinute = 0.5;
  const std::string expected =
      "Formed\t0.250\ts\n"
      "Time to 50 % of the plateau\t\ts\n"
      "Time to 90 % of the plateau\t\ts\n"
      "Plateau from\t\ts\n"
      "Plateau mean\t\tpF\n"
      "Plateau standard deviation\t\tpF\n"
      "Plateau points\t\t\n"
      "Plateau drift\t\tpF/min\n"
      "Specific capacitance\t\t\xB5"
      "F/cm\xB2\n"
      "Hydrophobic thickness\t\tnm\n"
      "Rupture\t\ts\n"
      "Rupture seen as\t\t\n"
      "Lifetime\t\ts\n"
      "Aperture diameter\t\t\xB5m\n"
      "Aperture area\t0.05\tmm\xB2\n"
      "Relative permittivity\t2.6\t\n"
      "Plateau window\t20\ts\n"
      "Plateau limit\t0.5\t% of the value per minute\n"
      "Rupture drop\t50\t%\n";
  // A known aperture alone yields no specific capacitance, and a formation without a rupture
  // yields no lifetime. The parameter lines are filled in regardless of what was found.
  EXPECT_EQ(expected, MembraneSummaryText(SummariseMembrane(formedOnly, parameters)));

  // A plateau without an aperture: no specific capacitance, no thickness.
  const MembraneSummary s = SummariseMembrane(SummaryFound(), MembraneParameters{});
  EXPECT_TRUE(s.PlateauMeanPf.has_value());
  EXPECT_FALSE(s.SpecificUfPerCm2.has_value());
  EXPECT_FALSE(s.ThicknessNm.has_value());
}

}  // namespace
