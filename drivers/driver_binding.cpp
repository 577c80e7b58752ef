// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/driver_binding.h"

TDriverBinding::TDriverBinding(const TDriverLibrary& library, const char* versionFunction)
    : Library(library) {
  using VersionFunction = std::uint32_t (*)();
  const auto version = Library.Function<VersionFunction>(versionFunction);
  // Tested before the call below, which would otherwise jump through a null pointer. A Problem set
  // in this constructor is final: later Bind calls still look up their names but record only into
  // an empty Problem.
  if (version == nullptr) {
    Problem = std::string("lacks ") + versionFunction;
    return;
  }
  const std::uint32_t found = version();
  if (found != KESTROM_DRIVER_ABI_VERSION) {
    Problem = "has driver interface version " + std::to_string(found) +
              ", this program needs version " + std::to_string(KESTROM_DRIVER_ABI_VERSION);
  }
}
