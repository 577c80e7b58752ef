// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/driver_loader.h"

#include <dlfcn.h>
#include <glob.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "drivers/driver_library.h"
#include "drivers/loaded_kapmod.h"
#include "drivers/loaded_ticklib.h"
#include "drivers/loaded_voltan.h"

namespace fs = std::filesystem;

namespace {

const std::array<const char*, 3> LibraryNames = {KapmodLibraryName, VoltanLibraryName,
                                                 TicklibLibraryName};

bool IsFile(const fs::path& file) {
  std::error_code error;
  return fs::exists(file, error);
}

fs::path AbsoluteDirectory(const fs::path& directory) {
  std::error_code error;
  fs::path result = fs::absolute(directory, error);
  if (error) return directory;
  return result.lexically_normal();
}

std::string WhereText(const fs::path& file) {
  fs::path directory = file.parent_path();
  return file.filename().string() + " in " + directory.string();
}

void AddDirectory(std::vector<fs::path>& list, const std::string& entry) {
  if (entry.empty() || entry[0] != '/') return;  // relative: would search the current dir
  fs::path path = fs::path(entry).lexically_normal();
  if (path.has_filename() == false && path != "/") path = path.parent_path();
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

void AddSeparated(std::vector<fs::path>& list, const std::string& text, const std::string& seps) {
  std::string entry;
  for (char c : text + seps.substr(0, 1)) {
    if (seps.find(c) != std::string::npos) {
      AddDirectory(list, entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
}

void ReadLdSoConf(std::vector<fs::path>& list, const fs::path& file, int depth) {
  if (depth > 4) return;  // include loops
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "include") {
      std::string pattern;
      while (words >> pattern) {
        if (pattern[0] != '/') pattern = (file.parent_path() / pattern).string();
        glob_t found{};
        if (glob(pattern.c_str(), 0, nullptr, &found) == 0) {
          for (std::size_t i = 0; i < found.gl_pathc; ++i) {
            ReadLdSoConf(list, found.gl_pathv[i], depth + 1);
          }
        }
        globfree(&found);
      }
    } else if (first != "hwcap") {
      AddSeparated(list, line, " \t:,=");
    }
  }
}

void AddLinkerSearchList(std::vector<fs::path>& list) {
  void* self = dlopen(nullptr, RTLD_LAZY);
  if (self == nullptr) return;
  Dl_serinfo size{};
  if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    // Dl_serinfo ends in a flexible array: allocate what the linker asked for.
    std::unique_ptr<unsigned char[]> storage(new unsigned char[size.dls_size]);
    auto* info = reinterpret_cast<Dl_serinfo*>(storage.get());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt; ++i) {
        if (info->dls_serpath[i].dls_name != nullptr) {
          AddDirectory(list, info->dls_serpath[i].dls_name);
        }
      }
    }
  }
  dlclose(self);
}

// Why code in `directory` could be somebody else's; empty when it cannot. Refused, as for
// the library files, is a directory writable by every user, and a directory above it that
// every user may write without the sticky bit (anybody could rename the directory away and
// put their own in its place; the sticky bit of /tmp prevents that). Write access of the
// group is the group's business, as for the files. Both the path as named (a symbolic link
// counts by the directory holding it) and the resolved path are walked up to the root.
// `itself` names the directory in the sentence ("it", "its directory", a path).
std::string UnsafeDirectoryReason(const fs::path& directory, const std::string& itself) {
  const fs::path named = AbsoluteDirectory(directory);
  std::error_code error;
  const fs::path real = fs::canonical(named, error);
  if (error) return itself + " cannot be examined (" + error.message() + ")";
  for (const fs::path& start : {real, named}) {
    bool first = true;
    for (fs::path p = start;; p = p.parent_path()) {
      struct stat info {};
      if (lstat(p.c_str(), &info) != 0) {
        return p.string() + " cannot be examined (" + std::strerror(errno) + ")";
      }
      const bool everybodyWrites = S_ISDIR(info.st_mode) && (info.st_mode & S_IWOTH) != 0;
      if (everybodyWrites && (first || (info.st_mode & S_ISVTX) == 0)) {
        return (first ? itself : p.string()) + " is writable by every user";
      }
      first = false;
      if (p == p.parent_path()) break;
    }
  }
  return {};
}

// Why a library file must not be loaded, found without loading it: the file itself (see
// TDriverLibrary::RefusalBeforeLoading), its own directory (unless the caller checked it)
// and the directory of every file that a symbolic link on the way leads to.
std::string UnsafeLibraryReason(const fs::path& file, bool directoryChecked) {
  std::string refusal = TDriverLibrary::RefusalBeforeLoading(file);
  if (!refusal.empty()) return refusal;
  if (!directoryChecked) {
    std::string why = UnsafeDirectoryReason(file.parent_path(), "its directory");
    if (!why.empty()) return why;
  }
  std::error_code error;
  fs::path current = file;
  for (int hops = 0; hops < 40 && fs::is_symlink(current, error); ++hops) {
    const fs::path target = fs::read_symlink(current, error);
    if (error) break;
    current = (target.is_absolute() ? target : current.parent_path() / target).lexically_normal();
    const fs::path directory = current.parent_path();
    std::string why = UnsafeDirectoryReason(directory, directory.string());
    if (!why.empty()) return why;
  }
  return {};
}

// Loads one library and its module; null with a sentence in problems when refused.
template <typename Module, typename Adapter>
std::unique_ptr<Module> LoadOne(const fs::path& file, std::vector<std::string>& problems) {
  std::string why;
  std::shared_ptr<TDriverLibrary> library = TDriverLibrary::Open(file, &why);
  if (!library) {
    problems.push_back(WhereText(file) + " cannot be loaded (" + why + ")");
    return nullptr;
  }
  std::unique_ptr<Module> module = Adapter::Load(std::move(library), &why);
  if (!module) problems.push_back(WhereText(file) + " " + why);
  return module;
}

// The three libraries of a set, where they were found.
struct DriverFiles {
  std::array<fs::path, 3> Files;  // in the order of LibraryNames; empty: not found
  std::string MissingWhere;       // where a missing one was looked for ("in DIR")
  // True when the three come from one directory whose safety was checked as a whole.
  bool OneDirectoryChecked = false;
};

// The three names in `directory`, judged as a whole first: refused, with the problem
// noted, when it is unsafe. `what` names it ("The driver directory").
std::optional<DriverFiles> FilesIn(const std::string& what, const fs::path& directory,
                                   DriverLoad& result) {
  const std::string why = UnsafeDirectoryReason(directory, "it");
  if (!why.empty()) {
    result.Problems.push_back(what + " " + directory.string() + " cannot be used (" + why + ")");
    return std::nullopt;
  }
  DriverFiles found;
  found.OneDirectoryChecked = true;
  for (std::size_t i = 0; i < found.Files.size(); ++i) found.Files[i] = directory / LibraryNames[i];
  found.MissingWhere = "in " + directory.string();
  return found;
}

// The set of the driver directory named on the command line: wanted, whatever is there.
std::optional<DriverFiles> FilesInDriverDirectory(const fs::path& named, DriverLoad& result) {
  result.Wanted = true;
  const fs::path directory = AbsoluteDirectory(named);
  std::error_code error;
  if (!fs::is_directory(directory, error)) {
    result.Problems.push_back(
        "The driver directory " + directory.string() +
        (fs::exists(directory, error) ? " is not a directory" : " does not exist"));
    return std::nullopt;
  }
  return FilesIn("The driver directory", directory, result);
}

// The installed set: in the program's directory when any of the three is there, else each
// from the first system directory that holds it. Nothing when none is found anywhere: no
// set is wanted then.
std::optional<DriverFiles> FindInstalledFiles(const DriverSearch& search, DriverLoad& result) {
  const fs::path exeDirectory = search.ExecutableDirectory.empty()
                                    ? fs::path()
                                    : AbsoluteDirectory(search.ExecutableDirectory);
  const bool inExeDirectory =
      !exeDirectory.empty() && std::any_of(LibraryNames.begin(), LibraryNames.end(),
                                           [&](const char* n) { return IsFile(exeDirectory / n); });
  DriverFiles found;
  if (inExeDirectory) {
    result.Wanted = true;
    std::optional<DriverFiles> there = FilesIn("The program's directory", exeDirectory, result);
    if (!there) return std::nullopt;
    found = std::move(*there);
  } else {
    for (std::size_t i = 0; i < found.Files.size(); ++i) {
      for (const fs::path& directory : search.SystemDirectories) {
        if (directory.is_absolute() && IsFile(directory / LibraryNames[i])) {
          found.Files[i] = directory / LibraryNames[i];
          break;
        }
      }
    }
    found.MissingWhere = "in the system's library directories";
  }
  result.Wanted =
      std::any_of(found.Files.begin(), found.Files.end(), [](auto& f) { return !f.empty(); });
  if (!result.Wanted) return std::nullopt;
  return found;
}

// True when the set is refused, every problem noted: a library is missing (a half set
// cannot measure), or one of them is unsafe. Nothing of a set runs unless every file of it
// is safe: loading runs a library's code (its constructor functions), so all three are
// judged before the first is loaded.
bool RefuseFiles(const DriverFiles& found, DriverLoad& result) {
  for (std::size_t i = 0; i < found.Files.size(); ++i) {
    if (found.Files[i].empty() || !IsFile(found.Files[i])) {
      result.Problems.push_back(std::string(LibraryNames[i]) + " was not found " +
                                found.MissingWhere);
    }
  }
  if (!result.Problems.empty()) return true;
  for (const fs::path& file : found.Files) {
    const std::string why = UnsafeLibraryReason(file, found.OneDirectoryChecked);
    if (!why.empty())
      result.Problems.push_back(WhereText(file) + " cannot be loaded (" + why + ")");
  }
  return !result.Problems.empty();
}

// Loads the three libraries of a set judged safe, and names where they come from.
void LoadSet(const std::array<fs::path, 3>& files, DriverLoad& result) {
  ModuleSet set;
  set.Kapmod = LoadOne<TKapmod, TLoadedKapmod>(files[0], result.Problems);
  set.Voltan = LoadOne<TVoltan, TLoadedVoltan>(files[1], result.Problems);
  set.Ticklib = LoadOne<TTicklib, TLoadedTicklib>(files[2], result.Problems);
  if (!result.Problems.empty()) return;

  const bool oneDirectory = files[0].parent_path() == files[1].parent_path() &&
                            files[0].parent_path() == files[2].parent_path();
  if (oneDirectory) {
    set.Origin = "driver libraries in " + files[0].parent_path().string();
  } else {
    set.Origin = "driver libraries " + WhereText(files[0]) + ", " + WhereText(files[1]) + ", " +
                 WhereText(files[2]);
  }
  result.Modules = std::move(set);
}

}  // namespace

std::vector<fs::path> SystemLibraryDirectories() {
  std::vector<fs::path> list;
  if (const char* path = std::getenv("LD_LIBRARY_PATH")) AddSeparated(list, path, ":;");
  AddLinkerSearchList(list);
  ReadLdSoConf(list, "/etc/ld.so.conf", 0);
  for (const char* standard : {"/lib", "/usr/lib"}) AddDirectory(list, standard);
  return list;
}

DriverLoad LoadDriverLibraries(const DriverSearch& search) {
  DriverLoad result;
  const std::optional<DriverFiles> found = search.Directory
                                               ? FilesInDriverDirectory(*search.Directory, result)
                                               : FindInstalledFiles(search, result);
  if (!found || RefuseFiles(*found, result)) return result;
  LoadSet(found->Files, result);
  return result;
}
