#pragma once
// The state a graph is drawn from, built in the test: two axes given by their limits, the
// default method and options with the fields a case changes.

#include "graph/graph_view.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

struct GraphSetup {
  AxisRange Time;
  AxisRange Capacitance;
  MethodRecord Method = DefaultMethodRecord();
  OptionsRecord Options = DefaultOptionsRecord();
  TGraphView View;

  // Client area and axis limits (seconds, picofarads); mark type and partition as stored.
  GraphSetup(int width, int height, double timeLow, double timeHigh, double capLow, double capHigh,
             int markType = MarkDot, int partition = 10) {
    View.SetClientSize(width, height);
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
