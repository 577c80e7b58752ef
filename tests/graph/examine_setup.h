#pragma once
// A stopped experiment to examine, built in the test: a plot of a stated size, two axes
// parsed from their texts as the user writes them, the points, and the graph view with its
// scales set by one frame drawing.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "graph/graph_view.h"
#include "graph/point_picking.h"
#include "graph/recording_canvas.h"
#include "graph_setup.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

inline constexpr Color ExamineLineColor = 0x000000FF;
inline constexpr Color ExamineBackground = 0x00E0FFFF;
inline constexpr Color ExamineMarkColor = 0x00808080;

struct ExamineSetup {
  AxisRange Time;
  AxisRange Capacitance;
  MethodRecord Method = DefaultMethodRecord();
  OptionsRecord Options = DefaultOptionsRecord();
  DataCollection Data;
  TGraphView View;

  ExamineSetup(int plotWidth, int plotHeight, std::string_view timeMin, std::string_view timeMax,
               std::string_view capMin, std::string_view capMax) {
    View.SetLayout(WindowLayoutFor(ClientWidthFor(plotWidth), ClientHeightFor(plotHeight)));
    Method.TimeTexts = MakeAxisTexts(timeMin, timeMax);
    Method.CapTexts = MakeAxisTexts(capMin, capMax);
    EXPECT_TRUE(ParseTimeText(Time, Method.TimeTexts)) << timeMin << " / " << timeMax;
    EXPECT_TRUE(ParseCapacitanceText(Capacitance, Method.CapTexts)) << capMin << " / " << capMax;
    Options.LineColor.Set(ExamineLineColor);
    Options.BackgroundColor.Set(ExamineBackground);
    Options.MarkColor.Set(ExamineMarkColor);
    Options.SlopeAnalysis.Set(SlopeAnalysisOn);
  }

  void Add(double time, double capacitance) { Data.Add(TDataPoint(time, capacitance)); }

  GraphInputs Inputs() const { return {Time, Capacitance, Method, Options}; }
  PickContext Context() { return {View, Data, Time, Capacitance, Options}; }
  // A left-button press on a stopped recording as the window handles it: a correction
  // handed back is stored into the point.
  LeftClickResult Press(Canvas& canvas, int x, int y, ClickKeys keys) {
    LeftClickResult result = LeftButtonDown(Context(), canvas, true, x, y, keys);
    if (result.Correction)
      Data.SetCapacitance(result.Correction->Index, result.Correction->Corrected);
    return result;
  }
  const CanvasRect& Plot() const { return View.PlotRect(); }

  // The scales of a frame drawing, without pixels.
  void DrawFrame() {
    TRecordingCanvas canvas;
    View.DrawGraphFrame(canvas, Inputs());
  }

  // Where point i is drawn.
  int XOf(int i) const { return View.TimeToX(Data.At(i).Time.Get(), Time); }
  int YOf(int i) const { return View.CapacitanceToY(Data.At(i).Capacitance.Get(), Capacitance); }
};
