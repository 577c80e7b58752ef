#pragma once
// The experiment a graph is drawn from, built in the test: two axes given by their limits,
// the default method and options with the fields a case changes, and the graph view.

#include "experiment/experiment.h"
#include "graph/graph_view.h"
#include "tests/support/test_experiment.h"

struct GraphSetup {
  Experiment Exp = DefaultExperiment();
  TGraphView View;

  // Client area and axis limits (seconds, picofarads); mark type and partition as stored.
  GraphSetup(int width, int height, double timeLow, double timeHigh, double capLow, double capHigh,
             int markType = MarkDot, int partition = 10) {
    View.SetClientSize(width, height);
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
