// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The base UI library may use its own headers and the core.
#include "graph/canvas.h"
#include "resources/message_table.h"
#include "ui/ansi_text.h"
