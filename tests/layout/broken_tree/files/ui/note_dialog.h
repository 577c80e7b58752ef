// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A dialog in its folder's ui/ sub-folder may use the base UI library and the core.
#include "files/window_note.h"
#include "ui/edit_dialog.h"
