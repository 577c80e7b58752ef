// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "window_fixture.h"

#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "files/settings_file.h"
#include "records/record_bytes.h"

// Gives each test a directory of its own and a window bound to the fixture's modules, prompts and
// clock. mkdtemp replaces the six X in place, so the pattern has to be a writable string.
// WriteSettings and WriteFile need that directory, and start-up files have to be written before
// Make builds the window.
void WindowTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrom_app_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  Dir = pattern;
  JournalDir = Dir / "journal";
}

void WindowTest::TearDown() {
  // The window goes first, while its directory and the members it was given still exist. The
  // error_code overload keeps a failed removal from throwing.
  Window.reset();
  std::error_code ignored;
  std::filesystem::remove_all(Dir, ignored);
}

TMainWindow& WindowTest::Make(std::set<int> electrodes) {
  Modules = MakeFakeModules(std::move(electrodes));
  Window = std::make_unique<TMainWindow>(
      MainWindowEnvironment{Modules, Prompts, Clock, Dir, JournalDir});
  // RunHandlers and OnCommand are read at each command, so a test may change them after Make.
  Access::SetCommandHook(*Window, [this](int command) {
    Sent.push_back(command);
    if (OnCommand) OnCommand(command);
    return RunHandlers;
  });
  return *Window;
}

void WindowTest::ShowActive() {
  Window->show();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
}

void WindowTest::WriteSettings(const ConfigRecord& config) {
  const auto bytes = RecordBytes(config);
  std::ofstream out(Dir / SettingsFileName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

void WindowTest::WriteFile(const char* name, std::size_t size, unsigned char fill) {
  std::ofstream out(Dir / name, std::ios::binary);
  const std::string bytes(size, static_cast<char>(fill));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}
