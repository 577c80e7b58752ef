// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The event marks on the graph: a vertical line at each mark's time across the plot, in the
// mark colour with a pen of its own (dashed; dash-dot where the mark lines themselves are
// dashed), and the mark's label at the top of the plot, right of its line: its text whole,
// or cut and ended with "..." where the room ends (the plot's edge, or the line of a later
// mark in the same row), on an opaque box in the plot background, in the mark colour made
// darker (or lighter, on a dark background) until it stands out at 4.5:1 at least. Labels
// of marks close together go into two rows: each into the first row free at its line.
//
// They are drawn after the curve, so that what is kept of the frame between repaints never
// holds them: the repaint draws them all (DrawEventMarks), and a mark made while the graph
// stays as it is (a run goes on) is drawn alone (DrawNewEventMark). Single-threaded; never
// blocks; the canvas is borrowed for the call, its pen, clip, colours and background mode
// are left changed.

#include <cstddef>
#include <string>

#include "graph/canvas.h"
#include "graph/graph_view.h"
#include "records/event_mark.h"
#include "units/axis_range.h"

struct Experiment;

// The least contrast of a mark's text against the plot background.
inline constexpr double LeastTextContrast = 4.5;

// The contrast ratio of two colours, 1 (the same luminance) .. 21 (black and white).
double ContrastRatio(Color a, Color b);
// `text` itself if it stands out from `background` by LeastTextContrast, else `text` moved
// toward black (or white, on a dark background) just far enough.
Color ReadableTextColor(Color text, Color background);

// The pen of the event mark lines for the stored mark type of the mark lines.
// A mark of the membrane analysis (any kind but the user's) is dotted, or dash-dot-dot
// when the mark lines are dotted: apart from the user's marks and from the mark lines.
PenStyle EventMarkPenStyle(int markType, EventMarkKind kind = EventMarkKind::User);

// Every mark of the experiment (its Marks, in time order) on `canvas`, a canvas of the whole
// client area, on its time axis and the plot and scales of the last frame drawing of
// `view`, in the colours and mark type of its options. A mark outside the plot (before its
// left edge, on or after its right one) draws nothing.
void DrawEventMarks(Canvas& canvas, const TGraphView& view, const Experiment& experiment);

// The experiment's Marks[index] alone, on a graph that shows the others as DrawEventMarks
// drew them: the labels it changes (the one it cuts) are cleared to the plot background
// first, then its line, the lines under what was cleared and the labels over them are
// drawn, so that the graph shows what DrawEventMarks would draw there.
void DrawNewEventMark(Canvas& canvas, const TGraphView& view, const Experiment& experiment,
                      std::size_t index);

// The experiment's mark whose line lies nearest to client column x, at most `reach` pixels
// away (on a tie the later one, whose text the graph shows); nullptr when there is none.
const EventMark* EventMarkNear(const TGraphView& view, const Experiment& experiment, int x,
                               int reach = 3);

// The readout of a mark (status field 905): "Mark 12.5 s: protein added", its time in the
// time axis' unit and decimals.
std::string EventMarkReadout(const EventMark& mark, const AxisRange& timeAxis);
