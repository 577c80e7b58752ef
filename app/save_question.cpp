// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/save_question.h"

#include <utility>

#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "resources/message_table.h"

TSaveQuestion::TSaveQuestion(const Experiment& experiment, TWindowPrompts& prompts,
                             std::function<QuestionSave()> saveExperiment)
    : Exp(experiment), Prompts(prompts), SaveExperiment(std::move(saveExperiment)) {}

bool TSaveQuestion::QuerySave() {
  if (!Exp.HasUnsavedData()) return true;
  switch (Prompts.ShowMessage(MsgDataNotSaved)) {
    case MessageAnswer::Yes:
      // Only a save that succeeded lets the data go: a failed or cancelled save keeps it,
      // as Cancel would, and says so.
      switch (SaveExperiment()) {
        case QuestionSave::Saved:
          return true;
        case QuestionSave::Failed:
          return false;
        case QuestionSave::NotSaved:
          Prompts.ShowText(NotSavedText);
          return false;
      }
      return false;
    case MessageAnswer::No:
      // The user gives the data up: its journal goes too.
      Exp.NoteDiscarded();
      return true;
    default:
      // Cancel, and a box closed without an answer, keep the data.
      return false;
  }
}
