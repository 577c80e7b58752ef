#pragma once
// Helpers shared by the driver tests: private temporary directories (never the user's
// real lock directory) and the loadable simulated library built next to the tests.

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/driver_loader.h"
#include "drivers/modules.h"
#include "drivers/sim_driver_config.h"

namespace fs = std::filesystem;

// A fresh directory (mode 0700) removed with everything in it at the end of the test.
class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "kestrom-drivers-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Path = pattern;
  }
  ~TTempDir() {
    std::error_code error;
    fs::permissions(Path, fs::perms::owner_all, error);
    fs::remove_all(Path, error);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const fs::path& path() const { return Path; }
  fs::path operator/(const std::string& name) const { return Path / name; }

 private:
  fs::path Path;
};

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

// Runs child in a forked process; it talks to the parent over the two pipe ends given.
// Returns the child's process id (the parent must waitpid it).
template <typename F>
pid_t Fork(F child) {
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 1;
    try {
      status = child();
    } catch (...) {
    }
    _exit(status);  // no test framework clean-up in the child
  }
  return pid;
}

inline int WaitFor(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One byte through a pipe: the simplest hand-shake between two processes.
inline bool SendByte(int fd) {
  const char c = 'x';
  return write(fd, &c, 1) == 1;
}
inline bool ReceiveByte(int fd) {
  char c = 0;
  return read(fd, &c, 1) == 1;
}
