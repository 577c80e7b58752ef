// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The base UI library reaching up into a subsystem's dialog: the checker must name it.
#include "files/ui/note_dialog.h"
