#pragma once
// Reading values off the graph with the left button while no run is in progress: the
// nearest stored point to the pointer's time, its cross and readout, and the correction of
// its capacitance by a Shift-click. The Ctrl-click of the slope analysis is dispatched here
// and done in slope_analysis.h.
//
// The state (crosses, flags, indexes) is TGraphView::Picking, which every frame drawing
// resets; the texts go to the window's status fields through ReadoutUpdate. All of it is
// single-threaded and never blocks; canvases are borrowed for one call.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "records/data_collection.h"
#include "records/options_record.h"
#include "records/real6.h"
#include "units/axis_range.h"

// What picking, correction and slope analysis work on: the graph as last drawn (plot,
// scales, PenUp, Picking) and the window's points and axes. Borrowed for one call.
struct PickContext {
  TGraphView& View;
  DataCollection& Data;
  const AxisRange& TimeAxis;
  const AxisRange& CapacitanceAxis;
  const OptionsRecord& Options;  // SlopeAnalysis, LineColor, BackgroundColor
};

// New texts for the status fields 902 to 905; a field without a value keeps its text.
struct ReadoutUpdate {
  static constexpr int TimeField = 902;
  static constexpr int CapacitanceField = 903;
  static constexpr int IndexField = 904;
  static constexpr int SlopeField = 905;

  std::optional<std::string> Time;         // 902
  std::optional<std::string> Capacitance;  // 903
  std::optional<std::string> Index;        // 904
  std::optional<std::string> Slope;        // 905

  // Calls set(fieldId, text) for each field that has a new text, 902 first.
  template <class Setter>
  void ForEach(Setter&& set) const {
    if (Time) set(TimeField, std::string_view(*Time));
    if (Capacitance) set(CapacitanceField, std::string_view(*Capacitance));
    if (Index) set(IndexField, std::string_view(*Index));
    if (Slope) set(SlopeField, std::string_view(*Slope));
  }
};

// The index of the stored point nearest in time to the time at client column x: exactly 14
// halvings over the index, then one strict test of each neighbour (on a tie the index where
// the halving ended stays). Reads at most 16 points, whatever the count. Precondition: data
// is not empty. plot and timeAxis: as the graph was last drawn.
std::int16_t IndexAtX(const DataCollection& data, const CanvasRect& plot, const AxisRange& timeAxis,
                      int x);

// The cross centred at (x, y): a horizontal line from x - 10 to x + 10 and a vertical one
// from y + 10 to y - 10, end points left out, with dc's pen and raster mode. In the invert
// mode, clipped to the plot, drawing it twice restores every pixel.
void DrawCross(Canvas& dc, int x, int y);

// Puts a client canvas in the state all crosses are drawn in: clipped to the plot,
// inverting, a plain one-pixel pen.
void PrepareCrossCanvas(Canvas& client, const CanvasRect& plot);

// A value in base units as the readout shows it: in the axis' display unit with its
// decimals, one space and the unit name ("12.5 s", "2.346 nF").
std::string ReadoutText(double value, const AxisRange& axis);

// The client pixel where a stored point lies (the mapping of the frame drawing), saturated
// to the 16-bit range of the cross fields.
CanvasPoint CrossPosition(const PickContext& ctx, const TDataPoint& point);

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
ClickKind LeftClickKind(const PickContext& ctx, bool stopped, int x, int y, ClickKeys keys);

// A correction made by EditPointValue, for the undo history.
struct PointCorrection {
  std::int16_t Index = 0;
  Real6 Previous;  // the capacitance before the correction
};

struct LeftClickResult {
  ClickKind Kind = ClickKind::Ignored;
  ReadoutUpdate Readout;
  std::optional<PointCorrection> Correction;  // set when Kind is Correct
};

// The whole response to a left-button press: the dispatch, then the pick, the correction or
// the slope analysis on `client` (a fresh canvas of the client area; its clip, raster mode
// and pen are changed). Ignored: nothing is drawn or changed.
LeftClickResult LeftButtonDown(const PickContext& ctx, Canvas& client, bool stopped, int x, int y,
                               ClickKeys keys);

// A plain pick at client column x: erases the previous pick cross and any second cross,
// picks IndexAtX(x), draws its cross; 902..904 show the point, 905 is emptied.
// Precondition: ctx.Data is not empty.
ReadoutUpdate Pick(const PickContext& ctx, Canvas& client, int x);

// The Shift-click correction of the picked point to the capacitance at client row y (on the
// capacitance axis as drawn, a mirrored one included): the cross jumps to y, the old
// segments to the neighbours are drawn over in the plot background, the value is stored,
// the new segments are drawn in the line colour. 904 shows the new value; 902 and 903 keep
// theirs. Precondition: Picking.PickCrossShown (so PickIndex is a valid index).
ReadoutUpdate EditPointValue(const PickContext& ctx, Canvas& client, int y,
                             PointCorrection& correction);
