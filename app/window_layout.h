// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Where the main window puts what it shows in its client area besides the controls of the
// top rows (the buttons, frames and status fields of resources/control_layout.h): the tool
// strip right of the buttons, the entry of an event mark in it, and the rectangle of the
// plot for a client size. The graph draws the strip and the plot where it is told; the
// labels it draws around the plot fit into the margins below. Logical client pixels.

#include <algorithm>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "resources/control_layout.h"

namespace WindowLayout {

// The tool strip right of the nine buttons, painted with the graph's frame. It has fixed
// coordinates and does not follow the window width.
inline constexpr CanvasRect ToolStrip{540, 22, 1300, 47};

// The entry of an event mark at its full size, inside the tool strip.
inline constexpr ControlRect EventMarkEntry{545, 23, 380, 23};
// The narrowest entry: its label and a field that shows some ten characters.
inline constexpr int EventMarkEntryLeastWidth = 160;
// Its distance from the client area's edges and from a label it stays clear of.
inline constexpr int EventMarkEntryMargin = 2;

// The plot's margins: left of it the capacitance labels, above it the top rows and the
// upper capacitance label, below it the time labels. A small client area keeps a plot of
// at least MinRight - Left by MinBottom - Top pixels, cut off by the window's edge.
inline constexpr int PlotLeft = 65;
inline constexpr int PlotTop = 70;
inline constexpr int PlotRightMargin = 20;
inline constexpr int PlotBottomMargin = 25;
inline constexpr int PlotMinRight = 100;
inline constexpr int PlotMinBottom = 80;

// The plot rectangle of a client area `width` by `height` pixels: left 65, top 70, right
// width - 20 (at least 100), bottom height - 25 (at least 80).
constexpr CanvasRect PlotRectFor(int width, int height) {
  return {PlotLeft, PlotTop, std::max(width - PlotRightMargin, PlotMinRight),
          std::max(height - PlotBottomMargin, PlotMinBottom)};
}

// Where the entry of an event mark goes in a client area `width` by `height` pixels, so
// that it is always whole inside it. `stripFree` is where the strip is free from (right of
// the "Simulated modules" label while it shows; else 0). In the strip right of the buttons
// and of that label, as wide as the client area leaves it, up to its full width; where the
// strip has no room for its least width, just below the strip over the plot's top, at the
// plot's left edge or further left, as wide as the client area leaves it.
constexpr ControlRect EventMarkEntryFor(int width, int height, int stripFree) {
  constexpr ControlRect full = EventMarkEntry;
  const int left = std::max(full.X, stripFree + EventMarkEntryMargin);
  const int right = std::min(left + full.Width, width - EventMarkEntryMargin);
  if (right - left >= EventMarkEntryLeastWidth) return {left, full.Y, right - left, full.Height};
  const int w = std::max(std::min(full.Width, width - 2 * EventMarkEntryMargin), 0);
  const int x = std::max(std::min(PlotLeft, width - EventMarkEntryMargin - w), 0);
  const int y = std::max(std::min(ToolStrip.Bottom + 1, height - full.Height), 0);
  return {x, y, w, full.Height};
}

// What the graph of a client area `width` by `height` pixels is drawn into.
constexpr GraphLayout GraphLayoutFor(int width, int height) {
  return {ToolStrip, PlotRectFor(width, height)};
}

}  // namespace WindowLayout
