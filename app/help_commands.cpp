// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/help_commands.h"

#include "app/about_dialog.h"
#include "app/help_window.h"
#include "app/module_test_dialog.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "drivers/modules.h"

// The manual at its contents, in the help window, which stays open beside the main window.
void THelpCommands::HelpIndex() {
  ShowHelp(HelpIndexPage);
  Graph.Repaint();
}

// The modules' texts and readiness, refreshed every 400 ms by the dialog, in any run state;
// the modules are neither claimed nor released.
void THelpCommands::ModuleInfo() {
  TModuleTestDialog dialog(Modules, Prompts.Owner());
  Prompts.RunDialog(dialog);
  Graph.Repaint();
}

void THelpCommands::About() {
  TAboutDialog dialog(Modules.Origin, SettingsDirectory, Prompts.Owner());
  Prompts.RunDialog(dialog);
  Graph.Repaint();
}
