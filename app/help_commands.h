// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The Help menu: help index (701, key F1), module test (702) and About box (703).

#include <filesystem>
#include <utility>

class TWindowGraph;
class TWindowPrompts;
struct ModuleSet;

class THelpCommands {
 public:
  // The module test shows the modules' answers; About names them and `settingsDirectory`;
  // the graph is drawn again after each command. Everything given must outlive this.
  THelpCommands(ModuleSet& modules, TWindowGraph& graph, TWindowPrompts& prompts,
                std::filesystem::path settingsDirectory)
      : Modules(modules),
        Graph(graph),
        Prompts(prompts),
        SettingsDirectory(std::move(settingsDirectory)) {}

  void HelpIndex();   // 701
  void ModuleInfo();  // 702
  void About();       // 703

 private:
  ModuleSet& Modules;
  TWindowGraph& Graph;
  TWindowPrompts& Prompts;
  const std::filesystem::path SettingsDirectory;
};
