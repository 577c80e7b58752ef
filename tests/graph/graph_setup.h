#pragma once
// The state a graph is drawn from, built in the test: a client area laid out as the main
// window lays out its own, two axes given by their limits, the default method and options
// with the fields a case changes.

#include <algorithm>

#include "graph/graph_view.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

// The tool strip of the main window: fixed, whatever the client's width.
inline constexpr CanvasRect WindowToolStrip{540, 22, 1300, 47};

// The main window's layout of a client area: the plot 65 pixels from the left and 70 from
// the top, 20 from the right and 25 from the bottom edge, its far corner at least at
// (100, 80).
inline GraphLayout WindowLayoutFor(int width, int height) {
  return {WindowToolStrip, {65, 70, std::max(width - 20, 100), std::max(height - 25, 80)}};
}

struct GraphSetup {
  AxisRange Time;
  AxisRange Capacitance;
  MethodRecord Method = DefaultMethodRecord();
  OptionsRecord Options = DefaultOptionsRecord();
  TGraphView View;

  // Client area and axis limits (seconds, picofarads); mark type and partition as stored.
  GraphSetup(int width, int height, double timeLow, double timeHigh, double capLow, double capHigh,
             int markType = MarkDot, int partition = 10) {
    View.SetLayout(WindowLayoutFor(width, height));
    SetAxes(timeLow, timeHigh, capLow, capHigh);
    Options.MarkType.Set(static_cast<std::int16_t>(markType));
    Options.AxisPartition.Set(static_cast<std::int16_t>(partition));
  }

  void SetAxes(double timeLow, double timeHigh, double capLow, double capHigh) {
    Time.Low = timeLow;
    Time.High = timeHigh;
    Capacitance.Low = capLow;
    Capacitance.High = capHigh;
  }

  GraphInputs Inputs() const { return {Time, Capacitance, Method, Options}; }
};

// A client area whose plot is `plotWidth` x `plotHeight` pixels.
inline int ClientWidthFor(int plotWidth) { return 65 + plotWidth + 20; }
inline int ClientHeightFor(int plotHeight) { return 70 + plotHeight + 25; }
