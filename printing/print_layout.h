// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The printed page of an experiment: its geometry in printer pixels, the frame with its
// tick marks, the header strip with the title, the fifteen lines of header data and the
// capacitance curve, all drawn through Canvas, so that a printer, a PDF and an image in the
// tests get the same page.
//
// A page is printed from the experiment in memory, borrowed for one call and only read: its
// method (header texts, damping, period, axis texts), options (frame size, margins, print
// font, colours), both axes (the screen's, a zoom included), points, event marks (in time
// order), Untitled and FileTitle (the experiment file's name as the caption shows it, ANSI).
//
// Plain C++, single-threaded, never blocks. The canvas is borrowed for one call; it stands
// for the printer's page, origin at the top left corner of its printable area, y downwards,
// in device pixels at the canvas' Resolution().

#include <cstdint>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "records/options_record.h"

struct Experiment;

// The print range chosen in the print dialog: the whole page, or the curve alone at the
// place the whole page puts it.
enum class PrintRange { All, Selection };

// The frame on the page, in printer pixels. Each edge is limited to the signed 16-bit range
// of device coordinates, so that frame sizes and margins far beyond any paper give a frame
// that lies (partly) off the page rather than coordinates that wrap.
struct PrintFrameRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // The lower edge of the header strip, T + H div 12.
  int HeaderBottom() const { return Top + Height() / 12; }
  // The middle line, (T + B) div 2: the text block above it, the graph area below.
  int Middle() const { return (Top + Bottom) / 2; }
  friend bool operator==(const PrintFrameRect&, const PrintFrameRect&) = default;
};

inline constexpr int MinDeviceCoordinate = -32768;
inline constexpr int MaxDeviceCoordinate = 32767;

// The frame for the page setup of `options` on a device of `dpi` dots per inch: the margins
// and the frame size in centimetres converted with px = dpi.X / 2.54 and py = dpi.Y / 2.54
// (each rounded to Real6) and rounded to pixels half to even. The default page setup at
// 300 x 300 dpi gives (236, 118, 2126, 2953).
PrintFrameRect PrintFrameFor(const OptionsRecord& options, CanvasResolution dpi);

// The print font: the stored logical font with its height, taken in hundredths of an inch,
// converted to device pixels of a device with `dpiY` vertical dots per inch, its sign (cell
// or character height) kept. Face, weight, italic, underline and strike-out as stored; the
// width, escapement, orientation, character set, precisions, quality and pitch have no
// counterpart in the canvas font and are not used.
CanvasFont PrintFontFor(const LogFontRecord& font, int dpiY);

// Header line k (0..14) of the text block: "File:     " and the name of the experiment file
// ("File:" alone while untitled), "Date:     ", "Time:     ", "Name:     ", "Operator: "
// with the method's texts, the six description lines as they are, "Damping:  20 %",
// "Period:   0.1 s" (one decimal), "X Axis:   0 .. 100 s" and "Y Axis:   0 .. 5 nF".
// Other k give the empty text.
std::string HeaderLine(int k, const Experiment& experiment);

// The frame outline, the header line, the middle line, the zero lines of axes that have
// zero strictly inside and the tick marks: ten per axis, a tenth of the width and a
// twentieth of the height apart, counted from the zero lines or else from the right and the
// bottom edge. Solid black 1-pixel pen, the inside of the frame white. The zero lines are
// those of the experiment's two axes.
void PrintFrame(const PrintFrameRect& frame, Canvas& canvas, const Experiment& experiment);

// The title "Kestrom" centred in the header strip and the fifteen header lines at their
// rows, in `font` and the options' FontColor; the lines are clipped to the frame.
void PrintHeader(const PrintFrameRect& frame, Canvas& canvas, const CanvasFont& font,
                 const Experiment& experiment);

// The lines of the experiment's event marks for a room of `rows` lines: each mark as the
// window's readout shows it ("Mark 12.5 s: protein added", the time in the time axis' unit),
// as long as they all fit; else the first rows - 1 marks and "and N more" for the rest.
// None for no room.
std::vector<std::string> MarkLines(const Experiment& experiment, int rows);

// The event marks below the header block: from the line under the fifteenth header line,
// one a line at the height of the font's cell, as many as fit above the middle line
// (MarkLines), in `font` and the options' FontColor, clipped to the text block.
void PrintMarks(const PrintFrameRect& frame, Canvas& canvas, const CanvasFont& font,
                const Experiment& experiment);

// Every stored point joined to the previous one, in a solid 1-pixel pen of the options'
// PrintLineColor, clipped to the graph area (L, ym)-(R, B). Points mapped beyond the 16-bit
// device range are not drawn there: a segment that leaves the range is cut at its edge by
// computation on its own line, so the part inside the graph area keeps its course.
void PrintCurve(const PrintFrameRect& frame, Canvas& canvas, const Experiment& experiment);

// The whole page on a fresh canvas: the frame and the print font for the canvas'
// resolution, then PrintFrame, PrintHeader and PrintMarks (not for Selection) and
// PrintCurve.
void PrintPage(Canvas& canvas, const Experiment& experiment, PrintRange range);

// The program's title in the header strip.
inline constexpr const char* PrintTitle = "Kestrom";
