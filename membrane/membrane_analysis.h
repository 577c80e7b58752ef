// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the curve of a run tells of its membrane: when it formed, when it stopped thinning
// (the plateau, with its level, spread and drift), and when it broke. The whole curve of an
// opened or recovered experiment is analysed by AnalyseMembrane; a run that is recording
// feeds its points one by one to a TMembraneTracker (membrane_tracker.h), which gives the
// same analysis of the points it has seen.
//
// The rules, on the points p_i = (t_i seconds, C_i picofarads) in recording order, with the
// settings W (PlateauWindowSeconds), L (PlateauLimitPercentPerMinute) and D
// (RuptureDropPercent):
//
// - Window of point i: the points j(i)..i, where j(i) is the first point from j(i-1) on
//   (j(0) = 0) with t_i - t_j <= W: for times in order, every point within W before t_i.
//   (Every comparison of times here is to the millisecond: Spans, MembraneTimeSlack.)
//   A window of at least MinWindowPoints points and more than one time is judged by its
//   least-squares line C = a + b t: slope b (pF/s), mean m (pF), and the standard deviation
//   r of the points about the line (n - 2 degrees of freedom).
// - It shows a membrane when m > 0 and m >= MembraneSignalToNoise * r: the curve stands
//   clear of its noise (a curve of noise about zero never does).
// - It is steady when it is full (t_i - t_0 >= W), shows a membrane and its slope is within
//   the limit: |b| * 60 <= L / 100 * m.
// - Formed: the first point of the run.
// - Rupture: the first point i >= 1 that falls by more than D percent from the point before
//   (C_i < (1 - D / 100) C_(i-1), C_(i-1) > 0) while the window of point i-1 shows a
//   membrane. Without one, the run's stop on a membrane break, when the caller gives it: at
//   the last point, at the time given (not before the last point, at most
//   MaxMarkAfterLastPoint after it). Nothing from the rupture on is analysed: a membrane
//   formed after it belongs to another run.
// - Plateau: "the rate stays below the limit" is taken as "for one more window length": the
//   plateau is reached at the first steady window i that is followed by steady windows
//   i..k with t_k - t_i >= W. It is found at point k, starts at the first point of window i
//   (j(i), its time), and goes on while the windows after it stay steady: it ends at the last
//   point of the last steady window before the first one that is not (or before the
//   rupture, or at the last point). Its mean, standard deviation (n - 1), point count and
//   drift (the slope of its least-squares line in pF/min) are those of its points. A first
//   plateau stays the plateau: a later steady stretch (after a step) is not looked for.
// - Thinning: from formed to the start of the plateau. The times to 50 % and 90 % are the
//   times after formation of the first point that reaches that fraction of the plateau's
//   mean (a point of the plateau at the latest).
//
// The default rule puts the start of the plateau of a thinning curve with a time constant of
// 18 s about 90 s after formation (where the slope of a 20 s window falls to 1 % per minute)
// and finds it 40 s later: the first steady window ends 20 s after its start, and it is
// confirmed one window length after that.

#include <optional>
#include <span>

#include "files/sidecar_text.h"
#include "membrane/membrane_parameters.h"
#include "records/data_collection.h"

// Times are compared to the millisecond the timer module gives them: a span of W seconds
// is reached at W less half a millisecond, so that points 0.1 s apart, whose times in binary
// are a little off, make windows of the length they seem to have.
inline constexpr double MembraneTimeSlack = 0.0005;
// True when `to` lies at least `seconds` after `from`, to the millisecond.
constexpr bool Spans(double from, double to, double seconds) {
  return to - from >= seconds - MembraneTimeSlack;
}

// The fewest points a window is judged on.
inline constexpr int MinWindowPoints = 3;
// How far a window's mean must stand above the scatter of its points about their line.
inline constexpr double MembraneSignalToNoise = 10.0;

// A point of the curve where something happened.
struct MembraneMoment {
  int Index = 0;       // the point, 0-based
  double Seconds = 0;  // its time, or the time of the event (a stop on a break)
  friend bool operator==(const MembraneMoment&, const MembraneMoment&) = default;
};

struct MembranePlateau {
  MembraneMoment Start;  // its first point
  int EndIndex = 0;      // its last point so far
  int FoundIndex = 0;    // the point at which it was confirmed
  int Count = 0;         // EndIndex - Start.Index + 1
  double MeanPf = 0;
  double DeviationPf = 0;       // sample standard deviation; 0 for fewer than two points
  double DriftPfPerMinute = 0;  // slope of the least-squares line over its points
};

struct MembraneRupture {
  MembraneMoment At;    // the first point that shows the fall, or the last point and the stop
  bool ByStop = false;  // the run stopped on a break (no fall seen in the points)
};

struct MembraneAnalysis {
  std::optional<MembraneMoment> Formed;  // with the first point
  std::optional<MembranePlateau> Plateau;
  // Seconds after formation; with a plateau.
  std::optional<double> To50PercentSeconds;
  std::optional<double> To90PercentSeconds;
  std::optional<MembraneRupture> Rupture;
  int PointsAnalysed = 0;  // the points before the rupture (all without one)
};

// The analysis of the whole curve `seconds`/`picofarads` (the same length). breakStop: the
// run stopped on a membrane break at that time (on the time base of the points); nothing
// when it did not (or is not known). O(n).
MembraneAnalysis AnalyseMembrane(std::span<const double> seconds,
                                 std::span<const double> picofarads,
                                 const MembraneDetection& settings,
                                 std::optional<double> breakStop = std::nullopt);
MembraneAnalysis AnalyseMembrane(const DataCollection& data, const MembraneDetection& settings,
                                 std::optional<double> breakStop = std::nullopt);

// --- The rule both analyses share ---

// The sums of a window's points, with the times and capacitances measured from a reference
// point (the first of the run), so that long runs keep their precision.
struct WindowSums {
  double N = 0;
  double T = 0, C = 0;            // sums of t and C
  double TT = 0, CC = 0, TC = 0;  // sums of t^2, C^2, t C

  void Add(double t, double c) { N += 1, T += t, C += c, TT += t * t, CC += c * c, TC += t * c; }
  void Remove(double t, double c) { N -= 1, T -= t, C -= c, TT -= t * t, CC -= c * c, TC -= t * c; }
};

// What a window's sums say.
struct WindowVerdict {
  bool Judged = false;  // enough points and more than one time
  bool ShowsMembrane = false;
  bool WithinLimit = false;  // |slope| within the limit of its mean
};
// `referencePf`: the capacitance the sums' C are measured from.
WindowVerdict JudgeWindow(const WindowSums& sums, double referencePf,
                          const MembraneDetection& settings);

// The fall from `before` to `after` that counts as a rupture (the window of `before` must
// show a membrane too).
bool FallsAsRupture(double before, double after, const MembraneDetection& settings);

// The time of a stop on a break as the rupture keeps it: not before the last point, at most
// MaxMarkAfterLastPoint after it.
double BreakStopSeconds(double breakStop, double lastPointSeconds);
