#pragma once
// The client area of the main window: it holds the back buffer, a QImage the size of the
// client area in logical pixels, on which all graph drawing happens through Canvas. Its
// paint event only copies the touched part of the buffer to the screen. Size changes and
// mouse input are handed to the main window through the callbacks.

#include <QImage>
#include <QWidget>
#include <functional>

#include "graph/canvas.h"

struct MouseInput {
  int X = 0;  // client-area pixels
  int Y = 0;
  bool Shift = false;    // Shift key held at the time of the event
  bool Control = false;  // Ctrl key held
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
  // Mouse messages of the client area.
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
