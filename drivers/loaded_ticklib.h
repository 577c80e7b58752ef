// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The TICKLIB contract over a loaded libticklib.so. The delay crosses the C interface as a
// double (milliseconds).
// Each call goes straight to the library and blocks as long as the library does
// (TicklibDelay for its duration).

#include <memory>
#include <string>
#include <utility>

#include "drivers/driver_library.h"
#include "drivers/kestrom_driver.h"
#include "drivers/modules.h"

class TLoadedTicklib final : public TTicklib {
 public:
  // As TLoadedKapmod::Load.
  static std::unique_ptr<TTicklib> Load(std::shared_ptr<TDriverLibrary> library,
                                        std::string* problem);

  bool TicklibReady() override;
  std::string TicklibInfo() override;
  std::int32_t TicklibTime() override;
  void TicklibDelay(Real6 milliseconds) override;

 private:
  struct Functions {
    decltype(&::TicklibReady) Ready;
    decltype(&::TicklibInfo) Info;
    decltype(&::TicklibTime) Time;
    decltype(&::TicklibDelay) Delay;
  };
  TLoadedTicklib(std::shared_ptr<TDriverLibrary> library, Functions functions)
      : Library(std::move(library)), Call(functions) {}

  std::shared_ptr<TDriverLibrary> Library;
  Functions Call;
};
