#pragma once
// The event marks on the graph: a vertical line at each mark's time across the plot, in the
// mark colour with a pen of its own (dashed; dash-dot where the mark lines themselves are
// dashed), and the mark's text at the top of the plot, right of its line, cut to the
// characters that fit before the next mark's line or the plot's edge.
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
// drew them: the text row right of its line, as far as the text of the mark before it
// reached, is cleared to the plot background first, so that no longer text runs through its
// own.
void DrawNewEventMark(Canvas& canvas, const TGraphView& view, const Experiment& experiment,
                      std::size_t index);

// The experiment's mark whose line lies nearest to client column x, at most `reach` pixels
// away (on a tie the later one, whose text the graph shows); nullptr when there is none.
const EventMark* EventMarkNear(const TGraphView& view, const Experiment& experiment, int x,
                               int reach = 3);

// The readout of a mark (status field 905): "Mark 12.5 s: protein added", its time in the
// time axis' unit and decimals.
std::string EventMarkReadout(const EventMark& mark, const AxisRange& timeAxis);
