#pragma once
// The geometry and drawing state of the graph of capacitance against time, and the three
// drawing operations on it: the frame, one live point, the whole curve.

#include <cstdint>

#include "graph/canvas.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

// What the frame and the curve are drawn from.
struct GraphInputs {
  const AxisRange& TimeAxis;
  const AxisRange& CapacitanceAxis;
  const MethodRecord& Method;    // the four axis texts of the labels
  const OptionsRecord& Options;  // mark type, partition, colours
};

struct CanvasPoint {
  int X = -1;
  int Y = -1;
  friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// The pointer crosses of the point picking; cleared by every frame drawing.
struct PickState {
  CanvasPoint PickCross;
  bool PickCrossShown = false;
  CanvasPoint SecondCross;
  bool SecondCrossShown = false;
};

class TGraphView {
 public:
  // The size rule: left 65, top 70, right W - 20 (at least 100), bottom H - 25 (at least 80).
  void SetClientSize(int width, int height);

  // Computes XScale and YScale, then draws the tool strip, plot background and frame, zero
  // lines, mark lines and the four labels on `canvas` (a canvas for the whole client area,
  // no clip), and clears the pick state. The caller empties status fields 902..905.
  void DrawGraphFrame(Canvas& canvas, const GraphInputs& in);

  // Maps one sample and draws the segment reaching it on dc with whatever pen and clip dc
  // has; skips points on or beyond the left/right edge; moves only while PenUp.
  void PlotPoint(Canvas& dc, double time, double capacitance, const AxisRange& timeAxis,
                 const AxisRange& capacitanceAxis);

  // The paint operation: PenUp, DrawGraphFrame on `frame`, then every stored point on dc
  // clipped to PlotRect with the data pen (solid, LineColor), PenUp again. `frame` and `dc`
  // may be the same canvas.
  void PaintGraph(Canvas& frame, Canvas& dc, const GraphInputs& in, const DataCollection& data);

  const CanvasRect& PlotRect() const { return Plot; }
  double XScale() const { return XScaleValue; }  // pixels per second, Real6-rounded
  double YScale() const { return YScaleValue; }  // pixels per picofarad, Real6-rounded

  bool PenUp = true;
  PickState Picking;

 private:
  CanvasRect Plot{65, 70, 100, 80};
  double XScaleValue = 0;
  double YScaleValue = 0;
};
