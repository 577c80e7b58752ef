// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Choosing the modules at start-up: the simulation when asked for or when nothing is
// installed, and a clear sentence when the simulated modules cannot keep their claim.

#include "startup/open_modules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/drivers/drivers_test_support.h"

namespace {

// Sources for OpenModules that cannot reach anything of the user's.
ModuleSources Private(const TTempDir& locks) {
  ModuleSources sources;
  // The directory is removed when `locks` is destroyed, so each test declares it before the
  // sources and the module set, which are then destroyed first.
  sources.LockDirectory = locks.path();
  return sources;
}

class OpenModulesTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body. Without this check, a missing stub library would let
  // the test of `Simulate` pass merely because there was nothing to load.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(FixtureDirectory() / "stub" / KapmodLibraryName))
        << "the loader test fixtures were not built";
  }
};

TEST_F(OpenModulesTest, NothingInstalledMeansTheSimulationWithoutAWord) {
  TTempDir locks;
  ModuleSources sources = Private(locks);
  sources.ExecutableDirectory = FixtureDirectory() / "empty";
  sources.SystemDirectories = {FixtureDirectory() / "empty"};
  std::vector<std::string> warnings;
  std::optional<ModuleSet> m = OpenModules(StartOptions{}, sources, &warnings);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Origin, "simulated (normal)");
  EXPECT_TRUE(warnings.empty());
  ASSERT_TRUE(m->Kapmod);
  EXPECT_EQ(m->Kapmod->KapmodInfo(), "KAPMOD simulated capacitance converter (normal)");
  // Said in the window all the same, with the reason.
  EXPECT_TRUE(m->Simulated);
  EXPECT_EQ(m->SimulatedBecause, "no driver library installed");
}

TEST_F(OpenModulesTest, SimulateChoosesTheSimulationEvenWithLibrariesAtHand) {
  TTempDir locks;
  ModuleSources sources = Private(locks);
  sources.ExecutableDirectory = FixtureDirectory() / "stub";
  StartOptions options;
  options.Simulate = true;
  options.Scenario = "busy";
  std::vector<std::string> warnings;
  std::optional<ModuleSet> m = OpenModules(options, sources, &warnings);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Origin, "simulated (busy)");
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(m->Kapmod->KapmodOwner(), "Other program");
  EXPECT_TRUE(m->Simulated);
  EXPECT_EQ(m->SimulatedBecause, "chosen with --simulate");
}

TEST_F(OpenModulesTest, AnUnusableLockDirectoryIsReported) {
  TTempDir dir;
  std::ofstream(dir / "not-a-directory") << "x";
  ModuleSources sources;
  sources.LockDirectory = dir / "not-a-directory";
  StartOptions options;
  options.Simulate = true;
  std::vector<std::string> warnings;
  std::optional<ModuleSet> m = OpenModules(options, sources, &warnings);
  ASSERT_TRUE(m);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("a second copy of the program will not notice"), std::string::npos);
  m->Kapmod->KapmodClaim("Kestrom");
  EXPECT_EQ(m->Kapmod->KapmodOwner(), "Kestrom") << "claims still work inside the program";
}

TEST(ExecutableDirectoryTest, IsTheDirectoryOfTheRunningProgram) {
  const fs::path dir = ExecutableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir.is_absolute());
  EXPECT_TRUE(fs::exists(dir / "startup_tests"));
}

}  // namespace
