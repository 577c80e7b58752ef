// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The accelerator table MAIN_ACCEL: keys without modifier that send a command while the
// main window has the focus.

#include <array>

enum class AccelKey { F1, F2, F3, F5, R, P, S, Escape, C, M, D, X, Y };

struct AccelResource {
  AccelKey Key;
  int Command;
};

inline constexpr int MainAccelCount = 13;
extern const std::array<AccelResource, MainAccelCount> MAIN_ACCEL;

// The key's name as menus show it: "F1", "R", "Esc".
const char* AccelKeyName(AccelKey key);
