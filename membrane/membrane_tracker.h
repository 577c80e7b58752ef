// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The membrane analysis of a run while it records: fed each stored point as the tick stores
// it, it keeps running sums over the window and the plateau, so that a point costs the same
// whatever the length of the run (amortised O(1); a point leaves the window once). After
// any number of points, Analysis() is what AnalyseMembrane (membrane_analysis.h) gives for
// the same points; the rules are stated there.
//
// Plain C++ on the window's thread; never blocks. Keeps a copy of the points it was given
// (two doubles a point and the running maximum).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "membrane/membrane_analysis.h"

// What a point or a stop changed in the analysis (to redo the automatic marks only then).
struct MembraneChanges {
  bool Formed = false;
  bool Plateau = false;  // found, or its figures changed (it grew)
  bool Rupture = false;
  bool Any() const { return Formed || Plateau || Rupture; }
  friend bool operator==(const MembraneChanges&, const MembraneChanges&) = default;
};

class TMembraneTracker {
 public:
  explicit TMembraneTracker(const MembraneDetection& settings = {});

  // Forgets every point (a new run) and takes `settings` for the next ones.
  void Reset(const MembraneDetection& settings);
  void Reset() { Reset(Settings); }

  // The next point of the run, in recording order (seconds on the run's time base,
  // picofarads). After a rupture the points are counted but not analysed.
  MembraneChanges AddPoint(double seconds, double picofarads);
  // The points a run already holds (a run continued, an experiment opened and then
  // continued), one by one.
  void AddPoints(std::span<const double> seconds, std::span<const double> picofarads);
  // The run stopped on a membrane break at `seconds`: the rupture, unless a fall in the
  // points has been seen already. Nothing without points.
  MembraneChanges NoteBreakStop(double seconds);

  // The analysis of the points so far. O(log n) (the thinning times are looked up).
  MembraneAnalysis Analysis() const;
  int PointCount() const { return static_cast<int>(Times.size()); }
  const MembraneDetection& Detection() const { return Settings; }

 private:
  MembraneDetection Settings;

  std::vector<double> Times;
  std::vector<double> Capacitances;
  std::vector<double> RunningMax;  // the largest capacitance up to each point
  double ReferenceSeconds = 0;     // the first point's: the sums are taken from it
  double ReferencePf = 0;

  // The window of the latest point analysed: its first point and the sums of its points.
  int WindowStart = 0;
  WindowSums Window;
  bool WindowShowsMembrane = false;

  // The steady windows since the last one that was not: the first of them (its end point),
  // and the sums of the points from its first point on.
  std::optional<int> Candidate;
  int CandidateStart = 0;
  WindowSums CandidateSums;

  // The plateau, once found: its points so far and whether it can still grow.
  std::optional<MembranePlateau> Plateau;
  WindowSums PlateauSums;
  bool PlateauOpen = false;

  std::optional<MembraneRupture> Rupture;
  int Analysed = 0;
};
