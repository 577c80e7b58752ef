// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Finding and loading the three driver libraries libkapmod.so, libvoltan.so and
// libticklib.so. Only absolute paths are opened: the directory named by the user, else the
// program's own directory, else the system's library directories; never the current
// working directory, so that opening files in a folder cannot make the program run code
// from it. The three come from one directory when the user names one or when the program's
// directory holds any of them; from the system directories each is looked up on its own.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drivers/modules.h"

inline constexpr const char* KapmodLibraryName = "libkapmod.so";
inline constexpr const char* VoltanLibraryName = "libvoltan.so";
inline constexpr const char* TicklibLibraryName = "libticklib.so";

struct DriverSearch {
  std::optional<std::filesystem::path> Directory;        // --drivers DIR: only there
  std::filesystem::path ExecutableDirectory;             // else here, when not empty
  std::vector<std::filesystem::path> SystemDirectories;  // else here, in this order
};

struct DriverLoad {
  // The three modules when every library loaded; empty otherwise.
  std::optional<ModuleSet> Modules;
  // False when no library was asked for or found anywhere: then the simulated modules are
  // the plain default and nothing needs to be said.
  bool Wanted = false;
  // One sentence per refusal, naming the library, where it is and why, for example
  // "libkapmod.so in /opt/lab lacks KapmodZero".
  std::vector<std::string> Problems;
};

// Loads the libraries. Never throws; a library that cannot serve is reported, never run
// half-way (a library that loads is asked only for its interface version before the rest
// of its operations are checked). Nothing is loaded from a place others may change: a
// library or directory writable by every user, or a directory below one that every user may
// write without the sticky bit, refuses the set.
DriverLoad LoadDriverLibraries(const DriverSearch& search);

// The system's library directories: the absolute entries of LD_LIBRARY_PATH, the dynamic
// linker's own search list and the directories of /etc/ld.so.conf; relative entries (which
// would mean the current directory) are left out. No duplicates.
std::vector<std::filesystem::path> SystemLibraryDirectories();
