// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_analysis.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "files/sidecar_text.h"

namespace {

WindowSums Difference(const WindowSums& to, const WindowSums& from) {
  WindowSums d;
  d.N = to.N - from.N;
  d.T = to.T - from.T;
  d.C = to.C - from.C;
  d.TT = to.TT - from.TT;
  d.CC = to.CC - from.CC;
  d.TC = to.TC - from.TC;
  return d;
}

// Mean, standard deviation and least-squares slope of points first..last, by two passes
// (the mean first, then the sums about it).
void PlateauFigures(MembranePlateau& plateau, std::span<const double> t, std::span<const double> c,
                    int first, int last) {
  const auto n = static_cast<double>(last - first + 1);
  double meanT = 0;
  double meanC = 0;
  for (int i = first; i <= last; ++i) meanT += t[i], meanC += c[i];
  meanT /= n;
  meanC /= n;
  double sxx = 0;
  double sxy = 0;
  double syy = 0;
  for (int i = first; i <= last; ++i) {
    const double dt = t[i] - meanT;
    const double dc = c[i] - meanC;
    sxx += dt * dt, sxy += dt * dc, syy += dc * dc;
  }
  plateau.Count = last - first + 1;
  plateau.MeanPf = meanC;
  plateau.DeviationPf = plateau.Count > 1 ? std::sqrt(syy / (n - 1)) : 0.0;
  plateau.DriftPfPerMinute = sxx > 0 ? sxy / sxx * 60.0 : 0.0;
}

}  // namespace

WindowVerdict JudgeWindow(const WindowSums& sums, double referencePf,
                          const MembraneDetection& settings) {
  WindowVerdict verdict;
  if (sums.N < MinWindowPoints) return verdict;
  const double meanT = sums.T / sums.N;
  const double meanC = sums.C / sums.N;
  const double sxx = sums.TT - sums.T * meanT;
  // The sums lose about 1e-16 of TT to rounding: below a million times that, the times are
  // one time.
  if (!(sxx > 1e-10 * sums.TT) || !(sxx > 0)) return verdict;
  verdict.Judged = true;
  const double syy = sums.CC - sums.C * meanC;
  const double sxy = sums.TC - sums.T * meanC;
  const double slope = sxy / sxx;
  const double residual = std::max(0.0, syy - slope * sxy);
  const double scatter = std::sqrt(residual / (sums.N - 2));
  const double mean = meanC + referencePf;
  verdict.ShowsMembrane = mean > 0 && mean >= MembraneSignalToNoise * scatter;
  verdict.WithinLimit =
      std::fabs(slope) * 60.0 <= settings.PlateauLimitPercentPerMinute / 100.0 * mean;
  return verdict;
}

bool FallsAsRupture(double before, double after, const MembraneDetection& settings) {
  return before > 0 && after < (1.0 - settings.RuptureDropPercent / 100.0) * before;
}

double BreakStopSeconds(double breakStop, double lastPointSeconds) {
  return std::clamp(breakStop, lastPointSeconds, lastPointSeconds + MaxMarkAfterLastPoint);
}

MembraneAnalysis AnalyseMembrane(std::span<const double> t, std::span<const double> c,
                                 const MembraneDetection& settings,
                                 std::optional<double> breakStop) {
  assert(t.size() == c.size());
  MembraneAnalysis result;
  const int n = static_cast<int>(std::min(t.size(), c.size()));
  if (n == 0) return result;
  result.Formed = MembraneMoment{0, t[0]};
  const double t0 = t[0];
  const double c0 = c[0];
  const double window = settings.PlateauWindowSeconds;

  // The sums of the points before each point, from which every window's sums follow.
  std::vector<WindowSums> before(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i < n; ++i) {
    before[i + 1] = before[i];
    before[i + 1].Add(t[i] - t0, c[i] - c0);
  }
  // Each point's window: its first point, and whether it is steady and shows a membrane.
  std::vector<int> first(static_cast<std::size_t>(n));
  std::vector<char> steady(static_cast<std::size_t>(n));
  std::vector<char> membrane(static_cast<std::size_t>(n));
  for (int i = 0, j = 0; i < n; ++i) {
    while (!Spans(t[i] - window, t[j], 0)) ++j;
    first[i] = j;
    const WindowVerdict verdict = JudgeWindow(Difference(before[i + 1], before[j]), c0, settings);
    membrane[i] = verdict.ShowsMembrane;
    steady[i] = Spans(t0, t[i], window) && verdict.ShowsMembrane && verdict.WithinLimit;
  }

  // The rupture ends what is analysed.
  int last = n - 1;
  for (int i = 1; i < n; ++i) {
    if (membrane[i - 1] && FallsAsRupture(c[i - 1], c[i], settings)) {
      result.Rupture = MembraneRupture{MembraneMoment{i, t[i]}, false};
      last = i - 1;
      break;
    }
  }
  if (!result.Rupture && breakStop) {
    result.Rupture =
        MembraneRupture{MembraneMoment{n - 1, BreakStopSeconds(*breakStop, t[n - 1])}, true};
  }
  result.PointsAnalysed = last + 1;

  // The plateau: the first stretch of steady windows that lasts one window length more.
  for (int a = 0; a <= last; ++a) {
    if (!steady[a]) continue;
    int b = a;
    while (b + 1 <= last && steady[b + 1]) ++b;
    int found = a;
    while (found <= b && !Spans(t[a], t[found], window)) ++found;
    if (found > b) {
      a = b;  // this stretch is too short; the next begins after it
      continue;
    }
    MembranePlateau plateau;
    plateau.Start = MembraneMoment{first[a], t[first[a]]};
    plateau.EndIndex = b;
    plateau.FoundIndex = found;
    PlateauFigures(plateau, t, c, first[a], b);
    result.Plateau = plateau;
    break;
  }

  if (result.Plateau) {
    auto reaches = [&](double fraction) -> std::optional<double> {
      const double level = fraction * result.Plateau->MeanPf;
      for (int i = 0; i <= result.Plateau->EndIndex; ++i) {
        if (c[i] >= level) return t[i] - t0;
      }
      return std::nullopt;
    };
    result.To50PercentSeconds = reaches(0.5);
    result.To90PercentSeconds = reaches(0.9);
  }
  return result;
}

MembraneAnalysis AnalyseMembrane(const DataCollection& data, const MembraneDetection& settings,
                                 std::optional<double> breakStop) {
  return AnalyseMembrane(data.Times(), data.Capacitances(), settings, breakStop);
}
