// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The tests' own driver set, written in C from drivers/README.md alone and built by the
// test drivers_c_driver_build with the README's command: loaded through the loader as a
// laboratory's drivers are, it answers as its source says, and its claims behave as the
// README asks (seen by another process, left alone by it, ended with the holding process).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drivers/driver_loader.h"
#include "startup/open_modules.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

fs::path CDriverDirectory() { return KESTROM_C_DRIVERS; }

DriverLoad LoadCDrivers() {
  DriverSearch search;
  search.Directory = CDriverDirectory();
  return LoadDriverLibraries(search);
}

// The claims of this test live in a directory of its own.
class CDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(CDriverDirectory() / KapmodLibraryName))
        << "the test drivers_c_driver_build did not build " << CDriverDirectory();
    ASSERT_EQ(setenv("KESTROM_C_DRIVER_LOCKS", Locks.path().c_str(), 1), 0);
  }
  void TearDown() override { unsetenv("KESTROM_C_DRIVER_LOCKS"); }
  TTempDir Locks;
};

TEST_F(CDriverTest, LoadsAndAnswersAsItsSourceSays) {
  DriverLoad load = LoadCDrivers();
  ASSERT_TRUE(load.Modules) << (load.Problems.empty() ? "" : load.Problems[0]);
  EXPECT_TRUE(load.Problems.empty());
  ModuleSet& m = *load.Modules;
  EXPECT_EQ(m.Origin, "driver libraries in " + CDriverDirectory().string());
  EXPECT_EQ(m.Kapmod->KapmodInfo(), "C test converter, 65 nF, configurations 2 and 3");
  EXPECT_EQ(m.Voltan->VoltanInfo(), "C test voltage module, two outputs");
  EXPECT_EQ(m.Ticklib->TicklibInfo(), "C test timer, 1 ms");
  EXPECT_TRUE(m.Kapmod->KapmodReady() && m.Voltan->VoltanReady() && m.Ticklib->TicklibReady());
  EXPECT_TRUE(m.Kapmod->KapmodHasElectrodes(2));
  EXPECT_TRUE(m.Kapmod->KapmodHasElectrodes(3));
  EXPECT_FALSE(m.Kapmod->KapmodHasElectrodes(4));
  EXPECT_EQ(m.Kapmod->KapmodRead(), 2345);
  EXPECT_EQ(m.Kapmod->KapmodZero().Get(), 12.5);
  // The clock moves on by at least the delay (it counts whole milliseconds).
  const std::int32_t before = m.Ticklib->TicklibTime();
  m.Ticklib->TicklibDelay(WriteReal6(5.0));
  EXPECT_GE(static_cast<std::int32_t>(static_cast<std::uint32_t>(m.Ticklib->TicklibTime()) -
                                      static_cast<std::uint32_t>(before)),
            4);
}

TEST_F(CDriverTest, TheProgramTakesItWithoutAWord) {
  StartOptions options;
  options.DriverDirectory = CDriverDirectory();
  ModuleSources sources;
  sources.LockDirectory = Locks.path();
  std::vector<std::string> warnings;
  std::optional<ModuleSet> m = OpenModules(options, sources, &warnings);
  ASSERT_TRUE(m);
  EXPECT_EQ(warnings, std::vector<std::string>{});
  EXPECT_EQ(m->Origin, "driver libraries in " + CDriverDirectory().string());
  EXPECT_FALSE(m->Simulated);
}

// A module's claim through its two functions, for both modules that are claimed.
struct ClaimFunctions {
  const char* Module;
  std::function<void(ModuleSet&, const std::string&)> Claim;
  std::function<std::string(ModuleSet&)> Owner;
};

class CDriverClaimTest : public CDriverTest,
                         public ::testing::WithParamInterface<ClaimFunctions> {};
void PrintTo(const ClaimFunctions& c, std::ostream* out) { *out << c.Module; }

TEST_P(CDriverClaimTest, IsSeenByAnotherProcessLeftAloneByItAndEndsWithIt) {
  const ClaimFunctions& f = GetParam();
  DriverLoad load = LoadCDrivers();
  ASSERT_TRUE(load.Modules);
  ModuleSet& m = *load.Modules;
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  // The other process: as another copy of the program, with the same libraries.
  const pid_t child = Fork([&] {
    if (!ReceiveByte(toChild[0])) return 10;
    if (f.Owner(m) != "Kestrom") return 11;  // the parent's claim
    f.Claim(m, "Other");                     // neither taken over...
    f.Claim(m, "");                          // ...nor freed
    if (f.Owner(m) != "Kestrom") return 12;
    if (!SendByte(toParent[1]) || !ReceiveByte(toChild[0])) return 13;
    f.Claim(m, "Other");  // the parent has freed it
    if (f.Owner(m) != "Other") return 14;
    if (!SendByte(toParent[1]) || !ReceiveByte(toChild[0])) return 15;
    return 0;  // ends holding the claim
  });

  EXPECT_EQ(f.Owner(m), "");
  f.Claim(m, "Kestrom");
  EXPECT_EQ(f.Owner(m), "Kestrom");  // the program sees its own claim
  ASSERT_TRUE(SendByte(toChild[1]));
  ASSERT_TRUE(ReceiveByte(toParent[0]));
  EXPECT_EQ(f.Owner(m), "Kestrom");
  f.Claim(m, "");
  EXPECT_EQ(f.Owner(m), "");
  ASSERT_TRUE(SendByte(toChild[1]));
  ASSERT_TRUE(ReceiveByte(toParent[0]));
  EXPECT_EQ(f.Owner(m), "Other");
  f.Claim(m, "Kestrom");  // held by the other process: left alone
  EXPECT_EQ(f.Owner(m), "Other");
  ASSERT_TRUE(SendByte(toChild[1]));
  EXPECT_EQ(WaitFor(child), 0);
  EXPECT_EQ(f.Owner(m), "") << "the claim outlived its process";
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, CDriverClaimTest,
    ::testing::Values(
        ClaimFunctions{"kapmod",
                       [](ModuleSet& m, const std::string& o) { m.Kapmod->KapmodClaim(o); },
                       [](ModuleSet& m) { return m.Kapmod->KapmodOwner(); }},
        ClaimFunctions{"voltan",
                       [](ModuleSet& m, const std::string& o) { m.Voltan->VoltanClaim(o); },
                       [](ModuleSet& m) { return m.Voltan->VoltanOwner(); }}),
    [](const auto& info) { return std::string(info.param.Module); });

}  // namespace
