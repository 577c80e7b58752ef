// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/zoom.h"

#include <algorithm>
#include <limits>
#include <string>

#include "experiment/experiment.h"
#include "graph/graph_math.h"
#include "units/number_text.h"

namespace {

// Turns a band dragged with the right button into new axis texts and keeps the old ones for an
// undo. The press sets both corners of Rect, a move shifts the second, and the release maps them
// linearly onto the axes as drawn. The band is drawn by inverting, so an erase must use the Rect
// of the last draw. The experiment is only read; the caller stores the texts returned.
int To16(int v) {
  return std::clamp(v, int{std::numeric_limits<std::int16_t>::min()},
                    int{std::numeric_limits<std::int16_t>::max()});
}

// low + (pixel offset / pixel span) * (high - low), held as a Real6.
double LimitAt(int offset, int span, double low, double high) {
  // The cast makes the division fractional: offset 100 of span 400 on an axis from 0 to 20 gives
  // 0.25 * 20 = 5, where integers would give 0.
  const long double l = low;
  return RoundReal6Wide(l + static_cast<long double>(offset) / span * (high - l));
}

// A limit written in the axis' display unit; optionally with the unit.
std::string LimitText(double value, const AxisRange& axis, bool withUnit) {
  std::string text = FormatFixed(axis.InUnit(value), axis.Decimals);
  if (withUnit) {
    text += ' ';
    text += axis.UnitName;
  }
  return text;
}

}  // namespace

AxisTextBlock AxisTextsOf(const MethodRecord& method) {
  return {method.TimeTexts, method.CapTexts};
}

void SetAxisTexts(MethodRecord& method, const AxisTextBlock& texts) {
  method.TimeTexts = texts.Time;
  method.CapTexts = texts.Capacitance;
}

CanvasRect BandPixels(const CanvasRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

std::optional<AxisTextBlock> ZoomTextsFor(const CanvasRect& zoomRect, const CanvasRect& plot,
                                          const Experiment& experiment) {
  const AxisRange& timeAxis = experiment.TimeAxis;
  const AxisRange& capacitanceAxis = experiment.CapacitanceAxis;
  const int width = plot.Right - plot.Left;
  const int height = plot.Bottom - plot.Top;
  // The corners are used as dragged, so on a rising axis a band drawn from right to left yields a
  // minimum above the maximum.
  const double t1 = LimitAt(zoomRect.Left - plot.Left, width, timeAxis.Low, timeAxis.High);
  const double t2 = LimitAt(zoomRect.Right - plot.Left, width, timeAxis.Low, timeAxis.High);
  // Pixel rows grow downwards but capacitance grows upwards, so the offset is measured from the
  // plot's bottom edge.
  const double c1 =
      LimitAt(plot.Bottom - zoomRect.Bottom, height, capacitanceAxis.Low, capacitanceAxis.High);
  const double c2 =
      LimitAt(plot.Bottom - zoomRect.Top, height, capacitanceAxis.Low, capacitanceAxis.High);

  const std::string texts[4] = {LimitText(t1, timeAxis, false), LimitText(t2, timeAxis, true),
                                LimitText(c1, capacitanceAxis, false),
                                LimitText(c2, capacitanceAxis, true)};
  // A cut limit would be a different limit, stored in the method from then on.
  for (const std::string& text : texts) {
    if (text.size() > AxisText::Capacity) return std::nullopt;
  }
  AxisTextBlock block;
  block.Time.Min.Set(texts[0]);
  block.Time.Max.Set(texts[1]);
  block.Capacitance.Min.Set(texts[2]);
  block.Capacitance.Max.Set(texts[3]);
  return block;
}

void TZoom::RightButtonDown(Canvas& client, const CanvasRect& plot, bool stopped, int x, int y) {
  if (!stopped) return;
  // Each corner is limited on two sides only. With a plot from 50 to 450, a press at x = 200 gives
  // Left = Right = 200, an empty band, while one at x = 470 gives Left 470 and Right 450.
  Rect.Left = x <= plot.Left ? plot.Left : To16(x);
  Rect.Top = y <= plot.Top ? plot.Top : To16(y);
  Rect.Right = x >= plot.Right ? plot.Right : To16(x);
  Rect.Bottom = y >= plot.Bottom ? plot.Bottom : To16(y);
  Dragging = true;
  client.ResetClip();
  client.InvertRect(BandPixels(Rect));
}

void TZoom::MouseMove(Canvas& client, const CanvasRect& plot, bool stopped, bool rightButton, int x,
                      int y) {
  if (!stopped || !Dragging || !rightButton) return;
  client.ResetClip();
  // Erase with the old corner before Rect changes; the second inversion then draws the new band.
  client.InvertRect(BandPixels(Rect));
  Rect.Right = std::clamp(x, plot.Left, plot.Right);
  Rect.Bottom = std::clamp(y, plot.Top, plot.Bottom);
  client.InvertRect(BandPixels(Rect));
}

ZoomRelease TZoom::RightButtonUp(Canvas& client, const CanvasRect& plot, bool stopped,
                                 const Experiment& experiment) {
  if (!stopped || !Dragging) return {};
  Dragging = false;
  // An empty band has no inverted pixels, so there is nothing to erase.
  if (Rect.Left == Rect.Right || Rect.Top == Rect.Bottom) return {};

  // The band goes before anything else: a refused zoom repaints nothing, and the repaint of
  // a zoom covers only the plot, not what a band begun right of or below it left outside.
  client.ResetClip();
  client.InvertRect(BandPixels(Rect));

  const std::optional<AxisTextBlock> texts = ZoomTextsFor(Rect, plot, experiment);
  // Returns before any zoom state changes, so an earlier zoom can still be undone.
  if (!texts) return {ZoomResult::Refused, {}};

  // Only the first zoom of a series saves: by the second, the method holds the texts of the first.
  if (!IsZoomed) Saved = AxisTextsOf(experiment.Method);
  IsZoomed = true;
  Texts = *texts;
  return {ZoomResult::Zoomed, Texts};
}

std::optional<AxisTextBlock> TZoom::Undo() {
  if (!IsZoomed) return std::nullopt;
  // The next zoom starts a new series and saves afresh.
  IsZoomed = false;
  return Saved;
}

DoubleClickActions DoubleClickAt(const CanvasRect& plot, int x, int y) {
  DoubleClickActions a;
  // The two dialogs exclude each other through x, but either can come together with GraphUndo,
  // whose region includes both strips.
  a.CapacitanceAxisDialog = x < plot.Left && plot.Top <= y && y <= plot.Bottom;
  a.TimeAxisDialog = plot.Left <= x && x <= plot.Right && y >= plot.Bottom;
  a.GraphUndo = x <= plot.Right && y >= plot.Top;
  return a;
}
