// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A Canvas that draws nothing and records every call with the state it ran under, so the
// drawing logic can be tested without Qt (and under the sanitizers). Owned by the test.

#include <optional>
#include <string>
#include <vector>

#include "graph/canvas.h"

struct RecordedLine {
  CanvasPoint From;
  CanvasPoint To;  // not drawn
  PenStyle Style = PenStyle::Solid;
  Color PenColor = 0;
  Color Background = 0;
  bool Opaque = true;
  bool Invert = false;
  std::optional<CanvasRect> Clip;
};

struct RecordedRectangle {
  CanvasRect Rect;
  PenStyle Style = PenStyle::Solid;
  Color PenColor = 0;
  std::optional<Color> Brush;  // empty: the null brush
  bool Invert = false;
  std::optional<CanvasRect> Clip;
};

struct RecordedText {
  CanvasRect Rect;  // TextOut: the empty rectangle at its point
  std::string Text;
  unsigned Align = 0;
  bool AtPoint = false;  // TextOut (not clipped to Rect)
  CanvasFont Font;
  Color TextColor = 0;
  Color Background = 0;
  bool Opaque = true;
  std::optional<CanvasRect> Clip;
};

class TRecordingCanvas : public Canvas {
 public:
  // Every call in order, as text: "SetPen Dot 0x00ff0000", "MoveTo 65 70", "LineTo 65 575",
  // "Rectangle 540 22 1300 47", "DrawText 0 60 63 80 right|top \"  5 nF\"",
  // "SelectFont \"Times New Roman\" 36 700 italic underline strikeout",
  // "TextOut 299 472 left|top \"Date:     \"" ... The questions (TextExtent, Resolution,
  // SystemColor) are not recorded.
  std::vector<std::string> Calls;
  std::vector<RecordedLine> Lines;  // every LineTo, PolyLineTo points included
  std::vector<RecordedRectangle> Rectangles;
  std::vector<RecordedText> Texts;
  std::vector<CanvasRect> Inverted;

  // What SystemColor answers; the classic defaults.
  Color WindowColor = 0x00FFFFFF;
  Color ButtonFaceColor = 0x00C0C0C0;
  Color WindowTextColor = 0x00000000;
  // What Resolution answers, and TextExtent: CharWidth per character, TextHeight high.
  CanvasResolution Dpi{96, 96};
  int CharWidth = 8;
  int TextHeight = 16;

  CanvasPoint Position{0, 0};
  PenStyle Style = PenStyle::Solid;
  Color PenColor = 0;
  std::optional<Color> Brush = 0x00FFFFFF;
  Color Background = 0x00FFFFFF;
  bool Opaque = true;
  Color TextColor = 0;
  bool Invert = false;
  std::optional<CanvasRect> Clip;
  CanvasFont Font;

  // Forgets the recorded calls; the state stays.
  void ClearRecords();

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
  void Rectangle(const CanvasRect& rect) override;
  void InvertRect(const CanvasRect& rect) override;
  void SelectFont(const CanvasFont& font) override;
  void DrawText(const CanvasRect& rect, std::string_view text, unsigned align) override;
  void TextOut(int x, int y, std::string_view text, unsigned align) override;
  CanvasSize TextExtent(std::string_view text) const override;
  CanvasResolution Resolution() const override;
  Color SystemColor(SystemColorId id) const override;
};

// "Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Null".
const char* PenStyleName(PenStyle style);
