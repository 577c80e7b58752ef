// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Zooming with the right button: a band dragged over the plot, inverted on the back buffer,
// whose edges become the new axis texts of the current method; a double click on the graph
// returns to the texts from before the first zoom of a series.
//
// Single-threaded; nothing blocks. Canvases are borrowed for one call: pass a fresh canvas
// of the whole client area (no clip). A zoom reads the experiment (its method's axis texts,
// kept at the first zoom of a series for the undo, and its two axes as drawn) and changes
// nothing in it: the window puts the texts it returns into the method.

#include <optional>

#include "graph/canvas.h"
#include "records/method_record.h"
#include "units/axis_range.h"

struct Experiment;

// The four axis texts in the order the method holds them: the time pair (minimum, maximum),
// then the capacitance pair.
struct AxisTextBlock {
  AxisTexts Time;
  AxisTexts Capacitance;
  // All 84 bytes, as the blocks are copied.
  friend bool operator==(const AxisTextBlock& a, const AxisTextBlock& b) {
    return a.Time.Min == b.Time.Min && a.Time.Max == b.Time.Max &&
           a.Capacitance.Min == b.Capacitance.Min && a.Capacitance.Max == b.Capacitance.Max;
  }
};
static_assert(sizeof(AxisTextBlock) == 84);

AxisTextBlock AxisTextsOf(const MethodRecord& method);
// Puts the four texts into `method`; its axes are the caller's to parse again.
void SetAxisTexts(MethodRecord& method, const AxisTextBlock& texts);

enum class ZoomResult {
  None,     // nothing to do: not dragging, not stopped, or a band of zero width or height
  Zoomed,   // new axis texts: the window takes them, parses its axes again and repaints
  Refused,  // a text would not fit its 20 characters: nothing changed; the window beeps
};

// The end of a drag: its result and, when Zoomed, the method's new axis texts.
struct ZoomRelease {
  ZoomResult Result = ZoomResult::None;
  AxisTextBlock Texts;
};

// The pixels a band covers: the rectangle between its two corners, whichever way it was
// dragged (the corners sorted, the larger ones exclusive). Inverting it twice restores them.
CanvasRect BandPixels(const CanvasRect& zoomRect);

// The four texts of a zoom into zoomRect (press corner Left/Top, pointer corner
// Right/Bottom, not sorted) on the experiment's axes as drawn in `plot`: each limit in its
// axis' display unit with the axis' decimals; the minima bare, the maxima followed by " "
// and the unit. Left edge: time minimum, right edge: time maximum, bottom edge: capacitance
// minimum, top edge: capacitance maximum. No result when a text would be longer than 20
// characters.
std::optional<AxisTextBlock> ZoomTextsFor(const CanvasRect& zoomRect, const CanvasRect& plot,
                                          const Experiment& experiment);

class TZoom {
 public:
  // Right button pressed at client (x, y): while stopped, starts a band at the press,
  // moved onto the plot across its left and top edges only. Draws nothing visible for a
  // press inside the plot (the band is still empty).
  void RightButtonDown(Canvas& client, const CanvasRect& plot, bool stopped, int x, int y);
  // Pointer moved to client (x, y) with rightButton held: while stopped and dragging, erases
  // the band drawn last and draws it to the new corner, limited to the plot. The window
  // hands on moves inside the client area only (the pointer is not captured).
  void MouseMove(Canvas& client, const CanvasRect& plot, bool stopped, bool rightButton, int x,
                 int y);
  // Right button released (its position is not used; the band's last corner is): ends the
  // drag while stopped. A band of zero width or height zooms nothing. Otherwise the band is
  // erased and the zoom texts are made on the experiment's axes; when they fit, the method's
  // texts from before the first zoom of a series are kept and the new texts returned, for
  // the method.
  ZoomRelease RightButtonUp(Canvas& client, const CanvasRect& plot, bool stopped,
                            const Experiment& experiment);

  // The graph part of a double click: when a zoom is in force, ends it and returns the
  // texts from before its first zoom, for the method; nothing when there was none. The
  // window repaints either way.
  std::optional<AxisTextBlock> Undo();

  const CanvasRect& ZoomRect() const { return Rect; }  // press corner, pointer corner
  bool ZoomDragging() const { return Dragging; }
  bool Zoomed() const { return IsZoomed; }
  const AxisTextBlock& SavedAxisTexts() const { return Saved; }
  const AxisTextBlock& ZoomTexts() const { return Texts; }

 private:
  CanvasRect Rect;
  bool Dragging = false;
  bool IsZoomed = false;
  AxisTextBlock Saved;
  AxisTextBlock Texts;
};

// The three double-click tests on the client geometry, each made independently in this
// order: the strip left of the plot opens the capacitance axis dialog, the strip below it
// the time axis dialog, and the graph region (everything not above or right of the plot)
// undoes a zoom and repaints, after either dialog too.
struct DoubleClickActions {
  bool CapacitanceAxisDialog = false;  // x < left, top <= y <= bottom
  bool TimeAxisDialog = false;         // left <= x <= right, y >= bottom
  bool GraphUndo = false;              // x <= right, y >= top
  friend bool operator==(const DoubleClickActions&, const DoubleClickActions&) = default;
};

DoubleClickActions DoubleClickAt(const CanvasRect& plot, int x, int y);
