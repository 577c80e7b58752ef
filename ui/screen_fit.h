// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Top-level windows inside the screen they open on: a window asks for the size it would
// like, and gets it where the screen's available area (without panels and docks) has room,
// less where it has not. Logical pixels throughout: at scale factor 2 a screen of 1400 x 900
// pixels has room for 700 x 450. UI thread only.

#include <QSize>

class QWidget;

// The largest size (without the window system's frame) that `window` can have on the
// screen it opens on and still lie wholly inside that screen's available area, its frame
// included. Where the platform does not know the frame yet (a window manager's, before the
// window is shown), room is left for a title bar and borders as the style draws them.
QSize RoomOnScreen(const QWidget& window);

// Makes the platform's window of a top-level window that has not been shown, and gives it
// its first size: `wanted`, made no larger than RoomOnScreen. Where it had to be made
// smaller it is also placed at the available area's top left corner, frame included;
// otherwise the window system places it.
void ResizeInsideScreen(QWidget& window, QSize wanted);
