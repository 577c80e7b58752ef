// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/window_graph.h"

#include <QImage>

#include "app/back_buffer_widget.h"
#include "app/window_layout.h"
#include "app/window_texts.h"
#include "experiment/experiment.h"
#include "graph/event_mark_drawing.h"
#include "graph/image_canvas.h"

namespace {

// The colour the platform erases the client area with, as the canvas names it.
Color WindowColour() {
  QImage probe(1, 1, QImage::Format_RGB32);
  const TImageCanvas canvas(probe, [](const CanvasRect&) {});
  return canvas.SystemColor(SystemColorId::Window);
}

}  // namespace

TWindowGraph::TWindowGraph(TBackBufferWidget& client, const Experiment& experiment,
                           TWindowTexts& texts)
    : Client(client), Exp(experiment), Texts(texts) {
  Graph.SetLayout(WindowLayout::GraphLayoutFor(0, 0));
}

// The live canvas draws on the client's buffer: it goes first.
TWindowGraph::~TWindowGraph() { RunCanvas.reset(); }

std::unique_ptr<Canvas> TWindowGraph::MakeCanvas() {
  TBackBufferWidget* client = &Client;
  // A window never shown has had no size change yet: give the buffer the widget's size.
  if (client->Buffer().isNull()) client->ResizeBuffer(WindowColour());
  return std::make_unique<TImageCanvas>(client->Buffer(),
                                        [client](const CanvasRect& r) { client->Touched(r); });
}

void TWindowGraph::Repaint() {
  const std::unique_ptr<Canvas> canvas = MakeCanvas();
  Graph.PaintGraph(*canvas, *canvas, Exp);
  DrawMarks(*canvas);
  Texts.ClearReadout();
}

void TWindowGraph::DrawGraphFrame() {
  const std::unique_ptr<Canvas> canvas = MakeCanvas();
  Graph.DrawGraphFrame(*canvas, Exp);
  DrawMarks(*canvas);
  Texts.ClearReadout();
}

void TWindowGraph::DrawMarks(Canvas& canvas) { DrawEventMarks(canvas, Graph, Exp); }

void TWindowGraph::DrawNewMark(std::size_t index) {
  const std::unique_ptr<Canvas> canvas = MakeCanvas();
  DrawNewEventMark(*canvas, Graph, Exp, index);
}

void TWindowGraph::PlotPoint(Canvas& dc, double time, double capacitance) {
  Graph.PlotPoint(dc, time, capacitance, Exp);
}

void TWindowGraph::PointStored(const Experiment& experiment, int index) {
  if (!RunCanvas) return;
  const TDataPoint& point = experiment.Data.At(index);
  Graph.PlotPoint(*RunCanvas, point.Time.Get(), point.Capacitance.Get(), experiment);
}

std::unique_ptr<Canvas> TWindowGraph::ClientCanvas() { return MakeCanvas(); }

Canvas& TWindowGraph::TakeRunDC() {
  if (!RunCanvas) {
    RunCanvas = MakeCanvas();
    RunClip = Graph.PlotRect();
    Pen.SelectInto(*RunCanvas);
    RunCanvas->SetClipRect(RunClip);
  }
  return *RunCanvas;
}

void TWindowGraph::ReleaseRunDC() { RunCanvas.reset(); }

void TWindowGraph::RemakeDataPen() {
  Pen = LinePen::FromOptions(Exp.Options);
  if (RunCanvas) Pen.SelectInto(*RunCanvas);
}

const QImage& TWindowGraph::BackBuffer() const { return Client.Buffer(); }

void TWindowGraph::ClientResized(int width, int height) {
  // The live canvas must not draw on the buffer while it is replaced; it comes back with
  // its pen and its clip of the moment the run took it.
  const bool live = RunCanvas != nullptr;
  RunCanvas.reset();
  Client.ResizeBuffer(WindowColour());
  Graph.SetLayout(WindowLayout::GraphLayoutFor(width, height));
  if (live) {
    RunCanvas = MakeCanvas();
    Pen.SelectInto(*RunCanvas);
    RunCanvas->SetClipRect(RunClip);
  }
  // The window redraws on every size change: the frame with the new scales and the curve.
  Repaint();
}
