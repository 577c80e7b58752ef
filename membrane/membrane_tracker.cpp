// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_tracker.h"

#include <algorithm>
#include <cmath>

namespace {

// A run holds at most this many points; reserved once, so that no point pays for a copy.
constexpr std::size_t ExpectedPoints = 16384;

// Gets mean, deviation and least-squares slope from running sums, without going back to the
// points. The sums hold values less the reference, so the mean needs it added back. Shifted points
// (0 s, 0 pF), (10, 1), (20, 2) give sxx 200, sxy 20 and syy 2: a deviation of 1 pF and a drift of
// 6 pF/min.
void FillPlateauFigures(MembranePlateau& plateau, const WindowSums& sums, double referencePf) {
  const double n = sums.N;
  const double meanT = sums.T / n;
  const double meanC = sums.C / n;
  const double sxx = sums.TT - sums.T * meanT;
  const double sxy = sums.TC - sums.T * meanC;
  // Rounding can bring this difference slightly below zero, and the square root would then be NaN.
  const double syy = std::max(0.0, sums.CC - sums.C * meanC);
  plateau.Count = static_cast<int>(n);
  plateau.MeanPf = meanC + referencePf;
  plateau.DeviationPf = n > 1 ? std::sqrt(syy / (n - 1)) : 0.0;
  plateau.DriftPfPerMinute = sxx > 0 ? sxy / sxx * 60.0 : 0.0;
}

}  // namespace

TMembraneTracker::TMembraneTracker(const MembraneDetection& settings) { Reset(settings); }

void TMembraneTracker::Reset(const MembraneDetection& settings) {
  Settings = settings;
  Times.clear();
  Capacitances.clear();
  RunningMax.clear();
  Times.reserve(ExpectedPoints);
  Capacitances.reserve(ExpectedPoints);
  RunningMax.reserve(ExpectedPoints);
  ReferenceSeconds = 0;
  ReferencePf = 0;
  WindowStart = 0;
  Window = {};
  WindowShowsMembrane = false;
  Candidate.reset();
  CandidateStart = 0;
  CandidateSums = {};
  Plateau.reset();
  PlateauSums = {};
  PlateauOpen = false;
  Rupture.reset();
  Analysed = 0;
}

// Stores the point, tests it for a rupture, then slides the window and finds or extends the
// plateau. Points must come in time order, because the window drops them from its front. After a
// rupture points are still stored but no longer analysed.
MembraneChanges TMembraneTracker::AddPoint(double seconds, double picofarads) {
  MembraneChanges changes;
  const int i = static_cast<int>(Times.size());
  Times.push_back(seconds);
  Capacitances.push_back(picofarads);
  RunningMax.push_back(i == 0 ? picofarads : std::max(RunningMax.back(), picofarads));
  if (Rupture) return changes;
  if (i == 0) {
    ReferenceSeconds = seconds;
    ReferencePf = picofarads;
    // WindowShowsMembrane is still the verdict on the window before this point, so the fall is
    // judged against what preceded it. The point that breaks enters neither the window nor
    // Analysed.
    changes.Formed = true;
  } else if (WindowShowsMembrane && FallsAsRupture(Capacitances[i - 1], picofarads, Settings)) {
    Rupture = MembraneRupture{MembraneMoment{i, seconds}, false};
    PlateauOpen = false;
    changes.Rupture = true;
    return changes;
  }
  Analysed = i + 1;

  // The window slides: the new point comes in, the points older than the window go.
  const double window = Settings.PlateauWindowSeconds;
  // Taking the first point as origin keeps the squares small and their differences precise; Remove
  // must use the same origin as Add.
  Window.Add(seconds - ReferenceSeconds, picofarads - ReferencePf);
  while (!Spans(seconds - window, Times[WindowStart], 0)) {
    Window.Remove(Times[WindowStart] - ReferenceSeconds, Capacitances[WindowStart] - ReferencePf);
    ++WindowStart;
  }
  const WindowVerdict verdict = JudgeWindow(Window, ReferencePf, Settings);
  WindowShowsMembrane = verdict.ShowsMembrane;
  const bool steady =
      Spans(ReferenceSeconds, seconds, window) && verdict.ShowsMembrane && verdict.WithinLimit;

  if (Plateau) {
    // The first unsteady point closes the plateau for good: later steady points neither extend it
    // nor start another.
    if (PlateauOpen && steady) {
      PlateauSums.Add(seconds - ReferenceSeconds, picofarads - ReferencePf);
      Plateau->EndIndex = i;
      changes.Plateau = true;
    } else {
      PlateauOpen = false;
    }
    return changes;
  }
  if (!steady) {
    Candidate.reset();
    return changes;
  }
  if (!Candidate) {
    // The window already includes this point, so its sums are copied whole; later points are added
    // and none removed.
    Candidate = i;
    CandidateStart = WindowStart;
    CandidateSums = Window;
  } else {
    CandidateSums.Add(seconds - ReferenceSeconds, picofarads - ReferencePf);
  }
  // Steadiness must last one more window without a gap. With 20 s, a candidate at 60 s whose
  // window starts at 40 s is confirmed at 80 s, and the plateau starts at 40 s.
  if (Spans(Times[*Candidate], seconds, window)) {
    MembranePlateau found;
    found.Start = MembraneMoment{CandidateStart, Times[CandidateStart]};
    found.EndIndex = i;
    found.FoundIndex = i;
    Plateau = found;
    PlateauSums = CandidateSums;
    PlateauOpen = true;
    changes.Plateau = true;
  }
  return changes;
}

void TMembraneTracker::AddPoints(std::span<const double> seconds,
                                 std::span<const double> picofarads) {
  const std::size_t n = std::min(seconds.size(), picofarads.size());
  for (std::size_t i = 0; i < n; ++i) AddPoint(seconds[i], picofarads[i]);
}

// Does nothing before the first point or after a rupture, so a fall already seen is not replaced
// by the stop.
MembraneChanges TMembraneTracker::NoteBreakStop(double seconds) {
  MembraneChanges changes;
  if (Times.empty() || Rupture) return changes;
  const int last = static_cast<int>(Times.size()) - 1;
  Rupture = MembraneRupture{MembraneMoment{last, BreakStopSeconds(seconds, Times.back())}, true};
  PlateauOpen = false;
  changes.Rupture = true;
  return changes;
}

MembraneAnalysis TMembraneTracker::Analysis() const {
  MembraneAnalysis result;
  if (Times.empty()) return result;
  result.Formed = MembraneMoment{0, Times.front()};
  result.Rupture = Rupture;
  result.PointsAnalysed = Analysed;
  if (Plateau) {
    // The stored plateau has only its start and indices; the figures are worked out on this copy
    // at each call.
    MembranePlateau plateau = *Plateau;
    FillPlateauFigures(plateau, PlateauSums, ReferencePf);
    result.Plateau = plateau;
    // The first point to reach a level is the first whose running maximum does.
    auto reaches = [&](double fraction) -> std::optional<double> {
      // The search ends with the plateau's last point, so a higher value after it cannot count.
      const auto end = RunningMax.begin() + plateau.EndIndex + 1;
      const auto at = std::lower_bound(RunningMax.begin(), end, fraction * plateau.MeanPf);
      if (at == end) return std::nullopt;
      return Times[static_cast<std::size_t>(at - RunningMax.begin())] - ReferenceSeconds;
    };
    result.To50PercentSeconds = reaches(0.5);
    result.To90PercentSeconds = reaches(0.9);
  }
  return result;
}
