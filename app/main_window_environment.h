// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the main window takes from outside at construction: the modules, the user-prompt
// seam, the clock, the settings directory, the directory of the recording journals and the
// free-space seams. The window holds references; the caller keeps all of them alive for
// the window's whole life.

#include <filesystem>

#include "drivers/modules.h"
#include "files/free_space.h"
#include "ui/prompts.h"
#include "units/clock.h"

struct MainWindowEnvironment {
  ModuleSet& Modules;
  TPrompts& Prompts;
  TClock& Clock;
  // The directory of the settings file and the calibration file (settings_directory.h:
  // the current directory at start-up, as a rule): they are read from it at construction
  // and written into it later.
  std::filesystem::path StartDirectory;
  // Where the recording journals live: JournalDirectory() in the program (the user's
  // state directory), a temporary directory in tests, which must never write into the
  // home of the machine they run on. Empty: recordings are not journalled (each recording
  // says so). Journals left here by a program that ended without saving are offered when
  // the window is built.
  std::filesystem::path JournalDirectory;
  // How much room a save or an export may use; tests put in a TFixedFreeSpace.
  TFreeSpace& FreeSpace = SystemFreeSpace();
  // The free space of the journal's file system, asked by the journal's writer thread
  // (so it must be safe to call from another thread) about once a second.
  TFreeSpace& JournalFreeSpace = SystemFreeSpace();
  // The current directory at start-up, where the file dialogs open while no directory is
  // remembered; empty: StartDirectory.
  std::filesystem::path WorkingDirectory = {};
  // The user's configuration directory ($XDG_CONFIG_HOME/Kestrom), where the membrane
  // parameters entered last are kept for the next start; empty (tests): none are kept.
  std::filesystem::path UserConfigDirectory = {};
  // The remote view's per-user settings file (remote/remote_settings.h): read at
  // construction (a view left on is turned on again) and written by its dialog. Empty: the
  // view starts off and its settings live in memory alone (tests).
  std::filesystem::path RemoteSettingsFile = {};
};
