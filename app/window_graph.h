// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The graph of the main window on its back buffer: the whole graph at once (Repaint), the
// frame alone, one point, a canvas for one operation, and the live canvas of a run (RunDC).
// It keeps the graph's geometry and drawing state (TGraphView) in the window's layout
// (window_layout.h) and the data pen, and draws from the window's experiment, whose
// observer it is: each point stored goes onto the live curve. Every drawing reaches the
// screen by itself. UI thread only; never blocks.

#include <cstddef>
#include <memory>

#include "app/line_pen.h"
#include "experiment/experiment_observer.h"
#include "graph/canvas.h"
#include "graph/graph_view.h"

class QImage;
class TBackBufferWidget;
class TWindowTexts;
struct Experiment;

class TWindowGraph final : public TExperimentObserver {
 public:
  // Draws on the buffer of `client` what `experiment` holds; the readout goes to the status
  // fields of `texts`. All three must outlive this. The layout is that of an empty client
  // area until the first size change.
  TWindowGraph(TBackBufferWidget& client, const Experiment& experiment, TWindowTexts& texts);
  ~TWindowGraph() override;
  TWindowGraph(const TWindowGraph&) = delete;
  TWindowGraph& operator=(const TWindowGraph&) = delete;

  // Redraws the whole graph at once: frame, labels, every stored point and the event marks
  // over them; the readout (status fields 902..905) is emptied.
  void Repaint();
  // The frame alone with the event marks (scales recomputed, crosses cleared, readout
  // emptied).
  void DrawGraphFrame();
  // The event mark Marks[index] of the experiment, just added, drawn on the graph as it
  // stands (a run goes on: the curve and the readout stay).
  void DrawNewMark(std::size_t index);
  // One sample (seconds, picofarads) mapped and drawn on `dc` with the canvas' own pen and
  // clip.
  void PlotPoint(Canvas& dc, double time, double capacitance);
  // A canvas for the whole client area, for one operation (crosses, zoom band, point
  // editing); whatever it draws reaches the screen. Destroy it before the next resize.
  std::unique_ptr<Canvas> ClientCanvas();

  // The live canvas of a run: taken at Run and Continue, kept until Stop. It has the data
  // pen and the plot rectangle of the moment it was taken as clip; a size change keeps
  // both. Taking it again while held returns the same canvas.
  Canvas& TakeRunDC();
  Canvas* RunDC() { return RunCanvas.get(); }
  void ReleaseRunDC();

  // Makes the data pen again from the options' LineColor (window setup, graph setup); a
  // run in progress goes on with the new pen.
  void RemakeDataPen();
  // A size change of the client area: the buffer and the plot rectangle follow, the graph
  // is drawn again.
  void ClientResized(int width, int height);

  // TExperimentObserver: a point stored is drawn on RunDC, if one is held, with the
  // canvas' pen and clip (the segment from the point before, or a move after the pen was
  // lifted). The other changes are drawn by the commands that make them: a correction by
  // the picking, its undo, a mark and replaced points by a repaint or the new run's frame.
  void PointStored(const Experiment& experiment, int index) override;

  // PlotRect, XScale, YScale, PenUp and the pointer crosses.
  TGraphView& View() { return Graph; }
  const TGraphView& View() const { return Graph; }
  const LinePen& DataPen() const { return Pen; }
  const QImage& BackBuffer() const;

 private:
  std::unique_ptr<Canvas> MakeCanvas();
  // Every event mark, after the curve: the frame kept between repaints never holds them.
  void DrawMarks(Canvas& canvas);

  TBackBufferWidget& Client;
  const Experiment& Exp;
  TWindowTexts& Texts;
  TGraphView Graph;
  LinePen Pen;
  std::unique_ptr<Canvas> RunCanvas;
  CanvasRect RunClip;
};
