// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/slope_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "experiment/experiment.h"
#include "graph/pick_cross.h"
#include "units/number_text.h"

namespace {

// The elimination needs the digits of the x87 extended format or more (see the header).
static_assert(std::numeric_limits<long double>::digits >= 64);

using Wide = long double;

constexpr int Block = 256;

// Decodes points [start, start + count) into doubles. Kept out of line: the extended sums
// of the caller are then saved once per block rather than around every decoding call.
[[gnu::noinline]] void DecodeBlock(const DataCollection& data, int start, int count, double* times,
                                   double* capacitances) {
  for (int k = 0; k < count; ++k) {
    times[k] = data.At(start + k).Time.Get();
    capacitances[k] = data.At(start + k).Capacitance.Get();
  }
}

}  // namespace

std::optional<SlopeFit> FitSlope(const DataCollection& data, int first, int second) {
  if (first == second) return std::nullopt;
  const int lo = std::min(first, second);
  const int hi = std::max(first, second);
  const int m = hi - lo + 1;

  // A[i][j] with i = 1..2 and j = 1..3 as in the normal equations of C = a * T + b; row
  // and column 0 are unused so the indexes read as the equations are written.
  Wide A[3][4] = {};
  // The points are decoded a block at a time, so that the sums stay in registers while they
  // are added (a call between additions spills every extended-precision sum to memory).
  double times[Block];
  double capacitances[Block];
  for (int start = lo; start <= hi; start += Block) {
    const int count = std::min(Block, hi - start + 1);
    DecodeBlock(data, start, count, times, capacitances);
    // A[2][1] is the same sum as A[1][2], and A[2][2] counts the points: four running sums
    // fit the registers.
    Wide sumTT = A[1][1], sumT = A[1][2], sumCT = A[1][3], sumC = A[2][3];
    for (int k = 0; k < count; ++k) {
      const Wide t = times[k];
      const Wide c = capacitances[k];
      sumTT += t * t;
      sumT += t;
      sumCT += c * t;
      sumC += c;
    }
    A[1][1] = sumTT;
    A[1][2] = sumT;
    A[1][3] = sumCT;
    A[2][3] = sumC;
  }
  A[2][1] = A[1][2];
  A[2][2] = m;
  SlopeFit fit;
  fit.MeanCapacitance = static_cast<double>(A[2][3] / m);
  fit.MeanTime = static_cast<double>(A[1][2] / m);

  for (int k = 1; k <= 2; ++k) {
    // On equal magnitudes the later row becomes the pivot row.
    Wide p = 0;
    int r = k;
    for (int i = k; i <= 2; ++i) {
      if (std::fabs(A[i][k]) >= std::fabs(p)) {
        p = A[i][k];
        r = i;
      }
    }
    if (p == 0) return std::nullopt;
    // With p - 1 in the pivot's place the update below divides row k by the pivot and
    // eliminates column k from the other row in one sweep.
    A[r][k] = A[k][k];
    A[k][k] = p - 1;
    for (int j = k + 1; j <= 3; ++j) {
      Wide v = A[r][j];
      A[r][j] = A[k][j];
      A[k][j] = v;
      v = v / p;
      for (int i = 1; i <= 2; ++i) A[i][j] = A[i][j] - v * A[i][k];
    }
  }
  fit.Slope = static_cast<double>(A[1][3]);
  fit.Intercept = static_cast<double>(A[2][3]);
  return fit;
}

std::string SlopeText(const SlopeFit& fit) {
  return FormatFixed(fit.Slope, 3) + " pF/s   " + FormatFixed(fit.MeanCapacitance / 1000, 4) +
         " nF   " + FormatFixed(fit.MeanTime, 1) + " s";
}

ReadoutUpdate AnalyseSlope(TGraphView& view, const Experiment& experiment, Canvas& client,
                           int first, int second) {
  PickState& s = view.Picking;
  PrepareCrossCanvas(client, view.PlotRect());
  if (s.SecondCrossShown) DrawCross(client, s.SecondCross.X, s.SecondCross.Y);
  const TDataPoint& point = experiment.Data.At(second);
  s.SecondCross = CrossPosition(view, experiment, point);
  DrawCross(client, s.SecondCross.X, s.SecondCross.Y);

  ReadoutUpdate readout;
  readout.Time = ReadoutText(point.Time.Get(), experiment.TimeAxis);
  readout.Capacitance = ReadoutText(point.Capacitance.Get(), experiment.CapacitanceAxis);
  readout.Index = FormatWhole(second);
  s.SecondCrossShown = true;

  if (const std::optional<SlopeFit> fit = FitSlope(experiment.Data, first, second)) {
    readout.Slope = SlopeText(*fit);
  }
  return readout;
}
