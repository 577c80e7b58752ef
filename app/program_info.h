// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Name and version of the program, as shown by --version and the About box.

inline constexpr const char* ProgramName = "Kestrom";
const char* ProgramVersion();
