#include "drivers/driver_loader.h"

#include <dlfcn.h>
#include <glob.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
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

}  // namespace

std::vector<fs::path> SystemLibraryDirectories() {
  std::vector<fs::path> list;
  if (const char* path = std::getenv("LD_LIBRARY_PATH")) AddSeparated(list, path, ":;");
  AddLinkerSearchList(list);
  ReadLdSoConf(list, "/etc/ld.so.conf", 0);
  for (const char* standard : {"/lib", "/usr/lib"}) AddDirectory(list, standard);
  return list;
}

TDriverLoad LoadDriverLibraries(const TDriverSearch& search) {
  TDriverLoad result;
  std::array<fs::path, 3> files;
  std::string missingWhere;

  if (search.Directory) {
    result.Wanted = true;
    const fs::path directory = AbsoluteDirectory(*search.Directory);
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
      result.Problems.push_back(
          "The driver directory " + directory.string() +
          (fs::exists(directory, error) ? " is not a directory" : " does not exist"));
      return result;
    }
    for (std::size_t i = 0; i < files.size(); ++i) files[i] = directory / LibraryNames[i];
    missingWhere = "in " + directory.string();
  } else {
    const fs::path exeDirectory = search.ExecutableDirectory.empty()
                                      ? fs::path()
                                      : AbsoluteDirectory(search.ExecutableDirectory);
    const bool inExeDirectory =
        !exeDirectory.empty() &&
        std::any_of(LibraryNames.begin(), LibraryNames.end(),
                    [&](const char* n) { return IsFile(exeDirectory / n); });
    if (inExeDirectory) {
      for (std::size_t i = 0; i < files.size(); ++i) files[i] = exeDirectory / LibraryNames[i];
      missingWhere = "in " + exeDirectory.string();
    } else {
      for (std::size_t i = 0; i < files.size(); ++i) {
        for (const fs::path& directory : search.SystemDirectories) {
          if (directory.is_absolute() && IsFile(directory / LibraryNames[i])) {
            files[i] = directory / LibraryNames[i];
            break;
          }
        }
      }
      missingWhere = "in the system's library directories";
    }
    result.Wanted = std::any_of(files.begin(), files.end(), [](auto& f) { return !f.empty(); });
    if (!result.Wanted) return result;
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].empty() || !IsFile(files[i])) {
      result.Problems.push_back(std::string(LibraryNames[i]) + " was not found " + missingWhere);
      files[i].clear();
    }
  }
  // Load nothing unless all three are there: a half set cannot measure.
  if (!result.Problems.empty()) return result;

  ModuleSet set;
  set.Kapmod = LoadOne<TKapmod, TLoadedKapmod>(files[0], result.Problems);
  set.Voltan = LoadOne<TVoltan, TLoadedVoltan>(files[1], result.Problems);
  set.Ticklib = LoadOne<TTicklib, TLoadedTicklib>(files[2], result.Problems);
  if (!result.Problems.empty()) return result;

  const bool oneDirectory = files[0].parent_path() == files[1].parent_path() &&
                            files[0].parent_path() == files[2].parent_path();
  if (oneDirectory) {
    set.Origin = "driver libraries in " + files[0].parent_path().string();
  } else {
    set.Origin = "driver libraries " + WhereText(files[0]) + ", " + WhereText(files[1]) + ", " +
                 WhereText(files[2]);
  }
  result.Modules = std::move(set);
  return result;
}
