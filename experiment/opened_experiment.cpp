#include "experiment/opened_experiment.h"

#include <utility>

#include "files/experiment_file.h"
#include "files/settings_values.h"

std::string OpenedExperiment::ReplacedText() const {
  if (Replaced.empty()) return {};
  return ValuesReplacedText("the experiment file \"" + Exp.FilePath.string() + "\"", Replaced);
}

OpenedExperiment OpenExperiment(const std::filesystem::path& file) {
  OpenedExperiment opened;
  ExperimentLoadResult loaded = LoadExperimentFile(file);
  opened.Result = loaded.Result;
  if (!loaded.Result) return opened;
  // Marks saved with another experiment (a save killed between its two renames leaves the
  // new experiment beside the former marks) are told, not taken.
  opened.MarksRead = ReadEventMarksFile(MarksFileFor(file), loaded.Data, loaded.Identity);

  Experiment& e = opened.Exp;
  e.ReplaceData(std::move(loaded.Data), std::move(opened.MarksRead.Marks));
  opened.MarksRead.Marks.clear();
  e.Method = loaded.Method;
  // A damping or period the dialogs would refuse would rule the next Run or Continue.
  opened.Replaced = ReplaceMethodValuesOutOfRange(e.Method);
  opened.Axes = e.ParseAxes();
  e.FilePath = file;
  e.DataModified = false;
  e.Untitled = false;
  return opened;
}

std::string ValuesReplacedText(const std::string& source, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return "Values out of range in " + source + " were replaced by their defaults: " + list + ".";
}
