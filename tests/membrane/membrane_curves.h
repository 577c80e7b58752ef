// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Curves for the membrane tests, made from their formulas, and the comparison of the
// whole-curve analysis with the tracker fed the same points one by one.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "membrane/membrane_analysis.h"
#include "membrane/membrane_tracker.h"

namespace membranetest {

struct Curve {
  std::vector<double> T;  // seconds
  std::vector<double> C;  // picofarads
  int Count() const { return static_cast<int>(T.size()); }
};

// `count` points every `period` seconds from `start`, each `shape(t)` plus white noise of
// standard deviation `noise` (a fixed seed: the same curve every run).
inline Curve Sampled(const std::function<double(double)>& shape, double period, int count,
                     double noise = 0.0, unsigned seed = 7, double start = 0.1) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> gauss(0.0, 1.0);
  Curve curve;
  for (int i = 0; i < count; ++i) {
    const double t = start + i * period;
    curve.T.push_back(t);
    curve.C.push_back(shape(t) + (noise > 0 ? noise * gauss(random) : 0.0));
  }
  return curve;
}

// A membrane thinning from `start` towards `final` picofarads with time constant `tau`.
inline std::function<double(double)> Thinning(double start, double final, double tau,
                                              double formedAt = 0.0) {
  return [=](double t) { return final - (final - start) * std::exp(-(t - formedAt) / tau); };
}

// Where the plateau of a thinning curve C = A - B exp(-t / tau) begins under the rule, on
// the continuous curve: the first window [a, a + W] whose least-squares slope is within
// `limitPercent` per minute of its mean. Worked out from the integrals over the window
// (centre c = a + W/2, half width h, x = h / tau):
//   slope = B (12 / W^3) e^(-c/tau) (2 tau h cosh x - 2 tau^2 sinh x)
//   mean  = A - B e^(-c/tau) (2 tau / W) sinh x
// and found by bisection (the rate falls as a grows).
inline double ThinningPlateauStart(double A, double B, double tau, double W, double limitPercent) {
  const double h = W / 2;
  const double x = h / tau;
  auto rate = [&](double a) {
    const double e = std::exp(-(a + h) / tau);
    const double slope =
        B * 12 / (W * W * W) * e * (2 * tau * h * std::cosh(x) - 2 * tau * tau * std::sinh(x));
    const double mean = A - B * e * (2 * tau / W) * std::sinh(x);
    return slope * 60 / mean * 100;  // percent per minute
  };
  double low = 0;
  double high = 100 * tau;
  if (rate(low) <= limitPercent) return 0;
  for (int k = 0; k < 200; ++k) {
    const double mid = (low + high) / 2;
    (rate(mid) <= limitPercent ? high : low) = mid;
  }
  return high;
}

// The two analyses agree on the same points: the same events at the same points, the same
// figures to rounding.
inline void ExpectSameAnalysis(const MembraneAnalysis& whole, const MembraneAnalysis& tracked,
                               const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(whole.PointsAnalysed, tracked.PointsAnalysed);
  EXPECT_EQ(whole.Formed, tracked.Formed);
  ASSERT_EQ(whole.Plateau.has_value(), tracked.Plateau.has_value());
  if (whole.Plateau) {
    const MembranePlateau& a = *whole.Plateau;
    const MembranePlateau& b = *tracked.Plateau;
    EXPECT_EQ(a.Start, b.Start);
    EXPECT_EQ(a.EndIndex, b.EndIndex);
    EXPECT_EQ(a.FoundIndex, b.FoundIndex);
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_NEAR(a.MeanPf, b.MeanPf, 1e-9 * std::fabs(a.MeanPf));
    EXPECT_NEAR(a.DeviationPf, b.DeviationPf, 1e-6 * a.MeanPf);
    EXPECT_NEAR(a.DriftPfPerMinute, b.DriftPfPerMinute, 1e-6 * a.MeanPf);
  }
  EXPECT_EQ(whole.To50PercentSeconds, tracked.To50PercentSeconds);
  EXPECT_EQ(whole.To90PercentSeconds, tracked.To90PercentSeconds);
  ASSERT_EQ(whole.Rupture.has_value(), tracked.Rupture.has_value());
  if (whole.Rupture) {
    EXPECT_EQ(whole.Rupture->At, tracked.Rupture->At);
    EXPECT_EQ(whole.Rupture->ByStop, tracked.Rupture->ByStop);
  }
}

// Feeds `curve` to a tracker point by point and compares its analysis with the whole-curve
// analysis of the same points: after every point where something changed, the points
// around it, every 97th point, and at the end (with the stop on a break, when given).
// Returns the whole-curve analysis of all points.
inline MembraneAnalysis ExpectTrackerAgrees(const Curve& curve, const MembraneDetection& settings,
                                            std::optional<double> breakStop = std::nullopt) {
  TMembraneTracker tracker(settings);
  const int n = curve.Count();
  auto prefix = [&](int m) {
    return AnalyseMembrane(std::span<const double>(curve.T.data(), static_cast<std::size_t>(m)),
                           std::span<const double>(curve.C.data(), static_cast<std::size_t>(m)),
                           settings);
  };
  int lastChange = -10;
  for (int i = 0; i < n; ++i) {
    const MembraneChanges changes = tracker.AddPoint(curve.T[i], curve.C[i]);
    if (changes.Formed || changes.Rupture ||
        (changes.Plateau && tracker.Analysis().Plateau->FoundIndex == i)) {
      lastChange = i;
    }
    if (i - lastChange <= 1 || i % 97 == 0 || i == n - 1) {
      ExpectSameAnalysis(prefix(i + 1), tracker.Analysis(), "after point " + std::to_string(i));
      if (::testing::Test::HasFailure()) break;
    }
  }
  MembraneAnalysis whole = prefix(n);
  if (breakStop) {
    tracker.NoteBreakStop(*breakStop);
    whole = AnalyseMembrane(curve.T, curve.C, settings, breakStop);
    ExpectSameAnalysis(whole, tracker.Analysis(), "after the stop on a break");
  }
  return whole;
}

}  // namespace membranetest
