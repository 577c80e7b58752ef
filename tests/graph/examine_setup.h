// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A stopped experiment to examine, built in the test: a plot of a stated size, two axes
// parsed from their texts as the user writes them, the points, and the graph view with its
// scales set by one frame drawing.

#include <gtest/gtest.h>

#include <string_view>

#include "experiment/experiment.h"
#include "graph/graph_view.h"
#include "graph/point_picking.h"
#include "graph/recording_canvas.h"
#include "graph_setup.h"
#include "tests/support/test_experiment.h"

inline constexpr Color ExamineLineColor = 0x000000FF;
inline constexpr Color ExamineBackground = 0x00E0FFFF;
inline constexpr Color ExamineMarkColor = 0x00808080;

struct ExamineSetup {
  Experiment Exp = DefaultExperiment();
  TGraphView View;

  ExamineSetup(int plotWidth, int plotHeight, std::string_view timeMin, std::string_view timeMax,
               std::string_view capMin, std::string_view capMax) {
    View.SetLayout(WindowLayoutFor(ClientWidthFor(plotWidth), ClientHeightFor(plotHeight)));
    EXPECT_TRUE(SetAxesFromTexts(Exp, timeMin, timeMax, capMin, capMax))
        << timeMin << " / " << timeMax << ", " << capMin << " / " << capMax;
    Exp.Options.LineColor.Set(ExamineLineColor);
    Exp.Options.BackgroundColor.Set(ExamineBackground);
    Exp.Options.MarkColor.Set(ExamineMarkColor);
    Exp.Options.SlopeAnalysis.Set(SlopeAnalysisOn);
  }

  void Add(double time, double capacitance) { Exp.StorePoint(TDataPoint(time, capacitance)); }

  // A left-button press on a stopped recording as the window handles it: a correction
  // handed back is stored into the point.
  LeftClickResult Press(Canvas& canvas, int x, int y, ClickKeys keys) {
    LeftClickResult result = LeftButtonDown(View, Exp, canvas, true, x, y, keys);
    if (result.Correction) Exp.ChangePoint(result.Correction->Index, result.Correction->Corrected);
    return result;
  }
  const CanvasRect& Plot() const { return View.PlotRect(); }

  // The scales of a frame drawing, without pixels.
  void DrawFrame() {
    TRecordingCanvas canvas;
    View.DrawGraphFrame(canvas, Exp);
  }

  // Where point i is drawn.
  int XOf(int i) const { return View.TimeToX(Exp.Data.At(i).Time.Get(), Exp.TimeAxis); }
  int YOf(int i) const {
    return View.CapacitanceToY(Exp.Data.At(i).Capacitance.Get(), Exp.CapacitanceAxis);
  }
};
