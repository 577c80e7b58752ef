// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The Canvas of the screen: the painter canvas over the window's QImage back buffer, a
// painter opened per operation (see painter_canvas.h for the rules).

#include <QImage>
#include <functional>
#include <utility>

#include "graph/painter_canvas.h"

class TImageCanvas : public TPainterCanvas {
 public:
  // image: borrowed, must outlive the canvas; a 32-bit format (the back buffer is
  // Format_RGB32). The canvas follows the image when it is assigned another size.
  explicit TImageCanvas(QImage& image, std::function<void(const CanvasRect&)> touched = {})
      : TPainterCanvas(image, std::move(touched)) {}
};
