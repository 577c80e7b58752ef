// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The detection on the curves of the simulated scenarios, recorded by the program's run
// control on the simulated modules (virtual time, no window), the tracker fed each point as
// the tick stores it.
#include <gtest/gtest.h>

#include <cmath>

#include "membrane/membrane_analysis.h"
#include "membrane/membrane_marks.h"
#include "membrane/membrane_summary.h"
#include "membrane/membrane_tracker.h"
#include "tests/membrane/membrane_curves.h"
#include "tests/membrane/simulated_run.h"

namespace {

using namespace membranetest;

// The scenario's membrane as the program reads it with the neutral calibration: the
// converter's gain makes the readings (stray + membrane) / gain.
struct ReadMembrane {
  double Plateau;    // pF
  double Thinning;   // pF still to come at formation
  double TimeConst;  // s
};
ReadMembrane AsRead(const SimScenario& s) {
  return {(s.StrayPf + s.FinalPf) / s.GainPfPerRaw, (s.FinalPf - s.StartPf) / s.GainPfPerRaw,
          s.ThinningMs / 1000.0};
}

Curve Recorded(const Experiment& exp) {
  const auto t = exp.Data.Times();
  const auto c = exp.Data.Capacitances();
  return Curve{{t.begin(), t.end()}, {c.begin(), c.end()}};
}

TEST(SimulatedScenarios, NormalFormsThinsAndReachesItsPlateauAboutTwoMinutesIn) {
  TSimulatedRun run(*FindSimScenario("normal"));
  TMembraneTracker tracker;
  std::optional<double> foundAt;
  EXPECT_FALSE(run.Record(240, [&](double t, double c) {
    if (tracker.AddPoint(t, c).Plateau && !foundAt) foundAt = t;
  }));
  ASSERT_GT(run.Exp.Data.Count(), 2000);
  const MembraneAnalysis a = AnalyseMembrane(run.Exp.Data, MembraneDetection{});

  ASSERT_TRUE(a.Formed.has_value());
  // The run waited for the membrane: its first point sees it.
  EXPECT_NEAR(0.0, run.MembraneAgeAt(a.Formed->Seconds), 0.2);

  const ReadMembrane m = AsRead(run.World->Scenario());
  ASSERT_TRUE(a.Plateau.has_value());
  EXPECT_NEAR(m.Plateau, a.Plateau->MeanPf, 0.005 * m.Plateau);  // about 4.58 nF
  EXPECT_NEAR(4600, a.Plateau->MeanPf, 100);
  // Where the curve's own formula puts it, on the membrane's age. The sim's slow wander of
  // its capacitance (3 pF, 2 s) moves the slope of a 20 s window by a tenth of the limit or
  // so, and a plateau must stay steady for a window length through it: it starts a few
  // seconds after the noiseless curve's (3.8 s with this scenario's seed).
  const double truth = ThinningPlateauStart(m.Plateau, m.Thinning, m.TimeConst, 20, 1);
  EXPECT_NEAR(truth + 2.5, run.MembraneAgeAt(a.Plateau->Start.Seconds), 2.5);
  // Found (confirmed) two window lengths after its start: about two minutes after the start
  // of the run (134.6 s).
  ASSERT_TRUE(foundAt.has_value());
  EXPECT_EQ(run.Exp.Data.At(a.Plateau->FoundIndex).Time.Get(), *foundAt);
  EXPECT_NEAR(40, *foundAt - a.Plateau->Start.Seconds, 0.2);
  EXPECT_NEAR(125, *foundAt, 15);
  EXPECT_LT(a.Plateau->DeviationPf, 10.0);
  EXPECT_LT(std::fabs(a.Plateau->DriftPfPerMinute), 0.01 * a.Plateau->MeanPf);

  EXPECT_FALSE(a.Rupture.has_value());
  ExpectSameAnalysis(a, tracker.Analysis(), "at the end of the run");
  ExpectTrackerAgrees(Recorded(run.Exp), MembraneDetection{});
}

TEST(SimulatedScenarios, BreakStopsTheRunFortySecondsAfterForming) {
  TSimulatedRun run(*FindSimScenario("break"));
  ASSERT_TRUE(run.Exp.Options.StopOnBreak);
  TMembraneTracker tracker;
  EXPECT_TRUE(run.Record(240, [&](double t, double c) { tracker.AddPoint(t, c); }));
  EXPECT_FALSE(run.Host.Faulted);
  const double stop = run.RunSecondsNow();
  EXPECT_TRUE(tracker.NoteBreakStop(stop).Rupture);

  const MembraneAnalysis a = AnalyseMembrane(run.Exp.Data, MembraneDetection{}, stop);
  ExpectSameAnalysis(a, tracker.Analysis(), "after the stop");
  ASSERT_TRUE(a.Formed && a.Rupture);
  EXPECT_TRUE(a.Rupture->ByStop);
  EXPECT_EQ(run.Exp.Data.Count() - 1, a.Rupture->At.Index);
  // The tick after the break stops the run.
  EXPECT_NEAR(40.0, a.Rupture->At.Seconds - a.Formed->Seconds, 0.25);
  EXPECT_NEAR(40.0, run.MembraneAgeAt(a.Rupture->At.Seconds), 0.25);
  // 40 s are not enough to thin out: no plateau.
  EXPECT_FALSE(a.Plateau.has_value());

  const MembraneSummary s = SummariseMembrane(a, MembraneParameters{});
  EXPECT_NEAR(40.0, *s.LifetimeSeconds, 0.25);
  const std::vector<EventMark> marks = AutomaticMarks(a, MembraneParameters{});
  ASSERT_EQ(2u, marks.size());
  EXPECT_EQ(EventMarkKind::Formed, marks[0].Kind);
  EXPECT_EQ(EventMarkKind::Rupture, marks[1].Kind);
  EXPECT_EQ("Membrane broke", marks[1].Text);
}

TEST(SimulatedScenarios, BreakWithoutStoppingIsSeenAsTheFall) {
  TSimulatedRun run(*FindSimScenario("break"));
  run.Exp.Options.StopOnBreak = 0;
  EXPECT_FALSE(run.Record(60));
  const MembraneAnalysis a = AnalyseMembrane(run.Exp.Data, MembraneDetection{});
  ASSERT_TRUE(a.Formed && a.Rupture);
  EXPECT_FALSE(a.Rupture->ByStop);
  // The first point after the break reads next to nothing.
  EXPECT_NEAR(40.0, a.Rupture->At.Seconds - a.Formed->Seconds, 0.15);
  EXPECT_LT(run.Exp.Data.At(a.Rupture->At.Index).Capacitance.Get(), 50.0);
  EXPECT_EQ(a.Rupture->At.Index, a.PointsAnalysed);
  ExpectTrackerAgrees(Recorded(run.Exp), MembraneDetection{});
}

TEST(SimulatedScenarios, NoMembraneGivesNothingButTheFirstPoint) {
  // Without the wait a run records the converter's noise about zero: no plateau, no
  // rupture, however often a reading falls by more than half of the one before.
  TSimulatedRun run(*FindSimScenario("no-membrane"));
  run.Exp.Options.WaitForMembrane = 0;
  run.Exp.Options.StopOnBreak = 0;
  EXPECT_FALSE(run.Record(120));
  const MembraneAnalysis a = AnalyseMembrane(run.Exp.Data, MembraneDetection{});
  EXPECT_TRUE(a.Formed.has_value());
  EXPECT_FALSE(a.Plateau.has_value());
  EXPECT_FALSE(a.Rupture.has_value());
  ExpectTrackerAgrees(Recorded(run.Exp), MembraneDetection{});
}

}  // namespace
