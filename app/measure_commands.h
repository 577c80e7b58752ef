// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The measuring parameters and description dialogs (205, 206; buttons "&Meas" and
// "&Descr", keys M and D). Both work in every run state: while recording, the sampling
// ticks go on while the dialog is open, and the values apply when OK is pressed.

class TMainMenu;
class TRunControl;
class TWindowGraph;
class TWindowPrompts;
struct Experiment;
struct ModuleSet;

class TMeasureCommands {
 public:
  // The dialogs edit the experiment's method and options; the parameters move the check
  // marks of `menu`, give run control the new averaging time and timer interval, and ask
  // the converter of `modules` which electrode configurations it has. The graph is drawn
  // again afterwards. Everything given must outlive this.
  TMeasureCommands(Experiment& experiment, TMainMenu& menu, TWindowGraph& graph,
                   TWindowPrompts& prompts, TRunControl& run, ModuleSet& modules)
      : Exp(experiment), Menu(menu), Graph(graph), Prompts(prompts), Run(run), Modules(modules) {}

  // 205: Cancel changes nothing. OK applies the fields group by group; each invalid group
  // keeps its values and shows its message, in order, after the valid ones are applied.
  void Measurement();
  // 206: OK writes the ten texts back (each cut to 63 characters); repaints either way.
  void Description();

 private:
  Experiment& Exp;
  TMainMenu& Menu;
  TWindowGraph& Graph;
  TWindowPrompts& Prompts;
  TRunControl& Run;
  ModuleSet& Modules;
};
