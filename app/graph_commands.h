// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The graph's commands and mouse: the time and capacitance axis dialogs (301, 302, keys
// X and Y), the graph setup dialog (603), point picking with its Shift-click correction
// and the undo of corrections (207, Ctrl+Z), the slope analysis, the zoom band of the right
// button and the double click of the axis strips and the graph.

#include "app/back_buffer_widget.h"
#include "graph/zoom.h"

class TCorrectionUndo;
class TRunControl;
class TWindowGraph;
class TWindowPrompts;
class TWindowTexts;
struct ConfigRecord;
struct Experiment;

class TGraphCommands {
 public:
  // The commands change the experiment's axes, points and graph options and draw on
  // `graph`; an axis dialog of a strip stores the method into its slot of `config`; the
  // readout goes to the status fields of `texts`; corrections go to `corrections`; picking
  // and zooming wait for run control to be stopped. Everything given must outlive this.
  TGraphCommands(Experiment& experiment, ConfigRecord& config, TWindowGraph& graph,
                 TWindowTexts& texts, TWindowPrompts& prompts, const TRunControl& run,
                 TCorrectionUndo& corrections)
      : Exp(experiment),
        Config(config),
        Graph(graph),
        Texts(texts),
        Prompts(prompts),
        Run(run),
        Corrections(corrections) {}

  void XAxis();           // 301, in every run state
  void YAxis();           // 302, in every run state
  void GraphSetup();      // 603
  void UndoCorrection();  // 207: the latest correction taken back, while stopped

  // Mouse messages of the client area, in client pixels.
  void LeftButtonDown(const MouseInput& input);
  // A left double click is two steps, which the window takes one after the other, so that
  // each change of the method is noted on its own: the dialog of the axis strip under it,
  // then, in the graph region, GraphUndo. What it hits is taken once, before the dialog.
  DoubleClickActions DoubleClickActionsAt(const MouseInput& input) const;
  void AxisStripDialog(const DoubleClickActions& actions);
  void GraphUndo();
  void RightButtonDown(const MouseInput& input);
  void MouseMove(const MouseInput& input);
  void RightButtonUp(const MouseInput& input);

  // The zoom band and the texts from before the first zoom.
  const TZoom& Zoom() const { return Zooming; }

 private:
  // The axis texts of a zoom or of its undo into the method, and its axes parsed again.
  void TakeAxisTexts(const AxisTextBlock& texts);
  // After an axis dialog opened from its strip: the method goes into its stored slot too.
  void StoreMethod();

  Experiment& Exp;
  ConfigRecord& Config;
  TWindowGraph& Graph;
  TWindowTexts& Texts;
  TWindowPrompts& Prompts;
  const TRunControl& Run;
  TCorrectionUndo& Corrections;
  TZoom Zooming;
};
