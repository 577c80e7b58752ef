// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/graph_commands.h"

#include <QGuiApplication>

#include "acquisition/run_control.h"
#include "app/correction_undo.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"
#include "experiment/experiment.h"
#include "graph/event_mark_drawing.h"
#include "graph/graph_setup_block.h"
#include "graph/point_picking.h"
#include "graph/ui/capacitance_axis_dialog.h"
#include "graph/ui/graph_setup_dialog.h"
#include "graph/ui/time_axis_dialog.h"
#include "records/config_record.h"
#include "resources/command_ids.h"

void TGraphCommands::TakeAxisTexts(const AxisTextBlock& texts) {
  SetAxisTexts(Exp.Method, texts);
  // Limits too close for the axis' decimals give equal texts; such an axis keeps its range.
  Exp.ParseAxes();
}

void TGraphCommands::StoreMethod() {
  if (Config.MethodIndex < std::size(Config.StoredMethods)) {
    Config.StoredMethods[Config.MethodIndex] = Exp.Method;
  }
}

// The time axis dialog; a run goes on with the new scales from the repaint on.
void TGraphCommands::XAxis() {
  EditTimeAxis(Prompts.Seam(), Prompts.Owner(), Exp.Method.TimeTexts, Exp.TimeAxis);
  Graph.Repaint();
}

// The capacitance axis dialog.
void TGraphCommands::YAxis() {
  EditCapacitanceAxis(Prompts.Seam(), Prompts.Owner(), Exp.Method.CapTexts, Exp.CapacitanceAxis);
  Graph.Repaint();
}

// The graph setup dialog: colours, mark lines, partition. The data pen is made again and
// the graph repainted also after Cancel.
void TGraphCommands::GraphSetup() {
  StoreGraphSetup(EditGraphSetup(GraphSetupOf(Exp.Options), Prompts.Seam(), Prompts.Owner()),
                  Exp.Options);
  Graph.RemakeDataPen();
  Graph.Repaint();
}

void TGraphCommands::UndoCorrection() {
  if (!Run.IsStopped()) return;
  if (Corrections.Undo(Exp)) Graph.Repaint();
}

// Picks the nearest point; Shift corrects it, Ctrl starts the slope analysis.
void TGraphCommands::LeftButtonDown(const MouseInput& input) {
  // The keys as they are now, not as the press recorded them.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  const ClickKeys held{(keys & Qt::ControlModifier) != 0, (keys & Qt::ShiftModifier) != 0};
  TGraphView& view = Graph.View();
  if (LeftClickKind(view, Exp, Run.IsStopped(), input.X, input.Y, held) == ClickKind::Ignored)
    return;
  const LeftClickResult result = [&] {
    const std::unique_ptr<Canvas> canvas = Graph.ClientCanvas();
    return ::LeftButtonDown(view, Exp, *canvas, Run.IsStopped(), input.X, input.Y, held);
  }();
  Texts.ShowReadout(result.Readout);
  // A plain pick near an event mark's line tells the mark beside the point.
  if (result.Kind == ClickKind::Pick) {
    if (const EventMark* mark = EventMarkNear(view, Exp, input.X)) {
      Texts.SetStatusText(StatusReadout, EventMarkReadout(*mark, Exp.TimeAxis));
    }
  }
  if (result.Correction) {
    // The picking drew the point where it goes; the experiment keeps the value.
    Corrections.Record(*result.Correction);
    Exp.ChangePoint(result.Correction->Index, result.Correction->Corrected);
  }
}

DoubleClickActions TGraphCommands::DoubleClickActionsAt(const MouseInput& input) const {
  return DoubleClickAt(Graph.View().PlotRect(), input.X, input.Y);
}

// The dialog of the strip double-clicked, if any; the method goes into its stored slot
// after OK and Cancel alike.
void TGraphCommands::AxisStripDialog(const DoubleClickActions& actions) {
  if (actions.CapacitanceAxisDialog) {
    EditCapacitanceAxis(Prompts.Seam(), Prompts.Owner(), Exp.Method.CapTexts, Exp.CapacitanceAxis);
    StoreMethod();
  }
  if (actions.TimeAxisDialog) {
    EditTimeAxis(Prompts.Seam(), Prompts.Owner(), Exp.Method.TimeTexts, Exp.TimeAxis);
    StoreMethod();
  }
}

// A double click in the graph region (the strips included) undoes the zoom and repaints,
// after a dialog too.
void TGraphCommands::GraphUndo() {
  if (const std::optional<AxisTextBlock> texts = Zooming.Undo()) TakeAxisTexts(*texts);
  Graph.Repaint();
}

// Starts the zoom band.
void TGraphCommands::RightButtonDown(const MouseInput& input) {
  if (!Run.IsStopped()) return;
  const std::unique_ptr<Canvas> canvas = Graph.ClientCanvas();
  Zooming.RightButtonDown(*canvas, Graph.View().PlotRect(), true, input.X, input.Y);
}

// Follows the zoom band.
void TGraphCommands::MouseMove(const MouseInput& input) {
  // Most moves have no band to follow: no canvas for them.
  if (!Zooming.ZoomDragging() || !input.RightButton || !Run.IsStopped()) return;
  const std::unique_ptr<Canvas> canvas = Graph.ClientCanvas();
  Zooming.MouseMove(*canvas, Graph.View().PlotRect(), true, true, input.X, input.Y);
}

// Zooms into the band; a zoom text too long for its field refuses the zoom with a beep.
void TGraphCommands::RightButtonUp(const MouseInput&) {
  if (!Zooming.ZoomDragging() || !Run.IsStopped()) return;
  ZoomRelease release;
  {
    const std::unique_ptr<Canvas> canvas = Graph.ClientCanvas();
    release = Zooming.RightButtonUp(*canvas, Graph.View().PlotRect(), true, Exp);
  }
  if (release.Result == ZoomResult::Zoomed) {
    TakeAxisTexts(release.Texts);
    Graph.Repaint();
  }
  if (release.Result == ZoomResult::Refused) Prompts.Beep();
}
