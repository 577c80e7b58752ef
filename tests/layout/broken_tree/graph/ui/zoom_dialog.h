// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A dialog that reaches up into the window: the checker must name it.
#include "app/template_dialog.h"
