// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Opening an experiment file: the one way an experiment comes in from its file, for the
// window's Open and for kestrom-export alike. Reads the experiment file and the event
// marks file beside it, replaces the method's values that the dialogs would refuse and
// parses both axes, and says what a message must tell: the values replaced, the axes whose
// texts do not parse, what was wrong with the marks. Shows nothing itself; blocks while
// the files are read.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "experiment/experiment.h"
#include "files/event_marks_file.h"
#include "files/file_identity.h"
#include "files/file_result.h"

struct OpenedExperiment {
  // Ok, or why the experiment file was refused whole (CannotRead, Damaged; Reason names what
  // is wrong): then nothing below is filled.
  FileResult Result;
  // The experiment the file holds: its points (with the file's Limit and Delta), the event
  // marks of MarksFileFor(file) that could be read, the file's method with its values out
  // of range replaced by their defaults, FilePath the file as given, saved and titled, and
  // both axes parsed from the method's texts (an axis whose texts do not parse has the
  // default method's range). Options and calibration are a new experiment's: a file holds
  // neither. FileTitle is left empty: the caller writes the name as it shows names.
  Experiment Exp;
  // Which of the method's two pairs of axis texts parsed.
  AxesParsed Axes;
  // The method's fields that were replaced ("Damping", "Period"), in the order of their
  // bytes.
  std::vector<std::string> Replaced;
  // How the marks file was read, for its report (NeedsReport, Report); its marks are in
  // Exp.Marks. A marks file that cannot be used never stops the experiment from loading.
  EventMarksReadResult MarksRead;
  // The identity of the experiment file's bytes, which the files beside it are bound to
  // (a membrane file is read against it).
  FileIdentity Identity;

  // The message for Replaced: "Values out of range in the experiment file "PATH" were
  // replaced by their defaults: Damping, Period."; empty when nothing was replaced.
  std::string ReplacedText() const;
};

// Opens `file` (read only; nothing is written).
OpenedExperiment OpenExperiment(const std::filesystem::path& file);

// Opens the experiment whose file's bytes came from elsewhere (standard input) as
// OpenExperiment opens a file, without event marks: there is no file beside it that could
// hold them. `name` is what FilePath and the messages call it.
OpenedExperiment OpenExperimentBytes(std::span<const std::uint8_t> bytes,
                                     const std::filesystem::path& name);

// "Values out of range in SOURCE were replaced by their defaults: Damping, Period.": what is
// said when a method read from outside (an experiment file, a recording journal) had values
// that ReplaceMethodValuesOutOfRange replaced; `names` as it returns them.
std::string ValuesReplacedText(const std::string& source, const std::vector<std::string>& names);
