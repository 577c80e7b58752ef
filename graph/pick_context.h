#pragma once
// What examining a stopped recording works on and hands back: the context borrowed for one
// click (the graph as last drawn, the points, the axes, the options), the new texts of the
// readout fields and a correction made to a point. Shared by the picking, the slope
// analysis and the undo of corrections, so that none of them includes another for these.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "graph/graph_view.h"
#include "records/data_collection.h"
#include "records/options_record.h"
#include "records/real6.h"
#include "units/axis_range.h"

// What picking, correction and slope analysis work on: the graph as last drawn (plot,
// scales, PenUp, Picking) and the window's points and axes. Borrowed for one call. The
// points are only read: a correction is handed back for the caller to store.
struct PickContext {
  TGraphView& View;
  const DataCollection& Data;
  const AxisRange& TimeAxis;
  const AxisRange& CapacitanceAxis;
  const OptionsRecord& Options;  // SlopeAnalysis, LineColor, BackgroundColor
};

// New texts for the status fields 902 to 905; a field without a value keeps its text.
struct ReadoutUpdate {
  static constexpr int TimeField = 902;
  static constexpr int CapacitanceField = 903;
  static constexpr int IndexField = 904;
  static constexpr int SlopeField = 905;

  std::optional<std::string> Time;         // 902
  std::optional<std::string> Capacitance;  // 903
  std::optional<std::string> Index;        // 904
  std::optional<std::string> Slope;        // 905

  // Calls set(fieldId, text) for each field that has a new text, 902 first.
  template <class Setter>
  void ForEach(Setter&& set) const {
    if (Time) set(TimeField, std::string_view(*Time));
    if (Capacitance) set(CapacitanceField, std::string_view(*Capacitance));
    if (Index) set(IndexField, std::string_view(*Index));
    if (Slope) set(SlopeField, std::string_view(*Slope));
  }
};

// A correction made by a Shift-click: for the caller to store, and for the undo history.
struct PointCorrection {
  std::int16_t Index = 0;
  Real6 Previous;   // the capacitance before the correction
  Real6 Corrected;  // the capacitance at the pointer, which the point is to get
};
