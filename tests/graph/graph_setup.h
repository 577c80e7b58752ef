// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The experiment a graph is drawn from, built in the test: a client area laid out as the
// main window lays out its own, two axes given by their limits, the default method and
// options with the fields a case changes, and the graph view.

#include <algorithm>

#include "experiment/experiment.h"
#include "graph/graph_view.h"
#include "tests/support/test_experiment.h"

// The tool strip of the main window: fixed, whatever the client's width.
inline constexpr CanvasRect WindowToolStrip{540, 22, 1300, 47};

// The main window's layout of a client area: the plot 65 pixels from the left and 70 from
// the top, 20 from the right and 25 from the bottom edge, its far corner at least at
// (100, 80).
inline GraphLayout WindowLayoutFor(int width, int height) {
  return {WindowToolStrip, {65, 70, std::max(width - 20, 100), std::max(height - 25, 80)}};
}

struct GraphSetup {
  Experiment Exp = DefaultExperiment();
  TGraphView View;

  // Client area and axis limits (seconds, picofarads); mark type and partition as stored.
  GraphSetup(int width, int height, double timeLow, double timeHigh, double capLow, double capHigh,
             int markType = MarkDot, int partition = 10) {
    View.SetLayout(WindowLayoutFor(width, height));
    SetAxes(timeLow, timeHigh, capLow, capHigh);
    Exp.Options.MarkType.Set(static_cast<std::int16_t>(markType));
    Exp.Options.AxisPartition.Set(static_cast<std::int16_t>(partition));
  }

  void SetAxes(double timeLow, double timeHigh, double capLow, double capHigh) {
    SetAxisLimits(Exp, timeLow, timeHigh, capLow, capHigh);
  }
};

// A client area whose plot is `plotWidth` x `plotHeight` pixels.
inline int ClientWidthFor(int plotWidth) { return 65 + plotWidth + 20; }
inline int ClientHeightFor(int plotHeight) { return 70 + plotHeight + 25; }
