#pragma once
// What examining a stopped recording works on and hands back: the context borrowed for one
// click (the graph as last drawn, the points, the axes, the options), the new texts of the
// readout fields and a correction made to a point. Shared by the picking, the slope
// analysis and the undo of corrections, so that none of them includes another for these.

#include <cstdint>
#include <optional>
#include <string>

#include "graph/graph_view.h"
#include "records/data_collection.h"
#include "records/options_record.h"
#include "records/real6.h"
#include "units/axis_range.h"

// What picking, correction and slope analysis work on: the graph as last drawn (plot,
// scales, PenUp, Picking) and the window's points and axes. Borrowed for one call. The
// points are only read: a correction is handed back for the caller to store.
struct PickContext {
  TGraphView& View;
  const DataCollection& Data;
  const AxisRange& TimeAxis;
  const AxisRange& CapacitanceAxis;
  const OptionsRecord& Options;  // SlopeAnalysis, LineColor, BackgroundColor
};

// New texts of the readout of examining; a part without a value keeps the text it shows.
// Where each part is shown is the window's (its status fields).
struct ReadoutUpdate {
  std::optional<std::string> Time;         // of the point
  std::optional<std::string> Capacitance;  // of the point
  std::optional<std::string> Index;        // the point's index, or its corrected value
  std::optional<std::string> Slope;        // the slope analysis' result, or emptied
};

// A correction made by a Shift-click: for the caller to store, and for the undo history.
struct PointCorrection {
  std::int16_t Index = 0;
  Real6 Previous;   // the capacitance before the correction
  Real6 Corrected;  // the capacitance at the pointer, which the point is to get
};
