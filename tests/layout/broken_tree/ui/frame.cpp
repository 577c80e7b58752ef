// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The base UI library reaching up into the window: the checker must name it.
#include "app/main_window.h"
