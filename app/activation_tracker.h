// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Tells a window activation by a mouse click from one by the keyboard. The toolkit reports
// activation without its cause, and the window system may deliver the activating press
// just before or just after the activation; a press on an inactive window, or the first
// press within ClickWindowMs after the activation, counts as the activating click.
// Plain logic on millisecond readings, so that it is tested without a window system.

#include <cstdint>
#include <optional>

class TActivationTracker {
 public:
  static constexpr std::int32_t ClickWindowMs = 500;

  // The window became active at `now`. Draws nothing itself: a click that activates the
  // window is reported by MousePressed, whichever of the two arrives first.
  void Activated(std::int32_t now);
  // The window lost the activation.
  void Deactivated();
  // A mouse press somewhere on the window. `windowActive`: the window was already active.
  // True: this is the activating click; the caller repaints before the press is handled.
  bool MousePressed(bool windowActive, std::int32_t now);
  // A key press or release: an activation not yet followed by a press was the keyboard's.
  void KeyEvent();

 private:
  static bool Recent(std::int32_t then, std::int32_t now);

  std::optional<std::int32_t> PressWhileInactive;
  std::optional<std::int32_t> ActivatedAt;
};
