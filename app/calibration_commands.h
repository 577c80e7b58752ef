// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The capacitance calibration (601): claims the modules, runs the calibration dialog,
// releases them.

#include <filesystem>
#include <utility>

class TRunControl;
class TWindowGraph;
class TWindowPrompts;
struct Experiment;
struct ModuleSet;

class TCalibrationCommands {
 public:
  // Run control claims and releases the modules of `modules`; the new table goes into the
  // experiment and into the calibration file of `startDirectory`. Everything given must
  // outlive this.
  TCalibrationCommands(Experiment& experiment, TRunControl& run, ModuleSet& modules,
                       TWindowGraph& graph, TWindowPrompts& prompts,
                       std::filesystem::path startDirectory)
      : Exp(experiment),
        Run(run),
        Modules(modules),
        Graph(graph),
        Prompts(prompts),
        StartDirectory(std::move(startDirectory)) {}

  // 601: only with the modules free, that is while stopped: during a run (or while paused
  // or monitoring) the claim finds them held by this program and shows message 2. The
  // current directory is left alone; "kapmod.cal" goes into the start-up directory.
  void Calibration();

 private:
  Experiment& Exp;
  TRunControl& Run;
  ModuleSet& Modules;
  TWindowGraph& Graph;
  TWindowPrompts& Prompts;
  const std::filesystem::path StartDirectory;
};
