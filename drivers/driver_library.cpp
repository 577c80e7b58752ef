// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/driver_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

std::shared_ptr<TDriverLibrary> TDriverLibrary::Open(const std::filesystem::path& file,
                                                     std::string* problem) {
  const auto fail = [&](std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return std::shared_ptr<TDriverLibrary>();
  };
  std::string refusal = RefusalBeforeLoading(file);
  if (!refusal.empty()) return fail(std::move(refusal));
  dlerror();
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return fail(why != nullptr ? why : "it is not a shared library");
  }
  return std::shared_ptr<TDriverLibrary>(new TDriverLibrary(handle, file));
}

std::string TDriverLibrary::RefusalBeforeLoading(const std::filesystem::path& file) {
  if (!file.is_absolute()) return "its path is not absolute";
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  // Anybody could have replaced such a file with code of their own. The group's write
  // access is given on purpose (the group that keeps the lab's drivers).
  if ((info.st_mode & S_IWOTH) != 0) return "it is writable by every user";
  return {};
}

TDriverLibrary::~TDriverLibrary() { dlclose(Handle); }

void* TDriverLibrary::Symbol(const char* name) const {
  dlerror();
  return dlsym(Handle, name);
}
