// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Marks for the membrane tests, and how a failure message shows one.

#include <ostream>
#include <string>

#include "records/event_mark.h"

inline void PrintTo(const EventMark& m, std::ostream* os) {
  *os << "{" << m.Time.Get() << " s, point " << m.PointIndex << ", \"" << m.Text << "\", kind "
      << static_cast<int>(m.Kind) << "}";
}

namespace membranetest {

inline EventMark Mark(double time, int index, std::string text,
                      EventMarkKind kind = EventMarkKind::User) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.PointIndex = index;
  m.Text = std::move(text);
  m.Kind = kind;
  return m;
}

}  // namespace membranetest
