// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A one-pixel pen as a value: its style and colour. The data curve's pen (DataPen) is
// solid, in the options' LineColor; it is made at window setup and made again when the
// graph setup changes the colours.

#include "graph/canvas.h"
#include "records/options_record.h"

struct LinePen {
  PenStyle Style = PenStyle::Solid;
  Color Colour = 0;

  static LinePen FromOptions(const OptionsRecord& options) {
    return LinePen{PenStyle::Solid, options.LineColor.Get()};
  }
  void SelectInto(Canvas& canvas) const { canvas.SetPen(Style, Colour); }
  friend bool operator==(const LinePen&, const LinePen&) = default;
};
