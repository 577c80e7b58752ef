// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The main window examining a recording with the mouse: points loaded from an experiment
// file that the test builds from the points it states, or recorded on the simulated modules
// (a membrane thinning from 1 nF towards 4 nF, without noise), and the mouse and keys given
// to the graph widget (the back buffer) as the toolkit delivers a user's input, in client
// pixels.

#include <QImage>
#include <QPoint>
#include <QTest>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "run_sim_window.h"

// The plot the window is given: 800 x 500 pixels from (65, 70) to (865, 570), so that an
// axis of 0 to 80 s has 10 pixels a second and one of 0 to 5 nF 10 pF a pixel.
inline constexpr CanvasRect Plot800x500{65, 70, 865, 570};

class ExamineWindowTest : public SimWindowTest {
 protected:
  // A smooth rising membrane: 1000 pF at the start of a run towards 4000 pF.
  static SimScenario Rising();

  // The window on Rising(), shown and active, with the plot Plot800x500, its prompts
  // answered by `prompts` (the scripted Prompts when null). Virtual time is moved on past
  // the moment in which a first press would count as the click that activated the window
  // (that one repaints first).
  void Open(TPrompts* prompts = nullptr);
  // Loads the points with the axis texts as an experiment file through File > Open.
  void Load(const std::vector<TDataPoint>& points, const char* timeMin, const char* timeMax,
            const char* capMin, const char* capMax);
  // Starts a run with the R key and records `ticks` points; the run goes on.
  void Record(int ticks);

  // The left button at p with the keys held (a press and a release).
  void Click(QPoint p, Qt::KeyboardModifiers keys = {});
  // A left double click at p as the toolkit reports it: press, release, double click,
  // release.
  void DoubleClick(QPoint p);
  // The right button pressed at `from`, moved through `moves` and released at the last
  // place (at `from` when there are no moves).
  void Band(QPoint from, const std::vector<QPoint>& moves);
  void RightPress(QPoint p);
  void MoveTo(QPoint p);
  void RightRelease(QPoint p);
  // A key on the main window, with modifiers.
  void KeyWith(Qt::Key key, Qt::KeyboardModifiers keys);

  // Where stored point i lies on the graph as last drawn.
  QPoint PointAt(int i) const;
  // The client pixel row of a capacitance and the column of a time (pF, s).
  int RowOf(double capacitance) const;
  int ColumnOf(double time) const;
  const CanvasRect& Plot() const;
  const PickState& Picking() const;
  QImage Picture() const;  // a copy of the back buffer
  std::string Field(int id) const;
};

// The pixels where two pictures differ, as (x, y) pairs.
std::vector<QPoint> DifferingPixels(const QImage& a, const QImage& b);
// Every pixel of `a` inside `rect` inverted (each colour component c becomes 255 - c).
QImage InvertedIn(const QImage& a, const CanvasRect& rect);
