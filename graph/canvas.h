// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A small device-context-like drawing interface. The graph frame, the live curve, the
// repaint, the pointer crosses, the zoom band and the printout all draw through it, so
// one drawing code path serves the screen back buffer, the printer and the tests.
//
// Semantics are those of a classic device context: each Canvas has its own state (pen,
// brush, colours, clip, current position, raster mode); several canvases may draw on the
// same image one after another. Coordinates are device pixels, origin top left.
//
// A fresh canvas has a solid black pen, a solid white brush, a white opaque background,
// black text in the device's default font, the copy raster mode, no clip and the current
// position (0, 0).
//
// Everything is single-threaded and never blocks; implementations draw at once.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// 0x00BBGGRR, red in the lowest byte. The top byte is ignored.
using Color = std::uint32_t;

struct CanvasRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // exclusive
  int Bottom = 0;  // exclusive
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

// A device pixel position.
struct CanvasPoint {
  int X = -1;
  int Y = -1;
  friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// A width and a height in device pixels.
struct CanvasSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// Dots per inch of a device, horizontally and vertically.
struct CanvasResolution {
  int X = 0;
  int Y = 0;
  friend bool operator==(const CanvasResolution&, const CanvasResolution&) = default;
};

// A text font as the classic logical font describes it, in device units. CanvasFont{} is
// the device's default font.
struct CanvasFont {
  std::string Face;  // family name (Latin-1); empty: the default family
  // Device pixels. Above 0: the cell height (ascent plus descent); below 0: minus the
  // character height (the cell without its internal leading, the em size); 0: the default
  // size. So a printed font of a stored height h hundredths of an inch is given as
  // round(h * dpiY / 100) pixels, sign kept.
  int Height = 0;
  int Weight = 0;  // 1 to 1000, 400 normal, 700 bold; 0: the default (normal)
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };

// The pen style of a stored mark type (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 none); other values draw solid.
PenStyle PenStyleFromMarkType(int markType);

enum class SystemColorId { Window, ButtonFace, WindowText };

enum TextAlign : unsigned {
  AlignLeft = 0,
  AlignRight = 1,
  AlignHCenter = 2,
  AlignTop = 0,
  AlignVCenter = 4,
  AlignBottom = 8,
};

// Pixels copied from an area of a raster device, to be put back later instead of drawing
// them again (the graph keeps the painted frame in two of these). Made and read only by the
// canvas class that copied them; immutable once made.
class CanvasPixels {
 public:
  virtual ~CanvasPixels() = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Pens are 1 pixel wide; Null draws nothing.
  virtual void SetPen(PenStyle style, Color color) = 0;
  virtual void SetBrush(Color color) = 0;
  virtual void SetNullBrush() = 0;
  // Background: fills the gaps of dashed/dotted pens and the cells behind text while the
  // mode is opaque (the initial mode).
  virtual void SetBackgroundColor(Color color) = 0;
  virtual void SetBackgroundOpaque(bool opaque) = 0;
  virtual void SetTextColor(Color color) = 0;
  // Inverting raster mode: lines and rectangles invert the pixels they cover (drawing the
  // same figure twice restores them) instead of painting in the pen colour. Text is not
  // affected. Inverting is for raster devices (the screen's back buffer): on a printer or a
  // PDF file an inverting figure draws nothing.
  virtual void SetInvertMode(bool invert) = 0;

  // Clip all further drawing to rect (intersected with the device); ResetClip removes it.
  virtual void SetClipRect(const CanvasRect& rect) = 0;
  virtual void ResetClip() = 0;

  virtual void MoveTo(int x, int y) = 0;
  // Line from the current position to (x, y), the end point itself not drawn; the current
  // position becomes (x, y).
  virtual void LineTo(int x, int y) = 0;
  // LineTo to each point in turn. The data curve goes through here so that an implementation
  // can draw a long polyline in one go; the pixels must be exactly those of the LineTo calls.
  virtual void PolyLineTo(std::span<const CanvasPoint> points);
  // Outline with the pen along the inside of rect (Right/Bottom exclusive), interior filled
  // with the brush. Left > Right or Top > Bottom are swapped first. With the Null pen only
  // the brush is drawn, over [Left, Right - 1) x [Top, Bottom - 1), as on the classic
  // device context.
  virtual void Rectangle(const CanvasRect& rect) = 0;
  // Inverts every pixel of rect (raster devices only, as the inverting mode).
  virtual void InvertRect(const CanvasRect& rect) = 0;

  // The font of DrawText, TextOut and TextExtent, until the next SelectFont.
  virtual void SelectFont(const CanvasFont& font) = 0;
  // Text in rect with alignment, clipped to rect, in the current font; with an opaque
  // background the text's own cells are filled with the background colour. The text is
  // one line of 8-bit (Latin-1) characters.
  virtual void DrawText(const CanvasRect& rect, std::string_view text, unsigned align) = 0;
  // Text placed at the point (x, y) as DrawText would place it in the empty rectangle
  // there, but not clipped to it: AlignLeft, AlignHCenter, AlignRight put the text's left
  // edge, middle or right edge at x; AlignTop, AlignVCenter, AlignBottom the top, middle or
  // bottom of its cells at y. Background as DrawText.
  virtual void TextOut(int x, int y, std::string_view text, unsigned align) = 0;
  // The advance width and the cell height (ascent plus descent) of one line of text in the
  // current font, in device pixels.
  virtual CanvasSize TextExtent(std::string_view text) const = 0;
  // The device's dots per inch (a printer's resolution; 96 or so for the screen).
  virtual CanvasResolution Resolution() const = 0;

  virtual Color SystemColor(SystemColorId id) const = 0;

  // The pixels of rect (intersected with the device) as they are now, whatever the clip;
  // null on a device whose pixels cannot be read back (a printer, a file, the recording
  // canvas), which is what the default does.
  virtual std::shared_ptr<const CanvasPixels> CopyPixels(const CanvasRect& rect) const;
  // Puts pixels copied by CopyPixels back where they were taken, whatever the clip and the
  // raster mode. False, and nothing drawn, when they come from another kind of canvas or
  // from a device of another size or pixel format.
  virtual bool PastePixels(const CanvasPixels& pixels);
};
