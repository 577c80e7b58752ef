#pragma once
// The pen of the data curve: solid, 1 pixel, in the options' LineColor. Made at window
// setup and made again when the graph setup changes the colours.

#include "graph/canvas.h"
#include "records/options_record.h"

struct TDataPen {
  PenStyle Style = PenStyle::Solid;
  Color Colour = 0;

  static TDataPen FromOptions(const OptionsRecord& options) {
    return TDataPen{PenStyle::Solid, options.LineColor.Get()};
  }
  void SelectInto(Canvas& canvas) const { canvas.SetPen(Style, Colour); }
  friend bool operator==(const TDataPen&, const TDataPen&) = default;
};
