// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Includes that only look alike are allowed.
#include "units/guide.h"
#include "build/app.h"
