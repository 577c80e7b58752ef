#pragma once
// The Canvas of the screen: QPainter drawing on the window's QImage back buffer.
//
// Each operation opens its own QPainter on the image and closes it before returning, so any
// number of canvases (the live canvas of a run, the one of a repaint) can share one image,
// each with its own state, and the image can be resized or copied between calls. Nobody
// else may hold an active QPainter on the image while a canvas draws (Qt allows one per
// device; the canvas then draws nothing). A whole curve goes through PolyLineTo, which
// opens the painter once.
//
// Pixel rules of the classic device context, which the tests check pixel by pixel:
// - lines are aliased and 1 pixel wide; LineTo draws its start and leaves out its end
//   point, whatever the direction, so a line drawn back from its end covers the same
//   pixels but the other end point;
// - Rectangle outlines [Left, Right) x [Top, Bottom) from the inside, each pixel once;
// - dashed and dotted pens (dash 18/6, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3
//   pixels) fill their gaps with the background colour while the background is opaque;
// - the inverting mode is a NOT of the destination (pen and brush colours are ignored), so
//   drawing a figure twice restores the pixels; with an opaque background a styled line
//   inverts its gaps too, as the old platform did;
// - text is drawn in the application's default font (a QGuiApplication must exist,
//   otherwise DrawText draws nothing), one line, 8-bit characters as Latin-1.
//
// Single-threaded (the GUI thread); never blocks.

#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "graph/canvas.h"
#include "graph/vertical_runs.h"

class QPainter;
class QRect;

class TImageCanvas : public Canvas {
 public:
  // image: borrowed, must outlive the canvas; a 32-bit format (the back buffer is
  // Format_RGB32). touched: called after every drawing operation with the rectangle it
  // changed, clipped to the image and the clip (never empty), so the widget can update only
  // that region.
  explicit TImageCanvas(QImage& image, std::function<void(const CanvasRect&)> touched = {});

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
  void DrawText(const CanvasRect& rect, std::string_view text, unsigned align) override;
  // Window: the palette's base colour (the client area), ButtonFace: the button colour,
  // WindowText: the text colour; white, light grey and black without a QGuiApplication.
  Color SystemColor(SystemColorId id) const override;

  CanvasPoint CurrentPosition() const { return Current; }

 private:
  // The image rectangle narrowed by the clip; empty when nothing can be drawn.
  QRect DrawableRect() const;
  bool Begin(QPainter& painter, const QRect& clip);
  void Report(const QRect& changed, const QRect& clip) const;
  // One LineTo with the current pen, background mode and raster mode on an open painter.
  void DrawStyledSegment(QPainter& painter, CanvasPoint from, CanvasPoint to, const QRect& clip);
  // A straight run of pixels with both ends drawn (rectangle outlines).
  void DrawStyledRun(QPainter& painter, CanvasPoint from, CanvasPoint to);

  QImage& Image;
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
  std::vector<PolylinePiece> Pieces;  // reused by PolyLineTo
};
