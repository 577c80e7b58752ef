#include "app/save_question.h"

#include <utility>

#include "app/window_prompts.h"
#include "experiment/experiment.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"

TSaveQuestion::TSaveQuestion(const Experiment& experiment, TWindowPrompts& prompts,
                             std::function<void(int command)> dispatch)
    : Exp(experiment), Prompts(prompts), Dispatch(std::move(dispatch)) {}

bool TSaveQuestion::QuerySave() {
  if (!Exp.DataModified) return true;
  switch (Prompts.ShowMessage(MsgDataNotSaved)) {
    case MessageAnswer::Yes:
      // Only a save that succeeded (it clears DataModified) lets the data go: a failed or
      // cancelled save keeps it, as Cancel would.
      Dispatch(CmSave);
      return !Exp.DataModified;
    case MessageAnswer::No:
      return true;
    default:
      // Cancel, and a box closed without an answer, keep the data.
      return false;
  }
}
