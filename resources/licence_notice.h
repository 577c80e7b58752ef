// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Who holds the copyright of the program and under which licence it is given, in the words
// GNU programs use: the --version answers of kestrom and kestrom-export end with
// LicenceNotice(), and the About box shows the copyright and licence lines.

#include <string>

inline constexpr const char* CopyrightLine = "Copyright (C) 2026 The Kestrom developers";
inline constexpr const char* LicenceLine =
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>";

// The copyright line, the licence line and the free software and warranty lines, each
// ended by a newline: what follows the first line of a --version answer.
std::string LicenceNotice();
