// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// One loaded driver library (dlopen with RTLD_NOW | RTLD_LOCAL, by absolute path only, so
// that no search path, and never the current directory, decides which file runs). Closed
// when the last module using it goes away.

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

class TDriverLibrary {
 public:
  // Opens the library file; an empty result and the reason in *problem when it cannot be
  // loaded (not absolute, not a regular file, writable by every user, not a library, or
  // missing symbols it needs itself).
  static std::shared_ptr<TDriverLibrary> Open(const std::filesystem::path& file,
                                              std::string* problem);
  // Why Open would refuse the file without loading it (not absolute, missing, not a
  // regular file, writable by every user); empty when it may be loaded. A symbolic link
  // counts by the file it leads to. Nothing of the file runs.
  static std::string RefusalBeforeLoading(const std::filesystem::path& file);
  ~TDriverLibrary();
  TDriverLibrary(const TDriverLibrary&) = delete;
  TDriverLibrary& operator=(const TDriverLibrary&) = delete;

  // The address of an exported symbol; null when the library lacks it.
  void* Symbol(const char* name) const;
  // The exported function of that name as a pointer of type F; null when missing.
  template <typename F>
  F Function(const char* name) const {
    void* address = Symbol(name);
    F function = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);  // POSIX: object and code pointers agree
    return function;
  }
  const std::filesystem::path& File() const { return Path; }

 private:
  TDriverLibrary(void* handle, std::filesystem::path file)
      : Handle(handle), Path(std::move(file)) {}

  void* Handle;
  std::filesystem::path Path;
};
