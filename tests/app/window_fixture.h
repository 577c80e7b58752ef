// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A main window on the offscreen platform with fake modules, scripted prompts and a
// settable clock, started in a fresh temporary directory that holds only the files the
// test writes, its journals included. Every command the window dispatches is recorded in Sent;
// handlers run only while RunHandlers is set.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_test_access.h"
#include "records/config_record.h"
#include "tests/support/fake_modules.h"
#include "tests/ui/scripted_prompts.h"
#include "units/clock.h"

// The parts of the window that tests reach.
using Access = TMainWindowTestAccess;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the window (not shown) with a converter offering `electrodes`.
  TMainWindow& Make(std::set<int> electrodes = {2, 3, 4});
  // Shows the window and waits until it is the active window.
  void ShowActive();

  // The start-up files, as raw bytes in the test's directory.
  void WriteSettings(const ConfigRecord& config);
  void WriteFile(const char* name, std::size_t size, unsigned char fill);

  // The window's parts.
  Experiment& Exp() const { return Access::Exp(*Window); }
  ConfigRecord& Config() const { return Access::Config(*Window); }
  TWindowGraph& Graph() const { return Access::Graph(*Window); }
  TMainMenu& Menu() const { return Access::Menu(*Window); }
  TControlRow& Controls() const { return Access::Controls(*Window); }
  TBackBufferWidget& Client() const { return Access::Client(*Window); }
  TWindowTexts& Texts() const { return Access::Texts(*Window); }
  TRunControl& Control() const { return Access::Control(*Window); }
  RunStateCode RunState() const { return Access::RunState(*Window); }
  QTimer& Timer() const { return Access::Timer(*Window); }

  std::filesystem::path Dir;
  // The journal directory of the windows made: Dir/journal, so that no test leaves
  // journals in the home of the machine it runs on. A test may change it before Make.
  std::filesystem::path JournalDir;
  ModuleSet Modules;
  TScriptedPrompts Prompts;
  TSettableClock Clock;
  std::unique_ptr<TMainWindow> Window;
  std::vector<int> Sent;
  bool RunHandlers = false;
  // Called with every dispatched command before the hook decides (for example to stand in
  // for a handler that is not under test).
  std::function<void(int)> OnCommand;
};
