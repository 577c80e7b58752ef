// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/back_buffer_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

#include "graph/qt_color.h"

namespace {

MouseInput InputOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return MouseInput{p.x(), p.y(), (event.buttons() & Qt::RightButton) != 0};
}

void Call(const std::function<void(const MouseInput&)>& handler, const QMouseEvent& event) {
  if (handler) handler(InputOf(event));
}

}  // namespace

TBackBufferWidget::TBackBufferWidget(QWidget* parent) : QWidget(parent) {
  // Everything on screen comes from the buffer; the toolkit need not erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves are reported without a button held, as the rubber band and pointer need.
  setMouseTracking(true);
  // The client area takes the keyboard focus, so that no button is focused at start and
  // the space bar does not press one by surprise.
  setFocusPolicy(Qt::StrongFocus);
}

void TBackBufferWidget::ResizeBuffer(Color fill) {
  const QSize size = this->size().expandedTo(QSize(1, 1));
  Image = QImage(size, QImage::Format_RGB32);
  Image.fill(ToQColor(fill));
  update();
}

void TBackBufferWidget::Touched(const CanvasRect& rect) {
  if (rect.Right > rect.Left && rect.Bottom > rect.Top) {
    update(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
  }
}

void TBackBufferWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  // One buffer pixel per logical pixel; the painter scales to the screen's density.
  painter.drawImage(area, Image, area);
  // Between a size change and the buffer's new size nothing is left unpainted.
  const QRegion outside = QRegion(area).subtracted(QRegion(QRect(QPoint(0, 0), Image.size())));
  for (const QRect& r : outside) painter.fillRect(r, palette().base());
}

void TBackBufferWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResized) OnResized(event->size().width(), event->size().height());
}

void TBackBufferWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Call(OnLeftButtonDown, *event);
  if (event->button() == Qt::RightButton) Call(OnRightButtonDown, *event);
}

void TBackBufferWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Call(OnLeftButtonDoubleClick, *event);
  // A right double click is two presses to the zoom rectangle.
  if (event->button() == Qt::RightButton) Call(OnRightButtonDown, *event);
}

void TBackBufferWidget::mouseMoveEvent(QMouseEvent* event) {
  // While a button is held the toolkit goes on reporting moves outside the widget; the band
  // stays where the pointer left the client area.
  if (rect().contains(event->position().toPoint())) Call(OnMouseMove, *event);
}

void TBackBufferWidget::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside belongs to the window under the pointer: the drag is not ended, the
  // band stays until the next repaint and the next press starts a new one.
  if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint())) {
    Call(OnRightButtonUp, *event);
  }
}
