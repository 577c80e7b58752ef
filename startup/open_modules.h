// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Choosing the modules at start-up: the simulated ones when asked for with --simulate,
// else the driver libraries (--drivers DIR, the program's directory, the system's library
// directories), else the simulated ones. Driver libraries named with --drivers are wanted
// explicitly: when they cannot be used the program does not start. How main() uses it:
//
//   const StartOptions options = ParseStartOptions(argc, argv, ProgramVersion());
//   if (options.Action != StartAction::Run) { print options.Text; return options.ExitStatus; }
//   std::vector<std::string> problems;
//   std::optional<ModuleSet> modules = OpenModules(options, ExecutableDirectory(), &problems);
//   if (!modules) { each problem on standard error; return 2; }
//   ... the main window shows each problem in a message box once it is up.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/modules.h"
#include "drivers/sim/sim_time.h"
#include "startup/start_options.h"

struct ModuleSources {
  std::filesystem::path ExecutableDirectory;             // where the program lies
  std::vector<std::filesystem::path> SystemDirectories;  // searched after it
  std::filesystem::path LockDirectory;  // the simulated modules' claims (empty: this process)
  std::shared_ptr<TSimTime> Time;       // the simulated modules' time; null: real time
};

// The program's sources: SystemLibraryDirectories() and DefaultLockDirectory(), real time.
ModuleSources DefaultModuleSources(const std::filesystem::path& executableDirectory);

// The modules to run on. Each refusal of a driver library, and each problem of the
// simulated modules, adds one user-facing sentence to *problems (may be null). When the
// libraries of --drivers DIR are refused, returns nullopt and *problems says why, such as
// "libkapmod.so in /opt/lab lacks KapmodZero". A refusal anywhere else runs the simulated
// modules, and its sentence says so: "...; running on the simulated modules". The
// simulated modules carry why they run (ModuleSet::SimulatedBecause).
// Loading may run the libraries' initialisation; nothing else blocks.
std::optional<ModuleSet> OpenModules(const StartOptions& options, const ModuleSources& sources,
                                     std::vector<std::string>* problems);
std::optional<ModuleSet> OpenModules(const StartOptions& options,
                                     const std::filesystem::path& executableDirectory,
                                     std::vector<std::string>* problems);

// The directory of the running program, from /proc/self/exe (not from argv[0], which the
// caller controls); empty when unknown.
std::filesystem::path ExecutableDirectory();
