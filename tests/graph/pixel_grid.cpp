// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "pixel_grid.h"

#include <algorithm>
#include <random>

#include "graph/qt_color.h"

// Builds test images and reduces their pixels to sets, strings or a rectangle that a test can
// compare. Colour matching goes through PixelAt, so images are compared in the canvas' Color form;
// the sets feed BoundsOf.
QImage FilledImage(int width, int height, Color fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(ToQColor(fill));
  return image;
}

QImage NoiseImage(int width, int height, unsigned seed) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 rng(seed);
  // One draw per pixel, row by row: the same seed and size repeat the image exactly.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
  return image;
}

Color PixelAt(const QImage& image, int x, int y) { return ToColorRef(image.pixel(x, y)); }

PixelSet PixelsOf(const QImage& image, Color color) {
  PixelSet out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (PixelAt(image, x, y) == color) out.insert({x, y});
  return out;
}

PixelSet Differences(const QImage& a, const QImage& b) {
  PixelSet out;
  // The loops follow a's size, so b must be at least as large.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) out.insert({x, y});
  return out;
}

namespace {
// Ink is tested first, so equal ink and paper give '#'.
char Mark(Color c, Color ink, Color paper) { return c == ink ? '#' : c == paper ? '.' : '?'; }
}  // namespace

std::string RowText(const QImage& image, int y, int fromX, int toX, Color ink, Color paper) {
  std::string s;
  for (int x = fromX; x < toX; ++x) s += Mark(PixelAt(image, x, y), ink, paper);
  return s;
}

std::string ColumnText(const QImage& image, int x, int fromY, int toY, Color ink, Color paper) {
  std::string s;
  for (int y = fromY; y < toY; ++y) s += Mark(PixelAt(image, x, y), ink, paper);
  return s;
}

CanvasRect BoundsOf(const PixelSet& pixels) {
  if (pixels.empty()) return {};
  // Starts from a real pixel; starting from zeros would pin Left and Top at 0.
  CanvasRect r{pixels.begin()->first, pixels.begin()->second, pixels.begin()->first,
               pixels.begin()->second};
  for (const auto& [x, y] : pixels) {
    r.Left = std::min(r.Left, x);
    r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x);
    r.Bottom = std::max(r.Bottom, y);
  }
  // Makes the edges exclusive: the lone pixel (3, 4) gives {3, 4, 4, 5}.
  ++r.Right;
  ++r.Bottom;
  return r;
}
