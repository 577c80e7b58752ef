// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/activation_tracker.h"

bool TActivationTracker::Recent(std::int32_t then, std::int32_t now) {
  // The millisecond clock wraps like a signed 32-bit counter: compare the difference.
  const auto elapsed = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then);
  return elapsed <= static_cast<std::uint32_t>(ClickWindowMs);
}

void TActivationTracker::Activated(std::int32_t now) {
  const bool byThatPress = PressWhileInactive && Recent(*PressWhileInactive, now);
  PressWhileInactive.reset();
  // A press that came first has already been reported; only a press yet to come can be
  // the activating click.
  if (byThatPress) {
    ActivatedAt.reset();
  } else {
    ActivatedAt = now;
  }
}

void TActivationTracker::Deactivated() {
  PressWhileInactive.reset();
  ActivatedAt.reset();
}

bool TActivationTracker::MousePressed(bool windowActive, std::int32_t now) {
  if (!windowActive) {
    PressWhileInactive = now;
    return true;
  }
  if (ActivatedAt && Recent(*ActivatedAt, now)) {
    ActivatedAt.reset();
    return true;
  }
  ActivatedAt.reset();
  return false;
}

void TActivationTracker::KeyEvent() { ActivatedAt.reset(); }
