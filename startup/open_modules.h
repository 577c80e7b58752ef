#pragma once
// Choosing the modules at start-up: the simulated ones when asked for with --simulate,
// else the driver libraries (--drivers DIR, the program's directory, the system's library
// directories), else the simulated ones. How main() uses it:
//
//   const StartOptions options = ParseStartOptions(argc, argv, ProgramVersion());
//   if (options.Action != StartAction::Run) { print options.Text; return options.ExitStatus; }
//   std::vector<std::string> warnings;
//   ModuleSet modules = OpenModules(options, ExecutableDirectory(), &warnings);
//   ... the main window shows each warning in a message box once it is up.

#include <filesystem>
#include <memory>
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

// The modules to run on; never fails. Each refusal of a driver library, and each problem of
// the simulated modules, adds one user-facing sentence to *warnings (may be null), such as
// "libkapmod.so in /opt/lab lacks KapmodZero; running on the simulated modules".
// Loading may run the libraries' initialisation; nothing else blocks.
ModuleSet OpenModules(const StartOptions& options, const ModuleSources& sources,
                      std::vector<std::string>* warnings);
ModuleSet OpenModules(const StartOptions& options, const std::filesystem::path& executableDirectory,
                      std::vector<std::string>* warnings);

// The directory of the running program, from /proc/self/exe (not from argv[0], which the
// caller controls); empty when unknown.
std::filesystem::path ExecutableDirectory();
