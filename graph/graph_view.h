// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The geometry and drawing state of the graph of capacitance against time, and the three
// drawing operations on it: the frame, one live point, the whole curve.
//
// Owned by the main window; single-threaded; nothing here blocks. The canvases and the
// experiment drawn from are borrowed for the duration of a call: the axes, the method's
// axis texts (the labels), the options (mark type, partition, colours) and the points.

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/canvas.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

struct Experiment;

// The point picking and the slope analysis on the graph as last drawn: the two pointer
// crosses (client pixels, within the 16-bit range) and the points they mark. Every frame
// drawing puts it back to this initial state, since the frame paints over the crosses; an
// index is meaningful only while its flag is set. The operations are in point_picking.h.
struct PickState {
  CanvasPoint PickCross;
  bool PickCrossShown = false;
  CanvasPoint SecondCross;
  bool SecondCrossShown = false;
  std::int16_t PickIndex = 0;    // the picked point
  std::int16_t SecondIndex = 0;  // the second point of the slope analysis
};

// Where the graph lies on its canvas, in canvas pixels: the owner's layout (the main
// window's, app/window_layout.h), given again on every size change.
struct GraphLayout {
  CanvasRect ToolStrip;  // outlined and filled with the button face by every frame drawing
  CanvasRect Plot;       // PlotRect: the plot with its outline, what every mapping uses
};

class TGraphView {
 public:
  // Rows of a y coordinate handed to the canvas; keeps far-off points drawable.
  static constexpr int MaxPlotY = 32000;

  // Where the strip and the plot lie from now on; set before the first drawing (both are
  // empty until then). The scales follow at the next frame drawing.
  void SetLayout(const GraphLayout& layout);

  // Computes XScale and YScale, then draws the tool strip, plot background and frame, zero
  // lines, mark lines and the four labels on `canvas` (a canvas for the whole client area),
  // and resets Picking. The caller empties what shows the readout of Picking.
  // The canvas is first put into the state of a fresh device context (no clip, copy mode,
  // opaque background, black text); its pen, brush and colours are left changed.
  // An axis partition below 1 (only from a damaged settings file) draws no mark lines.
  // On a canvas that can copy its pixels, the tool strip and the plot rectangle with its
  // zero and mark lines are kept once the same frame has been drawn twice running, and put
  // back by the next frame drawings instead of being drawn again, for as long as everything
  // they are drawn from (the two rectangles, axis lows and scales, mark type and partition, the
  // three colours) is the same and the device has the same size; the labels are always
  // drawn.
  void DrawGraphFrame(Canvas& canvas, const Experiment& experiment);

  // Maps one sample and draws the segment reaching it on dc with whatever pen and clip dc
  // has; skips points on or beyond the left/right edge; moves only while PenUp.
  // time in seconds, capacitance in picofarads; uses the current PlotRect, the scales of the
  // last DrawGraphFrame and the Low of the experiment's two axes.
  void PlotPoint(Canvas& dc, double time, double capacitance, const Experiment& experiment);

  // The paint operation: PenUp, DrawGraphFrame on `frame`, then every point of the
  // experiment on dc clipped to PlotRect with the data pen (solid, LineColor), PenUp again.
  // `frame` and `dc` may be the same canvas. dc is left clipped to PlotRect with the data
  // pen selected. The points are mapped in one pass (the same arithmetic as PlotPoint) and
  // handed to dc in one PolyLineTo: the same pixels as PlotPoint for each.
  void PaintGraph(Canvas& frame, Canvas& dc, const Experiment& experiment);

  // The pixel column of a time (seconds) and the pixel row of a capacitance (picofarads),
  // as PlotPoint maps them before its edge test and clamp; saturated to 32 bits.
  int TimeToX(double time, const AxisRange& timeAxis) const;
  int CapacitanceToY(double capacitance, const AxisRange& capacitanceAxis) const;

  const CanvasRect& PlotRect() const { return Plot; }
  const CanvasRect& ToolStrip() const { return Strip; }
  double XScale() const { return XScaleValue; }  // pixels per second, Real6-rounded
  double YScale() const { return YScaleValue; }  // pixels per picofarad, Real6-rounded

  bool PenUp = true;
  PickState Picking;

 private:
  // Everything the tool strip and the plot rectangle with its lines are drawn from.
  struct FrameKey {
    CanvasRect Strip;
    CanvasRect Plot;
    double TimeLow = 0;
    double XScale = 0;
    double CapacitanceLow = 0;
    double YScale = 0;
    int MarkType = 0;
    int Partition = 0;
    Color MarkColor = 0;
    Color Background = 0;
    Color ButtonFace = 0;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
  };
  // The tool strip, the plot rectangle, the zero lines and the mark lines.
  void DrawStripAndPlot(Canvas& canvas, const Experiment& experiment) const;
  void DrawMarkLines(Canvas& canvas, const OptionsRecord& options, int x0, int y0) const;
  void DrawLabels(Canvas& canvas, const MethodRecord& method) const;

  CanvasRect Strip;
  CanvasRect Plot;
  double XScaleValue = 0;
  double YScaleValue = 0;
  std::vector<CanvasPoint> CurveBuffer;  // reused by PaintGraph
  // The strip and the plot as kept, what they were drawn from, and what the latest frame
  // drawn was drawn from.
  FrameKey DrawnFrameKey;
  FrameKey KeptFrameKey;
  std::shared_ptr<const CanvasPixels> KeptStrip;
  std::shared_ptr<const CanvasPixels> KeptPlot;
};
