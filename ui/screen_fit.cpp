// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

const QScreen* ScreenOf(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame the window system puts around the window: the platform's own where it knows it
// (the offscreen platform always, a window manager once the window is mapped), or else room
// for a title bar above and a border on each side as the style draws them.
QMargins FrameAllowance(const QWidget& window) {
  if (const QWindow* handle = window.windowHandle()) {
    const QMargins known = handle->frameMargins();
    if (!known.isNull()) return known;
  }
  const QStyle* style = window.style();
  const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
  const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight), 24);
  return {border, title + border, border, border};
}

}  // namespace

QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  const QMargins frame = FrameAllowance(window);
  const QSize area = screen->availableGeometry().size();
  return {std::max(1, area.width() - frame.left() - frame.right()),
          std::max(1, area.height() - frame.top() - frame.bottom())};
}

void ResizeInsideScreen(QWidget& window, QSize wanted) {
  // Made now, the platform's window can tell its frame where the platform knows it.
  window.winId();
  const QSize room = RoomOnScreen(window);
  const QSize size = wanted.boundedTo(room);
  window.resize(size);
  if (size == wanted) return;
  // move() places a top-level window's frame, so the frame's corner goes to the area's.
  if (const QScreen* screen = ScreenOf(window)) window.move(screen->availableGeometry().topLeft());
}
