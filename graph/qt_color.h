// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The one place where the program's 0x00BBGGRR colour values meet Qt's colours.

#include <QColor>
#include <QRgb>

#include "graph/canvas.h"

// Red from the lowest byte; the top byte (palette flags on the old platform) is ignored.
QColor ToQColor(Color color);
// The colour value of an opaque Qt colour (alpha ignored).
Color ToColorRef(QRgb rgb);
inline Color ToColorRef(const QColor& color) { return ToColorRef(color.rgb()); }
