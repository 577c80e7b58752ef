// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/canvas.h"

// Holds the canvas parts that need no device: the pen style lookup, a polyline drawn through the
// derived class's own LineTo, and pixel copying that reports itself unsupported.
PenStyle PenStyleFromMarkType(int markType) {
  switch (markType) {
    case 1:
      return PenStyle::Dash;
    case 2:
      return PenStyle::Dot;
    case 3:
      return PenStyle::DashDot;
    case 4:
      return PenStyle::DashDotDot;
    case 5:
      return PenStyle::Null;
    default:
      return PenStyle::Solid;
  }
}

// An empty span draws nothing and leaves the current position alone.
void Canvas::PolyLineTo(std::span<const CanvasPoint> points) {
  for (const CanvasPoint& p : points) LineTo(p.X, p.Y);
}

std::shared_ptr<const CanvasPixels> Canvas::CopyPixels(const CanvasRect&) const { return nullptr; }

bool Canvas::PastePixels(const CanvasPixels&) { return false; }
