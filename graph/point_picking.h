// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Reading values off the graph with the left button while no run is in progress: the
// nearest stored point to the pointer's time, its cross and readout, and the correction of
// its capacitance by a Shift-click. The Ctrl-click of the slope analysis is dispatched here
// and done in slope_analysis.h.
//
// They work on `view`, the graph as last drawn (plot, scales, PenUp, and the state of the
// crosses, flags and indexes in Picking, which every frame drawing resets), and on
// `experiment`, its points, axes and options (SlopeAnalysis, LineColor, BackgroundColor).
// The experiment is only read: a correction is handed back for the caller to store
// (Experiment::ChangePoint). The texts go to the window's status fields through
// ReadoutUpdate. All of it is single-threaded and never blocks; the view, the experiment
// and the canvases are borrowed for one call.

#include <cstdint>
#include <optional>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "graph/pick_context.h"
#include "graph/pick_cross.h"
#include "records/data_collection.h"
#include "units/axis_range.h"

struct Experiment;

// The index of the stored point nearest in time to the time at client column x: exactly 14
// halvings over the index, then one strict test of each neighbour (on a tie the index where
// the halving ended stays). Reads at most 16 points, whatever the count. Precondition: data
// is not empty. plot and timeAxis: as the graph was last drawn.
std::int16_t IndexAtX(const DataCollection& data, const CanvasRect& plot, const AxisRange& timeAxis,
                      int x);

// The modifier keys as they are when the press is handled (not as the event recorded them).
struct ClickKeys {
  bool Ctrl = false;
  bool Shift = false;
};

enum class ClickKind {
  Ignored,  // a run in progress, no points, or not strictly inside the plot
  Pick,     // a plain pick
  Correct,  // Shift with a pick shown: EditPointValue
  Slope,    // Ctrl with the slope option on and a pick shown: AnalyseSlope
};

// The dispatch of a left-button press at client (x, y), in its order: Ctrl rule first,
// then Shift, then a plain pick. stopped: the run state is "stopped".
ClickKind LeftClickKind(const TGraphView& view, const Experiment& experiment, bool stopped, int x,
                        int y, ClickKeys keys);

struct LeftClickResult {
  ClickKind Kind = ClickKind::Ignored;
  ReadoutUpdate Readout;
  std::optional<PointCorrection> Correction;  // set when Kind is Correct: the caller stores it
};

// The whole response to a left-button press: the dispatch, then the pick, the correction or
// the slope analysis on `client` (a fresh canvas of the client area; its clip, raster mode
// and pen are changed). Ignored: nothing is drawn or changed.
LeftClickResult LeftButtonDown(TGraphView& view, const Experiment& experiment, Canvas& client,
                               bool stopped, int x, int y, ClickKeys keys);

// A plain pick at client column x: erases the previous pick cross and any second cross,
// picks IndexAtX(x), draws its cross; 902..904 show the point, 905 is emptied.
// Precondition: the experiment has points.
ReadoutUpdate Pick(TGraphView& view, const Experiment& experiment, Canvas& client, int x);

// The Shift-click correction of the picked point to the capacitance at client row y (on the
// capacitance axis as drawn, a mirrored one included): the cross jumps to y, the old
// segments to the neighbours are drawn over in the plot background, the new ones through
// the new value in the line colour. The points are not changed: `correction` hands the new
// value back (Corrected) for the caller to store. 904 shows the new value; 902 and 903 keep
// theirs. Precondition: view.Picking.PickCrossShown (so PickIndex is a valid index).
ReadoutUpdate EditPointValue(TGraphView& view, const Experiment& experiment, Canvas& client, int y,
                             PointCorrection& correction);
