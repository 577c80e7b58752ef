#pragma once
// The save question asked before data in memory is discarded (New, Open, Run, closing the
// window). A Yes runs the Save command through the window's command table, so that it is
// the same Save the menu runs.

#include <functional>

struct Experiment;
class TWindowPrompts;

class TSaveQuestion {
 public:
  // `dispatch` sends a command through the window's command table. The experiment and the
  // prompts must outlive this.
  TSaveQuestion(const Experiment& experiment, TWindowPrompts& prompts,
                std::function<void(int command)> dispatch);

  // True when the caller may discard the data: no unsaved data, the answer No, or the
  // answer Yes followed by a Save command that succeeded (it clears DataModified). False on
  // Cancel, on a box closed without an answer, and when the save failed or was cancelled,
  // so that no data is lost. Blocks while the question and the save are open.
  bool QuerySave();

 private:
  const Experiment& Exp;
  TWindowPrompts& Prompts;
  std::function<void(int)> Dispatch;
};
