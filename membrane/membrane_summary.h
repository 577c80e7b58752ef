// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The membrane of an experiment in figures, for the summary dialog, Copy, the printout and
// kestrom-export: what the analysis found and the parameters it used. A figure that the
// analysis did not find (no plateau yet, no rupture, an unknown aperture) is absent.

#include <optional>
#include <string>

#include "membrane/membrane_analysis.h"
#include "membrane/membrane_parameters.h"

struct MembraneSummary {
  std::optional<double> FormedSeconds;        // the first point's time
  std::optional<double> To50PercentSeconds;   // after formation
  std::optional<double> To90PercentSeconds;   // after formation
  std::optional<double> PlateauStartSeconds;  // where thinning ends
  std::optional<double> PlateauMeanPf;
  std::optional<double> PlateauDeviationPf;  // sample standard deviation
  std::optional<int> PlateauCount;           // points
  std::optional<double> DriftPfPerMinute;    // over the plateau
  std::optional<double> SpecificUfPerCm2;    // plateau mean over the aperture's area
  std::optional<double> ThicknessNm;         // parallel plates over the aperture's area
  std::optional<double> RuptureSeconds;
  std::optional<bool> RuptureByStop;      // the run stopped on a break
  std::optional<double> LifetimeSeconds;  // rupture less formation
  MembraneParameters Parameters;          // as used

  friend bool operator==(const MembraneSummary&, const MembraneSummary&) = default;
};

MembraneSummary SummariseMembrane(const MembraneAnalysis& analysis,
                                  const MembraneParameters& parameters);

// The summary as tab-separated text, one line a figure, each ended by LF:
//   <label><TAB><value><TAB><unit>
// in a fixed order and with fixed labels, the value empty when absent (so that a
// spreadsheet and a script find each figure in its place). Values are plain decimals with
// "." and no exponent. The labels, the units and the decimals of the values:
//
//   Formed                        s        3     Hydrophobic thickness         nm       3
//   Time to 50 % of the plateau   s        3     Rupture                       s        3
//   Time to 90 % of the plateau   s        3     Rupture seen as               "a fall" or
//   Plateau from                  s        3                                   "a stop on a break"
//   Plateau mean                  pF       2     Lifetime                      s        3
//   Plateau standard deviation    pF       3     Aperture diameter             um       as given
//   Plateau points                (none)   0     Aperture area                 mm2      as given,
//   Plateau drift                 pF/min   3                                 or 6 from a diameter
//   Specific capacitance          uF/cm2   4     Relative permittivity         (none)   as given
//                                                Plateau window                s        as given
//                                                Plateau limit                 % of the value per
//                                                minute Rupture drop                  %        as
//                                                given
//
// The text is Latin-1: "um", "mm2" and "uF/cm2" are written with the micro sign (0xB5) and
// the superscript two (0xB2).
std::string MembraneSummaryText(const MembraneSummary& summary);
