// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/program_info.h"

const char* ProgramVersion() { return "0.1.0"; }
