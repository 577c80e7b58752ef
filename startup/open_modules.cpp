// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "startup/open_modules.h"

#include <system_error>
#include <utility>

#include "drivers/driver_loader.h"
#include "drivers/sim/claim_lock.h"
#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"

namespace {

// Picks the set of modules the program runs on, either from driver libraries or from the
// simulation. OpenModules takes the simulation at once when it is asked for; otherwise it tries
// the libraries and falls back to Simulated unless a driver directory was given. Problems gather
// in the caller's list along the way, and a simulated set also carries the reason it was chosen.
constexpr const char* FallbackNote = "; running on the simulated modules";

ModuleSet Simulated(const std::string& scenarioName, const ModuleSources& sources,
                    std::vector<std::string>* problems) {
  // An unknown name falls back to the first scenario, which requires SimScenarios() to have at
  // least one entry.
  SimScenario scenario = FindSimScenario(scenarioName).value_or(SimScenarios().front());
  std::shared_ptr<TSimTime> time = sources.Time;
  if (!time) time = std::make_shared<TRealTime>();
  auto world =
      std::make_shared<TSimWorld>(std::move(scenario), std::move(time), sources.LockDirectory);
  // A claim problem is only reported; the simulated modules are still built and returned.
  if (!world->LockProblem().empty() && problems != nullptr) {
    problems->push_back(
        "The simulated modules cannot keep their claim where other programs see "
        "it (" +
        world->LockProblem() +
        "); a second copy of the program will not notice that the modules are "
        "in use");
  }
  return MakeSimulatedModules(std::move(world));
}

}  // namespace

ModuleSources DefaultModuleSources(const std::filesystem::path& executableDirectory) {
  ModuleSources sources;
  sources.ExecutableDirectory = executableDirectory;
  sources.SystemDirectories = SystemLibraryDirectories();
  sources.LockDirectory = DefaultLockDirectory();
  return sources;
}

std::optional<ModuleSet> OpenModules(const StartOptions& options, const ModuleSources& sources,
                                     std::vector<std::string>* problems) {
  if (options.Simulate) {
    ModuleSet modules = Simulated(options.Scenario, sources, problems);
    modules.SimulatedBecause = "chosen with --simulate";
    return modules;
  }

  DriverSearch search;
  search.Directory = options.DriverDirectory;
  search.ExecutableDirectory = sources.ExecutableDirectory;
  search.SystemDirectories = sources.SystemDirectories;
  DriverLoad load = LoadDriverLibraries(search);
  // The loaded set is moved out of load, so load.Modules must not be used after this.
  if (load.Modules) return std::move(*load.Modules);
  // Drivers named on the command line are the user's intent: the simulation is no
  // stand-in for them.
  if (options.DriverDirectory) {
    if (problems != nullptr) {
      // These sentences go out without FallbackNote, because nothing is run in place of the
      // refused libraries.
      problems->insert(problems->end(), load.Problems.begin(), load.Problems.end());
    }
    return std::nullopt;
  }
  std::string because;
  for (const std::string& problem : load.Problems) {
    if (problems != nullptr) problems->push_back(problem + FallbackNote);
    // The reason keeps the bare problems, one per line and without the note: two problems A and B
    // give "A\nB". It is collected even when the caller passes no list.
    because += (because.empty() ? "" : "\n") + problem;
  }
  // This may add the claim problem to the list as well, but because is already complete and does
  // not include it.
  ModuleSet modules = Simulated(std::string(DefaultSimScenario), sources, problems);
  modules.SimulatedBecause = because.empty() ? "no driver library installed" : because;
  return modules;
}

std::optional<ModuleSet> OpenModules(const StartOptions& options,
                                     const std::filesystem::path& executableDirectory,
                                     std::vector<std::string>* problems) {
  return OpenModules(options, DefaultModuleSources(executableDirectory), problems);
}

std::filesystem::path ExecutableDirectory() {
  std::error_code error;
  // The error_code overload reports a failed read through error instead of throwing, which lets
  // the function answer with an empty path.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path();
}
