// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Small helpers for tests that read the pixels of a QImage back buffer.

#include <QImage>
#include <set>
#include <string>
#include <utility>

#include "graph/canvas.h"

using PixelSet = std::set<std::pair<int, int>>;

// The colours the pixel tests draw with (0x00BBGGRR, as the canvas takes them).
inline constexpr Color Black = 0x00000000;
inline constexpr Color White = 0x00FFFFFF;
inline constexpr Color Red = 0x000000FF;
inline constexpr Color Green = 0x0000FF00;
inline constexpr Color Blue = 0x00FF0000;

// A Format_RGB32 image filled with one colour.
QImage FilledImage(int width, int height, Color fill);
// The same size, every pixel from a fixed pseudo-random sequence.
QImage NoiseImage(int width, int height, unsigned seed);

Color PixelAt(const QImage& image, int x, int y);
// The pixels of one colour, and the pixels that differ between two images of one size.
PixelSet PixelsOf(const QImage& image, Color color);
PixelSet Differences(const QImage& a, const QImage& b);

// A row of pixels as text: `ink` as '#', `paper` as '.', anything else as '?'.
std::string RowText(const QImage& image, int y, int fromX, int toX, Color ink, Color paper);
std::string ColumnText(const QImage& image, int x, int fromY, int toY, Color ink, Color paper);

// The smallest rectangle holding the pixels (Right/Bottom exclusive); empty set: all zero.
CanvasRect BoundsOf(const PixelSet& pixels);
