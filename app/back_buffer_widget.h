// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The client area of the main window: it holds the back buffer, a QImage the size of the
// client area in logical pixels, on which all graph drawing happens through Canvas. Its
// paint event only copies the touched part of the buffer to the screen. Size changes and
// mouse input are handed to the main window through the callbacks.
//
// The mouse is reported as a window without pointer capture sees it: moves and a
// right-button release outside the client area are not reported (the toolkit would send
// them while a button is held), and a left double click is the double-click message alone,
// after the press of its first click.

#include <QImage>
#include <QWidget>
#include <functional>

#include "graph/canvas.h"

// A mouse message of the client area. The modifier keys are not part of it: the picking
// reads them when it handles the press, as they are then.
struct MouseInput {
  int X = 0;  // client-area pixels
  int Y = 0;
  bool RightButton = false;  // the right button is held (during a move)
};

class TBackBufferWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TBackBufferWidget(QWidget* parent = nullptr);

  QImage& Buffer() { return Image; }
  const QImage& Buffer() const { return Image; }

  // Gives the buffer the widget's current size, every pixel `fill`. Drops what was drawn:
  // the caller redraws it. No canvas may be drawing on the buffer meanwhile.
  void ResizeBuffer(Color fill);

  // A rectangle of the buffer has changed: copy it to the screen at the next paint.
  void Touched(const CanvasRect& rect);

  // Called after every size change with the new client width and height.
  std::function<void(int width, int height)> OnResized;
  // Mouse messages of the client area: presses of the left and the right button, a left
  // double click (a right one is a press), moves inside the area and the right button's
  // release inside it.
  std::function<void(const MouseInput&)> OnLeftButtonDown;
  std::function<void(const MouseInput&)> OnLeftButtonDoubleClick;
  std::function<void(const MouseInput&)> OnRightButtonDown;
  std::function<void(const MouseInput&)> OnMouseMove;
  std::function<void(const MouseInput&)> OnRightButtonUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage Image;
};
