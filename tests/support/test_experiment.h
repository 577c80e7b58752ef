// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The experiment that the tests of the graph and of the printout draw, examine or print,
// filled in by the test: the default method and options, the axes given by their limits
// alone or parsed from the method's texts, and points and event marks stored through the
// experiment's own functions. Needs kestrom_experiment (the graph and printing libraries
// bring it).

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "experiment/experiment.h"

// A new experiment with the default method and options, as the program starts without a
// settings file: the default method's axes (0 .. 100 s, 0 .. 5 nF), no points, no marks.
inline Experiment DefaultExperiment() {
  Experiment e;
  e.Method = DefaultMethodRecord();
  e.Options = DefaultOptionsRecord();
  return e;
}

// An axis of its limits alone (base units), without a unit or decimals: all that the frame
// and the curve are drawn from.
inline AxisRange AxisOfLimits(double low, double high) {
  AxisRange axis;
  axis.Low = low;
  axis.High = high;
  return axis;
}

// Both axes of their limits (seconds, picofarads); the method's axis texts, which the labels
// show, stay as they are.
inline void SetAxisLimits(Experiment& e, double timeLow, double timeHigh, double capLow,
                          double capHigh) {
  e.TimeAxis = AxisOfLimits(timeLow, timeHigh);
  e.CapacitanceAxis = AxisOfLimits(capLow, capHigh);
}

// The method's four axis texts, and both axes parsed from them as the window parses them.
// True when both parse (an axis whose texts do not parse keeps its range).
inline bool SetAxesFromTexts(Experiment& e, std::string_view timeMin, std::string_view timeMax,
                             std::string_view capMin, std::string_view capMax) {
  e.Method.TimeTexts = MakeAxisTexts(timeMin, timeMax);
  e.Method.CapTexts = MakeAxisTexts(capMin, capMax);
  return static_cast<bool>(e.ParseAxes());
}

// Points as (seconds, picofarads) in place of the experiment's points; its marks stay.
inline void SetPoints(Experiment& e, std::initializer_list<std::pair<double, double>> points) {
  DataCollection data;
  for (const auto& [t, c] : points) data.Add(TDataPoint(t, c));
  e.ReplaceData(std::move(data), e.Marks);
}

// An event mark at `time` seconds, on the first point.
inline EventMark MarkAt(double time, std::string text) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.Text = std::move(text);
  return m;
}

// Event marks as (seconds, text) in place of the experiment's marks, each kept in its place
// in time as the experiment keeps it.
inline void SetMarks(Experiment& e, std::initializer_list<std::pair<double, const char*>> marks) {
  e.Marks.clear();
  for (const auto& [t, text] : marks) e.AddMark(MarkAt(t, text));
}
