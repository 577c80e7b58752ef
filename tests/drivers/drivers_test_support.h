// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Helpers shared by the driver tests: the loadable simulated library built next to the
// tests and the loader's fixture libraries, with private temporary directories (never the
// user's real lock directory) and child processes from tests/support.

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/driver_loader.h"
#include "drivers/modules.h"
#include "drivers/sim/sim_driver_config.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

// Where the build put the loadable simulated modules and the loader test fixtures.
inline fs::path SimLibraryDirectory() { return KESTROM_SIM_LIBS; }
inline fs::path FixtureDirectory() { return KESTROM_TEST_FIXTURES; }

// The loadable simulated modules, loaded through the real loader, then started afresh in
// scenario on virtual time with their claims in lockDirectory. Empty when they do not load.
inline ModuleSet LoadSimLibraries(const std::string& scenario, const fs::path& lockDirectory,
                                  std::vector<std::string>* problems = nullptr) {
  DriverSearch search;
  search.Directory = SimLibraryDirectory();
  DriverLoad load = LoadDriverLibraries(search);
  if (problems != nullptr) *problems = load.Problems;
  if (!load.Modules) return {};
  // The loader holds the library open; this second handle only reaches the set-up hook.
  void* handle = dlopen((SimLibraryDirectory() / KapmodLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {};
  void* address = dlsym(handle, "KestromSimConfigure");
  KestromSimConfigureFunction configure = nullptr;
  std::memcpy(&configure, &address, sizeof configure);
  const int ok = configure != nullptr ? configure(scenario.c_str(), lockDirectory.c_str(), 1) : 0;
  dlclose(handle);
  if (ok == 0) return {};
  return std::move(*load.Modules);
}
