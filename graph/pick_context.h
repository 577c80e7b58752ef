#pragma once
// What examining a stopped recording hands back: the new texts of the readout fields and a
// correction made to a point. (What it works on is the graph as last drawn, TGraphView, and
// the experiment, read only.) Shared by the picking, the slope analysis and the undo of
// corrections, so that none of them includes another for these.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/real6.h"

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
