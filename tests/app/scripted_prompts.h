#pragma once
// The test side of the user-prompt seam: records every request and answers from queues
// that the test fills beforehand. A request without a queued answer fails the test and
// gets the cautious answer (Cancel, the escape button of a choice, no file, dialog
// rejected). Notices need no answer: they are only recorded.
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
  int AskChoice(QWidget* owner, const ChoiceRequest& request) override;
  // Records the notice; it needs no answer.
  void ShowNotice(QWidget* owner, const MessageBoxRequest& request) override;
  std::optional<FileDialogAnswer> AskOpenFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  std::optional<FileDialogAnswer> AskSaveFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  int RunDialog(QDialog& dialog) override;
  void Beep() override { ++Beeps; }

  // Answers, taken front first.
  std::deque<MessageAnswer> MessageAnswers;
  std::deque<int> ChoiceAnswers;  // the index of the button pressed
  std::deque<std::optional<FileDialogAnswer>> FileAnswers;
  std::deque<DialogScript> DialogScripts;

  // What was asked, in order.
  std::vector<MessageBoxRequest> Messages;
  std::vector<ChoiceRequest> Choices;
  std::vector<MessageBoxRequest> Notices;
  std::vector<FileDialogRequest> OpenRequests;
  std::vector<FileDialogRequest> SaveRequests;
  std::vector<std::string> DialogTitles;  // window title of every dialog run
  int Beeps = 0;
};
