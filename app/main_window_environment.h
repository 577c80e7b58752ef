#pragma once
// What the main window takes from outside at construction: the modules, the user-prompt
// seam, the clock, the start-up directory and the free-space seam. The window holds
// references; the caller keeps all of them alive for the window's whole life.

#include <filesystem>

#include "app/prompts.h"
#include "drivers/modules.h"
#include "files/free_space.h"
#include "units/clock.h"

struct MainWindowEnvironment {
  ModuleSet& Modules;
  TPrompts& Prompts;
  TClock& Clock;
  // The current directory at start-up: the settings file and the calibration file are
  // read from it at construction and written into it later.
  std::filesystem::path StartDirectory;
  // How much room a save or an export may use; tests put in a TFixedFreeSpace.
  TFreeSpace& FreeSpace = SystemFreeSpace();
};
