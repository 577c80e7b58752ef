// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The Canvas over any QPaintDevice: the screen's QImage back buffer, a QPrinter, a
// QPdfWriter. One set of pen, line, rectangle and text rules for all of them.
//
// Two ways to hold the painter:
// - over a device, each operation opens its own QPainter on it and closes it before
//   returning, so any number of canvases (the live canvas of a run, the one of a repaint) can
//   share one image, each with its own state, and the image can be resized or copied between
//   calls. Nobody else may hold an active QPainter on the device while a canvas draws (Qt
//   allows one per device; the canvas then draws nothing). A whole curve goes through
//   PolyLineTo, which on a 32-bit image with the solid pen writes the pixels itself (the
//   same pixels, see raster_polyline.h) and opens a painter only for segments that leave
//   the image.
// - over a painter the caller holds open, for the canvas' lifetime: a print job (on a
//   printer or a PDF writer the painter's begin and end are the job's start and end, so a
//   painter per operation would make a job of each), or a batch of operations that should
//   not pay for a painter each. The painter draws in device pixels (no transform); the canvas
//   sets its clip, pen, font and composition mode for each operation, and nothing else may
//   paint with it meanwhile.
//
// Pixel rules of the classic device context, which the tests check pixel by pixel:
// - lines are aliased and 1 pixel wide; LineTo draws its start and leaves out its end
//   point, whatever the direction, so a line drawn back from its end covers the same
//   pixels but the other end point. On an image the end pixel is kept exactly as it was; on
//   other devices (no pixels to read back) the line stops one pixel step short of it. On a
//   vector device (PDF, printer) a line runs through the middle of its pixels, so it covers
//   the same pixels as on an image, not half of each pixel row on either side;
// - Rectangle outlines [Left, Right) x [Top, Bottom) from the inside, each pixel once, and
//   fills within the outline before drawing it (a page that a printer rounds onto coarser
//   pixels than it was drawn at keeps its outline whole);
// - dashed and dotted pens (dash 18/6, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3
//   pixels) fill their gaps with the background colour while the background is opaque;
// - the inverting mode is a NOT of the destination (pen and brush colours are ignored), so
//   drawing a figure twice restores the pixels; with an opaque background a styled line
//   inverts its gaps too, as the old platform did. Only Qt's raster paint engine (images,
//   pixmaps) inverts; on other devices (printers, PDF) an inverting figure draws nothing: a
//   printout never inverts;
// - text is one line, 8-bit characters as Latin-1, in the application's default font until
//   SelectFont chooses another (a QGuiApplication must exist for any text: without one,
//   DrawText and TextOut draw nothing and TextExtent is zero).
//
// Single-threaded (the GUI thread); never blocks.

#include <QFont>
#include <functional>
#include <optional>
#include <vector>

#include "graph/canvas.h"
#include "graph/raster_polyline.h"
#include "graph/vertical_runs.h"

class QImage;
class QPainter;
class QPaintDevice;
class QRect;

class TPainterCanvas : public Canvas {
 public:
  // device: borrowed, must outlive the canvas; a painter per operation. An image must be of
  // a 32-bit format for speed (the back buffer is Format_RGB32); other formats work too.
  // touched: called after every drawing operation with the rectangle it changed, clipped to
  // the device and the clip (never empty), so the widget can update only that region.
  explicit TPainterCanvas(QPaintDevice& device,
                          std::function<void(const CanvasRect&)> touched = {});
  // painter: active (begin succeeded), borrowed, kept open by the caller for the canvas'
  // lifetime; drawing goes to its device.
  explicit TPainterCanvas(QPainter& painter, std::function<void(const CanvasRect&)> touched = {});

  void SetPen(PenStyle style, Color color) override;
  void SetBrush(Color color) override;
  void SetNullBrush() override;
  void SetBackgroundColor(Color color) override;
  void SetBackgroundOpaque(bool opaque) override;
  void SetTextColor(Color color) override;
  void SetInvertMode(bool invert) override;
  void SetClipRect(const CanvasRect& rect) override;
  void ResetClip() override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void PolyLineTo(std::span<const CanvasPoint> points) override;
  void Rectangle(const CanvasRect& rect) override;
  void InvertRect(const CanvasRect& rect) override;
  // Face as the family (fontconfig substitutes a missing one), a negative height as the
  // pixel size, a positive one as the largest pixel size whose cell is no taller, the
  // weight on Qt's 1..1000 scale.
  void SelectFont(const CanvasFont& font) override;
  void DrawText(const CanvasRect& rect, std::string_view text, unsigned align) override;
  void TextOut(int x, int y, std::string_view text, unsigned align) override;
  CanvasSize TextExtent(std::string_view text) const override;
  // The device's logical dots per inch (for a printer its resolution).
  CanvasResolution Resolution() const override;
  // Window: the palette's base colour (the client area), ButtonFace: the button colour,
  // WindowText: the text colour; white, light grey and black without a QGuiApplication.
  Color SystemColor(SystemColorId id) const override;
  // On an image: a copy of the pixels; elsewhere none.
  std::shared_ptr<const CanvasPixels> CopyPixels(const CanvasRect& rect) const override;
  // Pixels copied from an image of the same size and format, by any painter canvas.
  bool PastePixels(const CanvasPixels& pixels) override;

  CanvasPoint CurrentPosition() const { return Current; }

 private:
  // The device rectangle narrowed by the clip; empty when nothing can be drawn.
  QRect DrawableRect() const;
  // The painter of one operation, clipped and in the raster mode: the held one, or one
  // opened on the device in `own`. Null when nothing can be drawn (no painter, or an
  // inverting operation on a device that is not raster).
  QPainter* Open(std::optional<QPainter>& own, const QRect& clip, bool inverting);
  void Report(const QRect& changed, const QRect& clip) const;
  // One LineTo with the current pen, background mode and raster mode on an open painter.
  void DrawStyledSegment(QPainter& painter, CanvasPoint from, CanvasPoint to, const QRect& clip);
  // A straight run of pixels with both ends drawn (rectangle outlines).
  void DrawStyledRun(QPainter& painter, CanvasPoint from, CanvasPoint to);
  // The end point left out of a line: restored on an image, stopped short of elsewhere.
  void SegmentTo(QPainter& painter, CanvasPoint from, CanvasPoint to, const QRect& clip);
  // DrawText and TextOut: the text placed in anchor by align, clipped to the canvas' clip
  // and, if given, to limit.
  void PaintText(const CanvasRect& anchor, std::string_view text, unsigned align,
                 const std::optional<CanvasRect>& limit);
  const QFont& CurrentFont() const;
  // PolyLineTo in one colour straight into the image's pixels (a 32-bit image, solid pen,
  // copy mode); false when the image or the pen does not allow it.
  bool RasterPolyLineTo(CanvasPoint start, std::span<const CanvasPoint> points, const QRect& clip);

  QPaintDevice& Device;
  QImage* Image = nullptr;   // the device, when it is an image
  QPainter* Held = nullptr;  // the caller's painter, if any
  std::function<void(const CanvasRect&)> Touched;

  PenStyle Style = PenStyle::Solid;
  Color PenColor = 0x00000000;
  std::optional<Color> Brush = 0x00FFFFFF;
  Color Background = 0x00FFFFFF;
  bool Opaque = true;
  Color TextColor = 0x00000000;
  bool Invert = false;
  std::optional<CanvasRect> Clip;
  CanvasPoint Current{0, 0};
  CanvasFont Font;
  mutable std::optional<QFont> Resolved;  // Font for the device, made at first use
  std::vector<PolylinePiece> Pieces;      // reused by PolyLineTo
  TRasterPolyline Raster;                 // reused by PolyLineTo
  std::vector<RasterSegment> Leftover;    // reused by PolyLineTo
  qreal Half = 0;  // where lines run in a pixel: 0 on the raster engine, 0.5 on vector devices
};
