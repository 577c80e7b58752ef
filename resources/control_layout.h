// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The controls of the main window's top rows: nine push buttons, five black frames and
// the five status fields. Positions are logical pixels from the top-left corner of the
// client area; the toolkit scales them on high-density screens.

#include <array>

struct ControlRect {
  int X;
  int Y;
  int Width;
  int Height;
};

struct ButtonResource {
  int Id;  // the command the button sends
  const char* Text;
  int X;
};

inline constexpr int ButtonY = 22;
inline constexpr int ButtonWidth = 61;
inline constexpr int ButtonHeight = 25;
inline constexpr int MainButtonCount = 9;
// In creation order (which is also the keyboard focus order).
extern const std::array<ButtonResource, MainButtonCount> MainButtons;

// Frames without id or text, each around one status field, created before the fields.
inline constexpr int StatusFrameCount = 5;
extern const std::array<ControlRect, StatusFrameCount> StatusFrames;

struct StatusFieldResource {
  int Id;
  ControlRect Rect;
};

// Left-aligned static texts, initially empty.
inline constexpr int StatusFieldCount = 5;
extern const std::array<StatusFieldResource, StatusFieldCount> StatusFieldLayout;
