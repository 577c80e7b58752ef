// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The one place where the program's logical fonts meet Qt's fonts.

#include <QFont>

#include "graph/canvas.h"

class QPaintDevice;

// The Qt font for font on device: the face as the family, a negative height as the pixel
// size (the em), a positive one as the largest pixel size whose cell (ascent plus descent on
// device) is no taller, the weight on Qt's 1..1000 scale (400 normal, 700 bold), italic,
// underline and strike-out; what is 0 or empty stays the application font's. CanvasFont{}
// gives the application font itself. Needs a QGuiApplication.
QFont ToQFont(const CanvasFont& font, const QPaintDevice& device);
