// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The KAPMOD contract over a loaded libkapmod.so. Texts are cut to 255 characters both
// ways; the zero reading crosses the C interface as a double (a NaN becomes 0).
// Each call goes straight to the library and blocks as long as the library does.

#include <memory>
#include <string>
#include <utility>

#include "drivers/driver_library.h"
#include "drivers/kestrom_driver.h"
#include "drivers/modules.h"

class TLoadedKapmod final : public TKapmod {
 public:
  // Checks the library's interface version and finds every operation. Null, with the
  // reason in *problem ("lacks KapmodZero", "has driver interface version 7, ..."), when
  // the library cannot serve.
  static std::unique_ptr<TKapmod> Load(std::shared_ptr<TDriverLibrary> library,
                                       std::string* problem);

  bool KapmodReady() override;
  std::string KapmodInfo() override;
  void KapmodClaim(std::string_view owner) override;
  std::string KapmodOwner() override;
  bool KapmodHasElectrodes(std::uint8_t n) override;
  void KapmodSetElectrodes(std::uint8_t n) override;
  void KapmodPrepare() override;
  void KapmodFinish() override;
  std::uint16_t KapmodRead() override;
  Real6 KapmodZero() override;

 private:
  struct Functions {
    decltype(&::KapmodReady) Ready;
    decltype(&::KapmodInfo) Info;
    decltype(&::KapmodClaim) Claim;
    decltype(&::KapmodOwner) Owner;
    decltype(&::KapmodHasElectrodes) HasElectrodes;
    decltype(&::KapmodSetElectrodes) SetElectrodes;
    decltype(&::KapmodPrepare) Prepare;
    decltype(&::KapmodFinish) Finish;
    decltype(&::KapmodRead) Read;
    decltype(&::KapmodZero) Zero;
  };
  TLoadedKapmod(std::shared_ptr<TDriverLibrary> library, Functions functions)
      : Library(std::move(library)), Call(functions) {}

  std::shared_ptr<TDriverLibrary> Library;  // keeps the code loaded
  Functions Call;
};
