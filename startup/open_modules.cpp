/*
 * Decides which set of modules the program runs on and collects the reasons when it is not the
 * wanted one. Driver libraries are tried unless simulation was requested, and the simulated
 * modules are the last resort, so a failed load ends in warnings and not in an error.
 */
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

constexpr const char* FallbackNote = "; running on the simulated modules";

ModuleSet Simulated(const std::string& scenarioName, const ModuleSources& sources,
                    std::vector<std::string>* warnings) {
  // An unknown name falls back to the first scenario.
  SimScenario scenario = FindSimScenario(scenarioName).value_or(SimScenarios().front());
  std::shared_ptr<TSimTime> time = sources.Time;
  if (!time) time = std::make_shared<TRealTime>();
  auto world =
      std::make_shared<TSimWorld>(std::move(scenario), std::move(time), sources.LockDirectory);
  // A lock problem is only reported; the world is used all the same.
  if (!world->LockProblem().empty() && warnings != nullptr) {
    warnings->push_back(
        "The simulated modules cannot keep their claim where other programs see "
        "it (" +
        world->LockProblem() +
        "); a second copy of the program will not notice that the modules are "
        "in use");
  }
  return MakeSimulatedModules(std::move(world));
}

}  // namespace

// Time stays null, which Simulated turns into a TRealTime.
ModuleSources DefaultModuleSources(const std::filesystem::path& executableDirectory) {
  ModuleSources sources;
  sources.ExecutableDirectory = executableDirectory;
  sources.SystemDirectories = SystemLibraryDirectories();
  sources.LockDirectory = DefaultLockDirectory();
  return sources;
}

ModuleSet OpenModules(const StartOptions& options, const ModuleSources& sources,
                      std::vector<std::string>* warnings) {
  // Returns before the search, so a requested simulation loads no driver library.
  if (options.Simulate) return Simulated(options.Scenario, sources, warnings);

  DriverSearch search;
  search.Directory = options.DriverDirectory;
  search.ExecutableDirectory = sources.ExecutableDirectory;
  search.SystemDirectories = sources.SystemDirectories;
  DriverLoad load = LoadDriverLibraries(search);
  // Problems met on the way to a successful load are dropped here.
  if (load.Modules) return std::move(*load.Modules);
  if (warnings != nullptr) {
    for (const std::string& problem : load.Problems) warnings->push_back(problem + FallbackNote);
  }
  // Without --simulate no scenario was chosen, so the default one is named explicitly.
  return Simulated(std::string(DefaultSimScenario), sources, warnings);
}

ModuleSet OpenModules(const StartOptions& options, const std::filesystem::path& executableDirectory,
                      std::vector<std::string>* warnings) {
  return OpenModules(options, DefaultModuleSources(executableDirectory), warnings);
}

std::filesystem::path ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // An empty path tells the caller that the link could not be read.
  if (error) return {};
  return self.parent_path();
}
