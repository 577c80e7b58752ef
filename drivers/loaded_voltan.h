// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The VOLTAN contract over a loaded libvoltan.so. Levels cross the C interface as doubles
// (volts); texts are cut to 255 characters both ways.
// Each call goes straight to the library and blocks as long as the library does.

#include <memory>
#include <string>
#include <utility>

#include "drivers/driver_library.h"
#include "drivers/kestrom_driver.h"
#include "drivers/modules.h"

class TLoadedVoltan final : public TVoltan {
 public:
  // As TLoadedKapmod::Load.
  static std::unique_ptr<TVoltan> Load(std::shared_ptr<TDriverLibrary> library,
                                       std::string* problem);

  bool VoltanReady() override;
  std::string VoltanInfo() override;
  void VoltanClaim(std::string_view owner) override;
  std::string VoltanOwner() override;
  void VoltanSetOutputA(Real6 level) override;
  void VoltanSetOutputB(Real6 level) override;

 private:
  struct Functions {
    decltype(&::VoltanReady) Ready;
    decltype(&::VoltanInfo) Info;
    decltype(&::VoltanClaim) Claim;
    decltype(&::VoltanOwner) Owner;
    decltype(&::VoltanSetOutputA) SetOutputA;
    decltype(&::VoltanSetOutputB) SetOutputB;
  };
  TLoadedVoltan(std::shared_ptr<TDriverLibrary> library, Functions functions)
      : Library(std::move(library)), Call(functions) {}

  std::shared_ptr<TDriverLibrary> Library;
  Functions Call;
};
