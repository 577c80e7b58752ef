// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/recording_canvas.h"

#include <cstdio>

namespace {

// Each setter overwrites one piece of canvas state and logs itself as a line of text in Calls.
// LineTo, Rectangle, DrawText and TextOut also copy the current state into a typed record, so
// later setters leave earlier records unchanged. InvertRect keeps just its rectangle. Lines chain
// through Position, which MoveTo sets and each LineTo advances, so the order of calls decides
// where a line starts.
std::string Hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(c));
  return buf;
}

std::string RectText(const CanvasRect& r) {
  return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) +
         " " + std::to_string(r.Bottom);
}

std::string AlignText(unsigned align) {
  // Right is tested before centre and wins when both bits are set; with neither bit the text falls
  // back to left, so an align with none of the four bits gives "left|top".
  std::string h = (align & AlignRight) ? "right" : (align & AlignHCenter) ? "hcenter" : "left";
  std::string v = (align & AlignBottom) ? "bottom" : (align & AlignVCenter) ? "vcenter" : "top";
  return h + "|" + v;
}

}  // namespace

const char* PenStyleName(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
      return "Solid";
    case PenStyle::Dash:
      return "Dash";
    case PenStyle::Dot:
      return "Dot";
    case PenStyle::DashDot:
      return "DashDot";
    case PenStyle::DashDotDot:
      return "DashDotDot";
    case PenStyle::Null:
      return "Null";
  }
  // Reached only by a value outside the enumerators above.
  return "?";
}

// Position survives too, so a LineTo right after clearing still starts where the last move or line
// ended.
void TRecordingCanvas::ClearRecords() {
  Calls.clear();
  Lines.clear();
  Rectangles.clear();
  Texts.clear();
  Inverted.clear();
}

void TRecordingCanvas::SetPen(PenStyle style, Color color) {
  Style = style;
  PenColor = color;
  Calls.push_back(std::string("SetPen ") + PenStyleName(style) + " " + Hex(color));
}

void TRecordingCanvas::SetBrush(Color color) {
  Brush = color;
  Calls.push_back("SetBrush " + Hex(color));
}

void TRecordingCanvas::SetNullBrush() {
  // An empty optional keeps the null brush distinct from every colour, including 0.
  Brush.reset();
  Calls.push_back("SetNullBrush");
}

void TRecordingCanvas::SetBackgroundColor(Color color) {
  Background = color;
  Calls.push_back("SetBackgroundColor " + Hex(color));
}

void TRecordingCanvas::SetBackgroundOpaque(bool opaque) {
  Opaque = opaque;
  Calls.push_back(std::string("SetBackgroundOpaque ") + (opaque ? "1" : "0"));
}

void TRecordingCanvas::SetTextColor(Color color) {
  TextColor = color;
  Calls.push_back("SetTextColor " + Hex(color));
}

void TRecordingCanvas::SetInvertMode(bool invert) {
  Invert = invert;
  Calls.push_back(std::string("SetInvertMode ") + (invert ? "1" : "0"));
}

void TRecordingCanvas::SetClipRect(const CanvasRect& rect) {
  Clip = rect;
  Calls.push_back("SetClipRect " + RectText(rect));
}

void TRecordingCanvas::ResetClip() {
  Clip.reset();
  Calls.push_back("ResetClip");
}

void TRecordingCanvas::MoveTo(int x, int y) {
  Position = {x, y};
  Calls.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
}

void TRecordingCanvas::LineTo(int x, int y) {
  // Recorded before Position moves, since the old position is the line's start: MoveTo 65 70 then
  // LineTo 65 575 stores 65,70 to 65,575, and a further LineTo starts at 65,575.
  Lines.push_back({Position, {x, y}, Style, PenColor, Background, Opaque, Invert, Clip});
  Position = {x, y};
  Calls.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y));
}

void TRecordingCanvas::Rectangle(const CanvasRect& rect) {
  Rectangles.push_back({rect, Style, PenColor, Brush, Invert, Clip});
  Calls.push_back("Rectangle " + RectText(rect));
}

void TRecordingCanvas::InvertRect(const CanvasRect& rect) {
  Inverted.push_back(rect);
  Calls.push_back("InvertRect " + RectText(rect));
}

void TRecordingCanvas::SelectFont(const CanvasFont& font) {
  Font = font;
  std::string call = "SelectFont \"" + font.Face + "\" " + std::to_string(font.Height) + " " +
                     std::to_string(font.Weight);
  // Style words are added only when set, so a plain font's entry ends at its weight.
  if (font.Italic) call += " italic";
  if (font.Underline) call += " underline";
  if (font.StrikeOut) call += " strikeout";
  Calls.push_back(call);
}

void TRecordingCanvas::DrawText(const CanvasRect& rect, std::string_view text, unsigned align) {
  // The text is copied into a string because the view may not outlive the call.
  Texts.push_back(
      {rect, std::string(text), align, false, Font, TextColor, Background, Opaque, Clip});
  Calls.push_back("DrawText " + RectText(rect) + " " + AlignText(align) + " \"" +
                  std::string(text) + "\"");
}

void TRecordingCanvas::TextOut(int x, int y, std::string_view text, unsigned align) {
  // The point becomes a rectangle of zero size, and the true flag tells it from an empty DrawText
  // rectangle.
  Texts.push_back(
      {{x, y, x, y}, std::string(text), align, true, Font, TextColor, Background, Opaque, Clip});
  Calls.push_back("TextOut " + std::to_string(x) + " " + std::to_string(y) + " " +
                  AlignText(align) + " \"" + std::string(text) + "\"");
}

CanvasSize TRecordingCanvas::TextExtent(std::string_view text) const {
  // The width counts bytes: with the defaults, five give 40 by 16, and an empty text is 0 wide but
  // still 16 high.
  return {static_cast<int>(text.size()) * CharWidth, TextHeight};
}

CanvasResolution TRecordingCanvas::Resolution() const { return Dpi; }

Color TRecordingCanvas::SystemColor(SystemColorId id) const {
  switch (id) {
    case SystemColorId::Window:
      return WindowColor;
    case SystemColorId::ButtonFace:
      return ButtonFaceColor;
    case SystemColorId::WindowText:
      return WindowTextColor;
  }
  return 0;
}
