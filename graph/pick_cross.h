// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The pointer crosses of picking and of the slope analysis, and the readout of a value:
// drawing a cross in the inverting mode clipped to the plot, where a point's cross lies,
// and a value as the status fields show it. Single-threaded; canvases are borrowed.

#include <string>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "records/data_collection.h"
#include "units/axis_range.h"

struct Experiment;

// The cross centred at (x, y): a horizontal line from x - 10 to x + 10 and a vertical one
// from y + 10 to y - 10, end points left out, with dc's pen and raster mode. In the invert
// mode, clipped to the plot, drawing it twice restores every pixel.
void DrawCross(Canvas& dc, int x, int y);

// Puts a client canvas in the state all crosses are drawn in: clipped to the plot,
// inverting, a plain one-pixel pen.
void PrepareCrossCanvas(Canvas& client, const CanvasRect& plot);

// A value in base units as the readout shows it: in the axis' display unit with its
// decimals, one space and the unit name ("12.5 s", "2.346 nF").
std::string ReadoutText(double value, const AxisRange& axis);

// The client pixel where a stored point lies on the experiment's axes (the mapping of the
// frame drawing of `view`), saturated to the 16-bit range of the cross fields.
CanvasPoint CrossPosition(const TGraphView& view, const Experiment& experiment,
                          const TDataPoint& point);

// A coordinate as the 16-bit cross fields hold it, saturated.
int ToCrossCoordinate(int v);
