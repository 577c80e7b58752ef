#pragma once
// The test side of the user-prompt seam: records every request and answers from queues
// that the test fills beforehand. A request without a queued answer fails the test and
// gets the cautious answer (Cancel, no file, dialog rejected).
//
// Dialogs: RunDialog shows the dialog without a nested event loop and runs the queued
// script on it. The script fills fields and clicks buttons as a user would; a dialog whose
// OK finds invalid input stays open, so the script can check that, correct the input and
// click again. A dialog still open when the script returns is rejected (the user's Cancel).
// Other test folders link kestrom_app_testing to use it.

#include <QDialog>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/prompts.h"

class TScriptedPrompts : public TPrompts {
 public:
  using DialogScript = std::function<void(QDialog& dialog)>;

  MessageAnswer AskMessage(QWidget* owner, const MessageBoxRequest& request) override;
  std::optional<FileDialogAnswer> AskOpenFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  std::optional<FileDialogAnswer> AskSaveFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  int RunDialog(QDialog& dialog) override;
  void Beep() override { ++Beeps; }

  // Answers, taken front first.
  std::deque<MessageAnswer> MessageAnswers;
  std::deque<std::optional<FileDialogAnswer>> FileAnswers;
  std::deque<DialogScript> DialogScripts;

  // What was asked, in order.
  std::vector<MessageBoxRequest> Messages;
  std::vector<FileDialogRequest> OpenRequests;
  std::vector<FileDialogRequest> SaveRequests;
  std::vector<std::string> DialogTitles;  // window title of every dialog run
  int Beeps = 0;
};
