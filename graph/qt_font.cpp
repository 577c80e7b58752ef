// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/qt_font.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

// Larger sizes are no use on any page and only cost the font engine.
constexpr int MaxPixelSize = 32767;

int CellHeight(const QFont& font, const QPaintDevice& device) {
  return QFontMetrics(font, &device).height();
}

// The pixel size whose cell is the given height, as the old font mapper scales outline
// fonts; rounding of the metrics may make it one pixel taller, which is taken back.
int PixelSizeForCell(QFont font, int cell, const QPaintDevice& device) {
  font.setPixelSize(cell);
  const double height = QFontMetricsF(font, &device).height();
  int size = height > 0 ? std::max(1, static_cast<int>(std::lround(cell * cell / height))) : cell;
  font.setPixelSize(size);
  while (size > 1 && CellHeight(font, device) > cell) font.setPixelSize(--size);
  return size;
}

}  // namespace

QFont ToQFont(const CanvasFont& font, const QPaintDevice& device) {
  QFont q;
  if (font == CanvasFont{}) return q;
  if (!font.Face.empty())
    q.setFamily(QString::fromLatin1(font.Face.data(), static_cast<qsizetype>(font.Face.size())));
  if (font.Weight > 0) q.setWeight(static_cast<QFont::Weight>(std::min(font.Weight, 1000)));
  q.setItalic(font.Italic);
  q.setUnderline(font.Underline);
  q.setStrikeOut(font.StrikeOut);
  // The height last: the cell depends on the family and style.
  if (font.Height < 0)
    q.setPixelSize(font.Height < -MaxPixelSize ? MaxPixelSize : -font.Height);
  else if (font.Height > 0)
    q.setPixelSize(PixelSizeForCell(q, std::min(font.Height, MaxPixelSize), device));
  return q;
}
