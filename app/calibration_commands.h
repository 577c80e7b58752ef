#pragma once
// The capacitance calibration (601): claims the modules, runs the calibration dialog,
// releases them.

#include <filesystem>
#include <utility>

class TRunControl;
class TWindowGraph;
class TWindowPrompts;
struct Experiment;

class TCalibrationCommands {
 public:
  // Run control claims and releases the modules; the new table goes into the experiment
  // and into the calibration file of `startDirectory`. Everything given must outlive this.
  TCalibrationCommands(Experiment& experiment, TRunControl& run, TWindowGraph& graph,
                       TWindowPrompts& prompts, std::filesystem::path startDirectory)
      : Exp(experiment),
        Run(run),
        Graph(graph),
        Prompts(prompts),
        StartDirectory(std::move(startDirectory)) {}

  void Calibration();  // 601

 private:
  [[maybe_unused]] Experiment& Exp;
  [[maybe_unused]] TRunControl& Run;
  [[maybe_unused]] TWindowGraph& Graph;
  [[maybe_unused]] TWindowPrompts& Prompts;
  [[maybe_unused]] const std::filesystem::path StartDirectory;
};
