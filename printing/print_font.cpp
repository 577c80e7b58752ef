// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "printing/print_font.h"

#include <QFontInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>

#include "graph/graph_math.h"
#include "graph/qt_font.h"

namespace {

constexpr double PointsPerHundredth = 0.72;  // 72 points to the inch
constexpr int MaxCell = 32767;

}  // namespace

namespace {

// The family the font database draws `font` with, as the printout draws it: a face that is
// not installed ("Times New Roman") is replaced by the nearest one of its kind, and the font
// dialog lists only installed faces.
QFont WithFamilyFound(QFont font) {
  font.setFamily(QFontInfo(font).family());
  return font;
}

}  // namespace

QFont DialogFontOf(const LogFontRecord& font) {
  CanvasFont f;
  f.Face = font.FaceName.Get();
  f.Weight = font.Weight.Get();
  f.Italic = IsOn(font.Italic);
  f.Underline = IsOn(font.Underline);
  f.StrikeOut = IsOn(font.StrikeOut);
  const int height = font.Height.Get();
  // A pixel-size font is the same on every device; this one only measures.
  const QImage probe(1, 1, QImage::Format_RGB32);
  if (height > 0) {
    // The cell measured at 72 pixels per hundredth of an inch (7200 dpi), where a pixel of
    // the em is a hundredth of a point; a tall cell is measured smaller and scaled.
    const int cell = std::min(72 * height, MaxCell);
    f.Height = cell;
    QFont q = ToQFont(f, probe);
    q.setPointSizeF(q.pixelSize() * (72.0 * height / cell) / 100.0);
    return WithFamilyFound(q);
  }
  f.Height = 0;
  QFont q = ToQFont(f, probe);  // the application font's size
  if (height < 0) q.setPointSizeF(-height * PointsPerHundredth);
  return WithFamilyFound(q);
}

void SetDialogFont(LogFontRecord& font, const QFont& chosen) {
  double points = chosen.pointSizeF();
  if (points <= 0) points = chosen.pixelSize() * 72.0 / 96.0;  // a pixel font at 96 dpi
  const std::int64_t hundredths = RoundHalfEven(points / PointsPerHundredth);
  font.Height.Set(static_cast<std::int16_t>(-std::clamp<std::int64_t>(hundredths, 1, 32767)));
  font.Width.Set(0);
  font.Weight.Set(static_cast<std::int16_t>(chosen.weight()));
  font.Italic = chosen.italic() ? 1 : 0;
  font.Underline = chosen.underline() ? 1 : 0;
  font.StrikeOut = chosen.strikeOut() ? 1 : 0;
  const QByteArray face = chosen.family().toLatin1();
  font.FaceName.Set(std::string_view(face.constData(), static_cast<std::size_t>(face.size())));
}
