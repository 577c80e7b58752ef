// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "startup/display_check.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Decides whether a display can be opened by listing the platform names to try and probing them in
// order. ProcessDisplayEnvironment and SystemDisplayProbes supply the real environment and
// connections, while CanOpenDisplay works only on what it is passed, so other values and probes
// can be put in. An unset variable becomes an empty string here, since a std::string cannot be
// built from a null pointer.
std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The platform names of a QT_QPA_PLATFORM value, without their arguments.
std::vector<std::string> PlatformNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    std::string_view entry = list.substr(0, end);
    entry = entry.substr(0, std::min(entry.find(':'), entry.size()));
    // Empty entries are dropped, so a value of ";" yields no names and the caller falls back to
    // its defaults.
    if (!entry.empty()) names.emplace_back(entry);
    // The cap matters for the last entry, which has no ';': for "xcb" end is 3, and removing 4
    // characters would run past the view.
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return names;
}

}  // namespace

bool CanOpenDisplay(const DisplayEnvironment& environment, const DisplayProbes& probes) {
  std::vector<std::string> platforms = PlatformNames(environment.QtPlatform);
  if (platforms.empty()) {
    if (environment.WaylandDisplay || environment.SessionType == "wayland") {
      platforms.emplace_back("wayland");
    }
    platforms.emplace_back("xcb");
  }
  // Unset means not asked yet. With "wayland;wayland-egl" a first refusal is remembered and the
  // second name does not connect again.
  std::optional<bool> wayland;
  std::optional<bool> x;
  for (const std::string& name : platforms) {
    if (name == "xcb") {
      if (!x) x = probes.X();
      if (*x) return true;
    } else if (name.starts_with("wayland")) {
      if (!wayland) wayland = probes.Wayland();
      if (*wayland) return true;
    } else {
      return true;
    }
  }
  return false;
}

DisplayEnvironment ProcessDisplayEnvironment() {
  DisplayEnvironment environment;
  environment.QtPlatform = EnvironmentText("QT_QPA_PLATFORM");
  // Only presence counts here, so a variable set to an empty text is still true.
  environment.WaylandDisplay = std::getenv("WAYLAND_DISPLAY") != nullptr;
  environment.SessionType = EnvironmentText("XDG_SESSION_TYPE");
  return environment;
}

DisplayProbes SystemDisplayProbes() {
  DisplayProbes probes;
  probes.Wayland = [] {
    // A socket handed over is taken by the first connection made with it: that one is Qt's.
    if (std::getenv("WAYLAND_SOCKET")) return true;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    wl_display_disconnect(display);
    return true;
  };
  probes.X = [] {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect does not return null on failure; the error state tells, and even a failed
    // connection must be passed to xcb_disconnect.
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
  };
  return probes;
}
