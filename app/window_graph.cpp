// TMainWindow: the graph on the back buffer (repaint, frame, live canvas, size changes).

#include <QImage>

#include "app/back_buffer_widget.h"
#include "app/main_window.h"
#include "graph/image_canvas.h"
#include "resources/command_ids.h"

namespace {

// The colour the platform erases the client area with, as the canvas names it.
Color WindowColour() {
  QImage probe(1, 1, QImage::Format_RGB32);
  const TImageCanvas canvas(probe, [](const CanvasRect&) {});
  return canvas.SystemColor(SystemColorId::Window);
}

}  // namespace

std::unique_ptr<Canvas> TMainWindow::MakeCanvas() {
  TBackBufferWidget* client = ClientWidget;
  // A window never shown has had no size change yet: give the buffer the widget's size.
  if (client->Buffer().isNull()) client->ResizeBuffer(WindowColour());
  return std::make_unique<TImageCanvas>(client->Buffer(),
                                        [client](const CanvasRect& r) { client->Touched(r); });
}

GraphInputs TMainWindow::Inputs() const {
  return GraphInputs{State.TimeAxis, State.CapacitanceAxis, State.Method, State.Options};
}

void TMainWindow::ClearReadout() {
  for (int id = StatusTime; id <= StatusReadout; ++id) SetStatusText(id, "");
}

void TMainWindow::Repaint() {
  const std::unique_ptr<Canvas> canvas = MakeCanvas();
  State.Graph.PaintGraph(*canvas, *canvas, Inputs(), State.Data);
  ClearReadout();
}

void TMainWindow::DrawGraphFrame() {
  const std::unique_ptr<Canvas> canvas = MakeCanvas();
  State.Graph.DrawGraphFrame(*canvas, Inputs());
  ClearReadout();
}

void TMainWindow::PlotPoint(Canvas& dc, double time, double capacitance) {
  State.Graph.PlotPoint(dc, time, capacitance, State.TimeAxis, State.CapacitanceAxis);
}

std::unique_ptr<Canvas> TMainWindow::ClientCanvas() { return MakeCanvas(); }

Canvas& TMainWindow::TakeRunDC() {
  if (!RunCanvas) {
    RunCanvas = MakeCanvas();
    RunClip = State.Graph.PlotRect();
    State.DataPen.SelectInto(*RunCanvas);
    RunCanvas->SetClipRect(RunClip);
  }
  return *RunCanvas;
}

void TMainWindow::ReleaseRunDC() { RunCanvas.reset(); }

void TMainWindow::RemakeDataPen() {
  State.DataPen = TDataPen::FromOptions(State.Options);
  // A run in progress goes on with the new colour.
  if (RunCanvas) State.DataPen.SelectInto(*RunCanvas);
}

const QImage& TMainWindow::BackBuffer() const { return ClientWidget->Buffer(); }

void TMainWindow::ClientResized(int width, int height) {
  // The live canvas must not draw on the buffer while it is replaced; it comes back with
  // its pen and its clip of the moment the run took it.
  const bool live = RunCanvas != nullptr;
  RunCanvas.reset();
  ClientWidget->ResizeBuffer(WindowColour());
  State.Graph.SetClientSize(width, height);
  if (live) {
    RunCanvas = MakeCanvas();
    State.DataPen.SelectInto(*RunCanvas);
    RunCanvas->SetClipRect(RunClip);
  }
  // The window redraws on every size change: the frame with the new scales and the curve.
  Repaint();
}
