// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Finding the operations of a driver library: its interface version first, then every
// operation, reporting the first one that is missing.

#include <string>

#include "drivers/driver_library.h"
#include "drivers/kestrom_driver.h"

class TDriverBinding {
 public:
  // versionFunction: the name of the library's ...AbiVersion function.
  TDriverBinding(const TDriverLibrary& library, const char* versionFunction);

  // Looks up name into function; remembers the first name that is missing.
  template <typename F>
  void Bind(F& function, const char* name) {
    function = Library.Function<F>(name);
    if (function == nullptr && Problem.empty()) Problem = std::string("lacks ") + name;
  }
  // "" when the version matched and every operation was found; else the reason.
  const std::string& Result() const { return Problem; }

 private:
  const TDriverLibrary& Library;
  std::string Problem;
};
