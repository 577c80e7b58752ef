// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The save question asked before data in memory is discarded (New, Open, Run, closing the
// window). Its Yes saves the experiment file, never the text export: only an experiment
// file can be opened again, so only it keeps the data that the command would discard.

#include <functional>
#include <string_view>

struct Experiment;
class TWindowPrompts;

// What the save of the question's Yes came to.
enum class QuestionSave {
  Saved,     // the experiment file was written (DataModified is clear)
  Failed,    // the write failed, and the saver has told the user why
  NotSaved,  // nothing was written: the file dialog was cancelled, or replacing refused
};

// Told after a Yes whose save did not happen, so that the user learns why the command
// did not go on.
inline constexpr std::string_view NotSavedText =
    "The experiment was not saved, so it is kept and nothing else is done.";

class TSaveQuestion {
 public:
  // `saveExperiment` writes the experiment file as the question's Yes asks (the file
  // group's SaveForQuestion). The experiment and the prompts must outlive this.
  TSaveQuestion(const Experiment& experiment, TWindowPrompts& prompts,
                std::function<QuestionSave()> saveExperiment);

  // True when the caller may discard the data: nothing unsaved to lose (no points and no
  // marks, or all of them saved), the answer No (the data is given up at once:
  // Experiment::NoteDiscarded), or the answer Yes followed by a save that succeeded. False
  // on Cancel, on a box closed without an answer, and when the save failed (reported by
  // the saver) or did not happen (NotSavedText), so that no data is lost. Blocks while the
  // question and the save are open.
  bool QuerySave();

 private:
  const Experiment& Exp;
  TWindowPrompts& Prompts;
  std::function<QuestionSave()> SaveExperiment;
};
