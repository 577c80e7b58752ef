// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The detection on curves made from formulas: thinning, noisy, stepped, drifting, breaking
// and pure noise. The plateau is found within 2 s of where the curve's own formula puts it,
// nothing but the formation is found on noise, and the tracker fed point by point agrees
// with the whole-curve analysis on every curve.
#include "membrane/membrane_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "files/sidecar_text.h"
#include "membrane/membrane_tracker.h"
#include "tests/membrane/membrane_curves.h"

namespace {

using namespace membranetest;

struct Case {
  const char* name;
  std::function<Curve()> make;
  std::optional<double> plateauStart;  // seconds; nothing: no plateau
  std::optional<double> rupture;       // seconds of the first point after the fall
};

// A thinning membrane: 900 pF towards 4200 pF with a time constant of 18 s, from 0.1 s.
double ThinningTruth(double tau = 18.0) {
  return 0.1 + ThinningPlateauStart(4200, 3300, tau, 20, 1);
}

const Case Cases[] = {
    {"Thinning", [] { return Sampled(Thinning(900, 4200, 18, 0.1), 0.1, 2000); }, ThinningTruth(),
     std::nullopt},
    {"ThinningNoisy", [] { return Sampled(Thinning(900, 4200, 18, 0.1), 0.1, 2000, 2.0); },
     ThinningTruth(), std::nullopt},
    {"ThinningEverySecond", [] { return Sampled(Thinning(900, 4200, 18, 0.1), 1.0, 400, 0.5, 11); },
     ThinningTruth(), std::nullopt},
    {"ThinningSlowly", [] { return Sampled(Thinning(900, 4200, 40, 0.1), 0.5, 1000, 0.3, 5); },
     ThinningTruth(40), std::nullopt},
    // A steady rise that stops at 70 s.
    {"Knee",
     [] {
       return Sampled(
           [](double t) { return t < 10   ? 1000
                                 : t < 70 ? 1000 + (t - 10) * 3000 / 60
                                          : 4000; },
           0.1, 2000, 1.0);
     },
     70.0, std::nullopt},
    // Steps of 1 nF every 30 s, each too short to be confirmed, up to 4 nF from 90 s on.
    {"Stepped",
     [] {
       return Sampled([](double t) { return 1000.0 * std::min(4.0, 1.0 + std::floor(t / 30)); },
                      0.1, 2000, 1.0, 3);
     },
     90.0, std::nullopt},
    // Drifting by 0.4 % a minute: a plateau from the first full window on.
    {"DriftingWithinTheLimit",
     [] { return Sampled([](double t) { return 3000 + 12 * t / 60; }, 0.1, 2000, 1.0, 9); }, 0.1,
     std::nullopt},
    // Drifting by 2 % a minute and more: never a plateau.
    {"DriftingBeyondTheLimit",
     [] { return Sampled([](double t) { return 3000 + 60 * t / 60; }, 0.1, 16000, 1.0, 13); },
     std::nullopt, std::nullopt},
    // A plateau, then the membrane breaks at 150 s: the converter reads next to nothing.
    {"PlateauThenBreak",
     [] { return Sampled([](double t) { return t < 150 ? 4000.0 : 2.0; }, 0.1, 2000, 1.0, 17); },
     0.1, 150.0},
    // A break while it still thins, 40 s after forming.
    {"BreakWhileThinning",
     [] {
       const auto thin = Thinning(900, 4200, 18, 0.1);
       return Sampled([thin](double t) { return t < 40.1 ? thin(t) : 1.0; }, 0.1, 800, 2.0, 19);
     },
     std::nullopt, 40.1},
    // A fall by 40 %, less than the set 50 %: no rupture.
    {"FallWithinTheLimit",
     [] { return Sampled([](double t) { return t < 100 ? 4000.0 : 2400.0; }, 0.1, 2000, 1.0, 23); },
     0.1, std::nullopt},
    // Noise about zero (no membrane): falls by far more than half are everywhere.
    {"PureNoise", [] { return Sampled([](double) { return 0.0; }, 0.1, 16000, 5.0, 29); },
     std::nullopt, std::nullopt},
    // Noise as large as half its mean.
    {"NoiseOnASmallLevel",
     [] { return Sampled([](double) { return 20.0; }, 0.1, 16000, 10.0, 31); }, std::nullopt,
     std::nullopt},
};

class CurveDetection : public ::testing::TestWithParam<Case> {};

TEST_P(CurveDetection, FindsTheEventsWhereTheCurveHasThem) {
  const Case& c = GetParam();
  const Curve curve = c.make();
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, MembraneDetection{});

  ASSERT_TRUE(a.Formed.has_value());
  EXPECT_EQ(0, a.Formed->Index);
  EXPECT_EQ(curve.T[0], a.Formed->Seconds);

  if (c.plateauStart) {
    ASSERT_TRUE(a.Plateau.has_value());
    EXPECT_NEAR(*c.plateauStart, a.Plateau->Start.Seconds, 2.0);
    EXPECT_EQ(curve.T[a.Plateau->Start.Index], a.Plateau->Start.Seconds);
    // Confirmed one window length after the first steady window ended.
    EXPECT_GE(curve.T[a.Plateau->FoundIndex] - a.Plateau->Start.Seconds, 40.0 - 0.001);
    EXPECT_LE(curve.T[a.Plateau->FoundIndex] - a.Plateau->Start.Seconds, 40.2);
    EXPECT_EQ(a.Plateau->EndIndex - a.Plateau->Start.Index + 1, a.Plateau->Count);
  } else {
    EXPECT_FALSE(a.Plateau.has_value()) << a.Plateau->Start.Seconds;
  }

  if (c.rupture) {
    ASSERT_TRUE(a.Rupture.has_value());
    EXPECT_FALSE(a.Rupture->ByStop);
    EXPECT_NEAR(*c.rupture, a.Rupture->At.Seconds, 0.1 + 1e-9);
    EXPECT_EQ(a.Rupture->At.Index, a.PointsAnalysed);
    if (a.Plateau) {
      EXPECT_LT(a.Plateau->EndIndex, a.Rupture->At.Index);
    }
  } else {
    EXPECT_FALSE(a.Rupture.has_value()) << a.Rupture->At.Seconds;
    EXPECT_EQ(curve.Count(), a.PointsAnalysed);
  }
}

TEST_P(CurveDetection, TheTrackerAgreesPointByPoint) {
  const Curve curve = GetParam().make();
  ExpectTrackerAgrees(curve, MembraneDetection{});
  // And with a stop on a break after the last point.
  ExpectTrackerAgrees(curve, MembraneDetection{}, curve.T.back() + 0.1);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveDetection, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The plateau's figures ---

TEST(PlateauFigures, LevelSpreadAndDriftOfAKnownCurve) {
  // 3000 pF drifting by 12 pF/min with white noise of 1 pF: the plateau holds from 0.1 s to
  // the end (200 s).
  const Curve curve = Sampled([](double t) { return 3000 + 12 * t / 60; }, 0.1, 2000, 1.0, 9);
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, MembraneDetection{});
  ASSERT_TRUE(a.Plateau.has_value());
  EXPECT_EQ(0, a.Plateau->Start.Index);
  EXPECT_EQ(1999, a.Plateau->EndIndex);
  EXPECT_EQ(2000, a.Plateau->Count);
  EXPECT_NEAR(3000 + 12 * 100.05 / 60, a.Plateau->MeanPf, 0.1);
  EXPECT_NEAR(12.0, a.Plateau->DriftPfPerMinute, 0.1);
  // About the mean: the noise and the rise over 200 s, sqrt(1 + 40^2 / 12) = 11.59 pF.
  EXPECT_NEAR(std::sqrt(1 + 40.0 * 40.0 / 12), a.Plateau->DeviationPf, 0.1);
}

TEST(PlateauFigures, ThinningTimesAreThoseOfTheCurve) {
  const Curve curve = Sampled(Thinning(900, 4200, 18, 0.1), 0.1, 2000);
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, MembraneDetection{});
  ASSERT_TRUE(a.Plateau.has_value());
  // The plateau of a curve still rising a little lies just below 4200 pF.
  EXPECT_NEAR(4200, a.Plateau->MeanPf, 20);
  // 4200 - 3300 exp(-t / 18) = f P  at  t = 18 ln(3300 / (4200 - f P)), to the next point.
  for (const auto& [fraction, time] :
       {std::pair{0.5, a.To50PercentSeconds}, std::pair{0.9, a.To90PercentSeconds}}) {
    ASSERT_TRUE(time.has_value());
    const double expected = 18 * std::log(3300 / (4200 - fraction * a.Plateau->MeanPf));
    EXPECT_GE(*time, expected - 1e-9) << fraction;
    EXPECT_LT(*time, expected + 0.1) << fraction;
  }
}

TEST(PlateauFigures, AMembraneFormedAboveHalfItsPlateauReachesHalfAtOnce) {
  const Curve curve = Sampled(Thinning(3000, 4200, 10, 0.1), 0.1, 2000);
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, MembraneDetection{});
  ASSERT_TRUE(a.Plateau.has_value());
  EXPECT_EQ(0.0, a.To50PercentSeconds);
  EXPECT_GT(*a.To90PercentSeconds, 0.0);
}

// --- The settings ---

TEST(DetectionSettings, AWiderLimitFindsThePlateauEarlier) {
  const Curve curve = Sampled(Thinning(900, 4200, 18, 0.1), 0.1, 2000);
  MembraneDetection loose;
  loose.PlateauLimitPercentPerMinute = 5;
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, loose);
  ASSERT_TRUE(a.Plateau.has_value());
  EXPECT_NEAR(0.1 + ThinningPlateauStart(4200, 3300, 18, 20, 5), a.Plateau->Start.Seconds, 2.0);
  ExpectTrackerAgrees(curve, loose);
}

TEST(DetectionSettings, AShorterWindowConfirmsSooner) {
  const Curve curve = Sampled(Thinning(900, 4200, 18, 0.1), 0.1, 2000);
  MembraneDetection shorter;
  shorter.PlateauWindowSeconds = 5;
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, shorter);
  ASSERT_TRUE(a.Plateau.has_value());
  EXPECT_NEAR(0.1 + ThinningPlateauStart(4200, 3300, 18, 5, 1), a.Plateau->Start.Seconds, 2.0);
  EXPECT_NEAR(10.0, curve.T[a.Plateau->FoundIndex] - a.Plateau->Start.Seconds, 0.2);
  ExpectTrackerAgrees(curve, shorter);
}

TEST(DetectionSettings, TheDropDecidesWhatARuptureIs) {
  // A fall to 30 % of the level: a rupture at the default 50 %, none at 80 %.
  const Curve curve =
      Sampled([](double t) { return t < 100 ? 4000.0 : 1200.0; }, 0.1, 1500, 1.0, 37);
  EXPECT_TRUE(AnalyseMembrane(curve.T, curve.C, MembraneDetection{}).Rupture.has_value());
  MembraneDetection strict;
  strict.RuptureDropPercent = 80;
  EXPECT_FALSE(AnalyseMembrane(curve.T, curve.C, strict).Rupture.has_value());
  ExpectTrackerAgrees(curve, strict);
}

// --- The stop on a break ---

TEST(BreakStop, TheRuptureIsAtTheLastPointAndTheStop) {
  const Curve curve = Sampled([](double) { return 4000.0; }, 0.1, 800, 1.0);
  const double last = curve.T.back();
  struct Stop {
    double at;
    double kept;
  };
  // Kept between the last point and MaxMarkAfterLastPoint after it.
  for (const Stop stop : {Stop{last + 0.1, last + 0.1}, Stop{last - 5, last},
                          Stop{last + 500, last + MaxMarkAfterLastPoint}}) {
    const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, MembraneDetection{}, stop.at);
    ASSERT_TRUE(a.Rupture.has_value());
    EXPECT_TRUE(a.Rupture->ByStop);
    EXPECT_EQ(curve.Count() - 1, a.Rupture->At.Index);
    EXPECT_DOUBLE_EQ(stop.kept, a.Rupture->At.Seconds);
    EXPECT_EQ(curve.Count(), a.PointsAnalysed);
    ASSERT_TRUE(a.Plateau.has_value());
    EXPECT_EQ(curve.Count() - 1, a.Plateau->EndIndex);
  }
}

TEST(BreakStop, AFallSeenInThePointsComesFirst) {
  const Curve curve = Sampled([](double t) { return t < 50 ? 4000.0 : 1.0; }, 0.1, 800, 1.0);
  const MembraneAnalysis a =
      AnalyseMembrane(curve.T, curve.C, MembraneDetection{}, curve.T.back() + 0.1);
  ASSERT_TRUE(a.Rupture.has_value());
  EXPECT_FALSE(a.Rupture->ByStop);
  EXPECT_NEAR(50.0, a.Rupture->At.Seconds, 0.1 + 1e-9);
}

// --- Edges ---

TEST(CurveEdges, NoPointsNoEventsAndFewPointsNoPlateau) {
  EXPECT_FALSE(AnalyseMembrane({}, {}, MembraneDetection{}, 3.0).Formed.has_value());
  EXPECT_FALSE(AnalyseMembrane({}, {}, MembraneDetection{}, 3.0).Rupture.has_value());

  // A period longer than half the window: never three points in a window.
  const Curve sparse = Sampled([](double) { return 4000.0; }, 11.0, 100);
  const MembraneAnalysis a = AnalyseMembrane(sparse.T, sparse.C, MembraneDetection{});
  EXPECT_TRUE(a.Formed.has_value());
  EXPECT_FALSE(a.Plateau.has_value());

  // Points of one time (a file edited by hand) are never a window to judge.
  const std::vector<double> t(50, 5.0);
  const std::vector<double> c(50, 4000.0);
  const MembraneAnalysis same = AnalyseMembrane(t, c, MembraneDetection{});
  EXPECT_FALSE(same.Plateau.has_value());
  EXPECT_FALSE(same.Rupture.has_value());
  ExpectTrackerAgrees(Curve{t, c}, MembraneDetection{});
}

TEST(CurveEdges, ALongRunAtTheShortestPeriodKeepsItsPrecision) {
  // 16000 points every 0.055 s, the last 880 s after the first, on a level of 1 uF: the
  // running sums are taken from the first point, so the window's slope of a flat curve
  // stays far within the limit.
  const Curve curve = Sampled([](double) { return 1e6; }, 0.055, 16000, 0.5, 41, 1e5);
  const MembraneAnalysis a = AnalyseMembrane(curve.T, curve.C, MembraneDetection{});
  ASSERT_TRUE(a.Plateau.has_value());
  EXPECT_EQ(15999, a.Plateau->EndIndex);
  EXPECT_NEAR(1e6, a.Plateau->MeanPf, 0.05);
  EXPECT_NEAR(0.5, a.Plateau->DeviationPf, 0.05);
  EXPECT_NEAR(0.0, a.Plateau->DriftPfPerMinute, 0.05);
  ExpectTrackerAgrees(curve, MembraneDetection{});
}

TEST(Tracker, ResetStartsANewRunWithNewSettings) {
  const Curve curve = Sampled(Thinning(900, 4200, 18, 0.1), 0.1, 2000);
  TMembraneTracker tracker;
  tracker.AddPoints(curve.T, curve.C);
  tracker.NoteBreakStop(curve.T.back() + 0.1);
  ASSERT_TRUE(tracker.Analysis().Rupture.has_value());

  MembraneDetection loose;
  loose.PlateauLimitPercentPerMinute = 5;
  tracker.Reset(loose);
  EXPECT_EQ(0, tracker.PointCount());
  EXPECT_FALSE(tracker.Analysis().Formed.has_value());
  tracker.AddPoints(curve.T, curve.C);
  ExpectSameAnalysis(AnalyseMembrane(curve.T, curve.C, loose), tracker.Analysis(), "after reset");
}

TEST(Tracker, TellsWhatEachPointChanged) {
  const Curve curve = Sampled([](double t) { return t < 100 ? 4000.0 : 1.0; }, 0.1, 1200, 1.0);
  TMembraneTracker tracker;
  int formed = 0;
  int plateauFound = -1;
  int plateauChanges = 0;
  int rupture = -1;
  for (int i = 0; i < curve.Count(); ++i) {
    const MembraneChanges changes = tracker.AddPoint(curve.T[i], curve.C[i]);
    formed += changes.Formed;
    if (changes.Plateau && plateauFound < 0) plateauFound = i;
    plateauChanges += changes.Plateau;
    if (changes.Rupture) rupture = i;
  }
  const MembraneAnalysis a = tracker.Analysis();
  EXPECT_EQ(1, formed);
  EXPECT_EQ(a.Plateau->FoundIndex, plateauFound);
  // Found, then grown by each point until the fall.
  EXPECT_EQ(a.Plateau->EndIndex - a.Plateau->FoundIndex + 1, plateauChanges);
  EXPECT_EQ(a.Rupture->At.Index, rupture);
  EXPECT_EQ(MembraneChanges{}, tracker.NoteBreakStop(curve.T.back() + 0.1));  // seen already
  EXPECT_EQ(1200, tracker.PointCount());
}

}  // namespace
