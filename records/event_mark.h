// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// An event mark: a short note on the time line of an experiment ("protein added", "stirred")
// made while it is recorded or looked at, kept beside the experiment file. Plain data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/real6.h"

// The longest text a mark keeps, in characters (8-bit).
inline constexpr std::size_t EventMarkTextLimit = 63;

// Who made a mark: the user, or the membrane analysis for an event it found on the curve.
// The marks file keeps the user's marks; the membrane file beside it keeps the others with
// their kind (membrane/membrane_file.h).
enum class EventMarkKind : std::uint8_t {
  User,
  Formed,   // the membrane formed: the first point of the run
  Plateau,  // the capacitance reached its plateau
  Rupture,  // the membrane broke
};

struct EventMark {
  // Seconds on the run's time base, the one of the points' Time (paused and stopped time
  // left out), held as stored like them.
  Real6 Time;
  // The latest point stored when the mark was made, 0-based.
  int PointIndex = 0;
  // 8-bit (Latin-1) text, at most EventMarkTextLimit characters, no control characters.
  std::string Text;
  EventMarkKind Kind = EventMarkKind::User;

  friend bool operator==(const EventMark&, const EventMark&) = default;
};

// `text` as a mark keeps it: every control character (below 0x20, 0x7F and 0x80..0x9F)
// becomes a space, and only the first EventMarkTextLimit characters stay.
std::string EventMarkText(std::string_view text);

// True for the bytes EventMarkText replaces.
constexpr bool IsEventMarkControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
