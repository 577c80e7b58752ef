// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_summary.h"

#include "membrane/membrane_formulas.h"
#include "units/number_text.h"

namespace {

// Turns an analysis and its parameters into a flat record of optional figures, and that record
// into fixed lines of tab-separated text. SummariseMembrane copies what the analysis found and
// derives the figures that also need the aperture or the formation time; where a condition fails,
// its figures stay unset. MembraneSummaryText reads the record alone and writes an unset figure as
// an empty value, so its line is still there.
std::string Fixed(const std::optional<double>& value, int decimals) {
  return value ? FormatFixed(*value, decimals) : std::string();
}

// The value goes in without escaping, so no argument may hold a tab or a line feed.
void Line(std::string& out, std::string_view label, const std::string& value,
          std::string_view unit) {
  out += label;
  out += '\t';
  out += value;
  out += '\t';
  out += unit;
  out += '\n';
}

}  // namespace

MembraneSummary SummariseMembrane(const MembraneAnalysis& analysis,
                                  const MembraneParameters& parameters) {
  MembraneSummary summary;
  summary.Parameters = parameters;
  if (analysis.Formed) summary.FormedSeconds = analysis.Formed->Seconds;
  // These two are already counted from formation, while the formed, plateau and rupture times are
  // on the run's own clock.
  summary.To50PercentSeconds = analysis.To50PercentSeconds;
  summary.To90PercentSeconds = analysis.To90PercentSeconds;
  if (const std::optional<MembranePlateau>& plateau = analysis.Plateau) {
    summary.PlateauStartSeconds = plateau->Start.Seconds;
    summary.PlateauMeanPf = plateau->MeanPf;
    summary.PlateauDeviationPf = plateau->DeviationPf;
    summary.PlateauCount = plateau->Count;
    summary.DriftPfPerMinute = plateau->DriftPfPerMinute;
    // Both figures need a plateau and a known aperture. A mean of 4570 pF, a diameter of 1000 um
    // (0.785398 mm^2) and a permittivity of 2.1 give 0.5819 uF/cm^2 and 3.196 nm.
    if (const std::optional<double> area = parameters.Aperture.AreaMm2()) {
      summary.SpecificUfPerCm2 = SpecificCapacitance(plateau->MeanPf, *area);
      summary.ThicknessNm = HydrophobicThickness(plateau->MeanPf, *area, parameters.Permittivity);
    }
  }
  if (analysis.Rupture) {
    summary.RuptureSeconds = analysis.Rupture->At.Seconds;
    summary.RuptureByStop = analysis.Rupture->ByStop;
    if (analysis.Formed)
      summary.LifetimeSeconds = analysis.Rupture->At.Seconds - analysis.Formed->Seconds;
  }
  return summary;
}

std::string MembraneSummaryText(const MembraneSummary& s) {
  std::string out;
  Line(out, "Formed", Fixed(s.FormedSeconds, 3), "s");
  Line(out, "Time to 50 % of the plateau", Fixed(s.To50PercentSeconds, 3), "s");
  Line(out, "Time to 90 % of the plateau", Fixed(s.To90PercentSeconds, 3), "s");
  Line(out, "Plateau from", Fixed(s.PlateauStartSeconds, 3), "s");
  Line(out, "Plateau mean", Fixed(s.PlateauMeanPf, 2), "pF");
  Line(out, "Plateau standard deviation", Fixed(s.PlateauDeviationPf, 3), "pF");
  Line(out, "Plateau points", s.PlateauCount ? FormatWhole(*s.PlateauCount) : std::string(), "");
  Line(out, "Plateau drift", Fixed(s.DriftPfPerMinute, 3), "pF/min");
  Line(out, "Specific capacitance", Fixed(s.SpecificUfPerCm2, 4),
       "\xB5"
       "F/cm\xB2");
  Line(out, "Hydrophobic thickness", Fixed(s.ThicknessNm, 3), "nm");
  Line(out, "Rupture", Fixed(s.RuptureSeconds, 3), "s");
  // The outer test asks whether there is a rupture, the inner one how it was seen.
  Line(out, "Rupture seen as",
       s.RuptureByStop ? std::string(*s.RuptureByStop ? "a stop on a break" : "a fall")
                       : std::string(),
       "");
  Line(out, "Lifetime", Fixed(s.LifetimeSeconds, 3), "s");

  const MembraneAperture& aperture = s.Parameters.Aperture;
  const bool diameter = aperture.How == MembraneAperture::Given::Diameter;
  const bool area = aperture.How == MembraneAperture::Given::Area;
  Line(out, "Aperture diameter", diameter ? FormatShortest(aperture.Value) : std::string(),
       "\xB5m");
  // A given area is written as entered, a diameter is converted: 150 um gives 0.017671. The
  // reverse is not done, so a given area leaves the diameter's value empty.
  Line(out, "Aperture area", area ? FormatShortest(aperture.Value) : Fixed(aperture.AreaMm2(), 6),
       "mm\xB2");
  Line(out, "Relative permittivity", FormatShortest(s.Parameters.Permittivity), "");
  const MembraneDetection& detection = s.Parameters.Detection;
  Line(out, "Plateau window", FormatShortest(detection.PlateauWindowSeconds), "s");
  Line(out, "Plateau limit", FormatShortest(detection.PlateauLimitPercentPerMinute),
       "% of the value per minute");
  Line(out, "Rupture drop", FormatShortest(detection.RuptureDropPercent), "%");
  return out;
}
