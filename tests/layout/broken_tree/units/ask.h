// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A core header that uses the base UI library: the checker must name it.
#include "ui/prompts.h"
