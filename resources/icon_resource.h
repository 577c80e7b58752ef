// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's icons as XPM image data (32 x 32 pixels): ICON_1, the program icon of the
// main window, and ICON_2, the second icon of the About box.

extern const char* const ICON_1[];
extern const char* const ICON_2[];
