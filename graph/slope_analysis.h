// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The slope analysis: a straight line fitted by least squares to the stored points between
// the picked point and a second one, shown as slope, mean capacitance and mean time.
//
// The normal equations are built from six running sums and solved by a compact Gauss-Jordan
// elimination with partial pivoting. Sums and matrix entries are kept in extended precision
// (long double, at least 64 significant bits) and never rounded to Real6: the elimination
// divides the pivot row through "pivot - 1", which leaves only the rounding error of a
// Real6 (or even of a double) once the times lie late in a long run. Single-threaded; one
// pass over the stretch.

#include <optional>
#include <string>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "graph/pick_context.h"
#include "records/data_collection.h"

struct Experiment;

// The least-squares line C = Slope * T + Intercept through a stretch of points.
struct SlopeFit {
  double Slope = 0;            // picofarads per second
  double Intercept = 0;        // picofarads
  double MeanCapacitance = 0;  // picofarads
  double MeanTime = 0;         // seconds
};

// The line through every point from the smaller to the larger of the two indexes, both
// included, whichever comes first. No result when the two are equal or a pivot is exactly 0
// (as when every time of the stretch is 0). Both indexes must be valid.
std::optional<SlopeFit> FitSlope(const DataCollection& data, int first, int second);

// The text of field 905 in fixed units, whatever the axes show: "2.000 pF/s   1.1010 nF
// 50.5 s" (slope with 3 decimals, mean capacitance in nanofarads with 4, mean time in
// seconds with 1; three spaces between the parts).
std::string SlopeText(const SlopeFit& fit);

// The Ctrl-click on the graph `view` as last drawn: erases the previous second cross, draws
// the cross of the experiment's point `second` on `client` (a fresh canvas of the client
// area; inverting, clipped to the plot) and sets SecondCross and SecondCrossShown; 902..904
// show the second point and, when a line is found, 905 its slope. The same point twice or a
// zero pivot leave 905 as it was. The pick cross stays.
ReadoutUpdate AnalyseSlope(TGraphView& view, const Experiment& experiment, Canvas& client,
                           int first, int second);
