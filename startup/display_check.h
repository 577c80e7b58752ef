// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Whether the program can open a display, asked before QApplication is made. Without one,
// Qt ends the program with its own message ("Reinstalling the application may fix this
// problem") and status 134; the program says NoDisplayMessage instead and ends with status 1.
//
// The platforms looked at are those Qt tries: the ones QT_QPA_PLATFORM names (a list
// separated by ';', each name with optional ":arguments"); when it is unset, wayland and
// then xcb if WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", else xcb alone. A
// display can be opened when one of them answers: xcb when the X server of DISPLAY accepts
// a connection, wayland (and wayland-egl) when the compositor's socket does (WAYLAND_DISPLAY,
// by default wayland-0, in XDG_RUNTIME_DIR) or a socket was handed over in WAYLAND_SOCKET.
// Any other platform (offscreen, vnc, eglfs ...) needs no display server and counts as one
// that can be opened: Qt says itself when it cannot start it.

#include <functional>
#include <string>

// What the choice depends on, from the environment.
struct DisplayEnvironment {
  std::string QtPlatform;       // QT_QPA_PLATFORM, empty when unset
  bool WaylandDisplay = false;  // WAYLAND_DISPLAY is set
  std::string SessionType;      // XDG_SESSION_TYPE, empty when unset
};

// Each answers whether that display server takes a connection now; may block as long as
// connecting does (an X server on another host).
struct DisplayProbes {
  std::function<bool()> Wayland;
  std::function<bool()> X;
};

inline constexpr const char* NoDisplayMessage =
    "kestrom: cannot open the display (DISPLAY or WAYLAND_DISPLAY not set or unreachable)\n";

// True when one of the platforms Qt would try can be opened; asks the probes of those
// platforms only, each at most once, in Qt's order, and stops at the first that answers.
bool CanOpenDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes);

// The environment of this process.
DisplayEnvironment ProcessDisplayEnvironment();

// Probes that connect to the display servers as Qt does (libwayland-client and libxcb) and
// disconnect again at once.
DisplayProbes SystemDisplayProbes();
