// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "experiment/opened_experiment.h"

#include <utility>

#include "files/experiment_file.h"
#include "files/settings_values.h"

std::string OpenedExperiment::ReplacedText() const {
  if (Replaced.empty()) return {};
  return ValuesReplacedText("the experiment file \"" + Exp.FilePath.string() + "\"", Replaced);
}

namespace {

// The experiment of `loaded` (read well), with its marks as `marks` read them.
OpenedExperiment Opened(ExperimentLoadResult loaded, EventMarksReadResult marks,
                        const std::filesystem::path& file) {
  OpenedExperiment opened;
  opened.Result = loaded.Result;
  opened.MarksRead = std::move(marks);
  opened.Identity = loaded.Identity;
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

}  // namespace

OpenedExperiment OpenExperiment(const std::filesystem::path& file) {
  ExperimentLoadResult loaded = LoadExperimentFile(file);
  if (!loaded.Result) {
    OpenedExperiment refused;
    refused.Result = loaded.Result;
    return refused;
  }
  // Marks saved with another experiment (a save killed between its two renames leaves the
  // new experiment beside the former marks) are told, not taken.
  EventMarksReadResult marks = ReadEventMarksFile(MarksFileFor(file), loaded.Data, loaded.Identity);
  return Opened(std::move(loaded), std::move(marks), file);
}

OpenedExperiment OpenExperimentBytes(std::span<const std::uint8_t> bytes,
                                     const std::filesystem::path& name) {
  ExperimentLoadResult loaded = ParseExperimentBytes(bytes, name);
  if (!loaded.Result) {
    OpenedExperiment refused;
    refused.Result = loaded.Result;
    return refused;
  }
  EventMarksReadResult none;
  none.Result = FileResult::Success(MarksFileFor(name));
  return Opened(std::move(loaded), std::move(none), name);
}

std::string ValuesReplacedText(const std::string& source, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return "Values out of range in " + source + " were replaced by their defaults: " + list + ".";
}
