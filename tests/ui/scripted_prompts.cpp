// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "scripted_prompts.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the user's side of the prompts: each request is recorded first, then answered at
// once from the front of a queue the test filled beforehand. Take removes that front entry, or
// gives nullopt when the queue is empty; the asking methods turn that into a test failure and a
// refusing answer, so the caller goes on instead of waiting.
template <typename T>
std::optional<T> Take(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}

}  // namespace

MessageAnswer TScriptedPrompts::AskMessage(QWidget*, const MessageBoxRequest& request) {
  Messages.push_back(request);
  const std::optional<MessageAnswer> answer = Take(MessageAnswers);
  if (!answer) {
    ADD_FAILURE() << "unexpected message box: " << request.Text;
    return MessageAnswer::Cancel;
  }
  return *answer;
}

ListChoiceAnswer TScriptedPrompts::AskListChoice(QWidget*, const ListChoiceRequest& request) {
  ListChoices.push_back(request);
  const std::optional<ListChoiceAnswer> answer = Take(ListChoiceAnswers);
  if (!answer) {
    ADD_FAILURE() << "unexpected list choice: " << request.Text;
    return ListChoiceAnswer{request.EscapeButton, {}};
  }
  return *answer;
}

// Needs no answer, so a notice is only recorded and by itself never fails the test.
void TScriptedPrompts::ShowNotice(QWidget*, const MessageBoxRequest& request) {
  Notices.push_back(request);
}

std::optional<FileDialogAnswer> TScriptedPrompts::AskOpenFileName(
    QWidget*, const FileDialogRequest& request) {
  OpenRequests.push_back(request);
  // Open and save dialogs draw on the same queue, so their answers must be queued in the order in
  // which the two kinds are asked.
  auto answer = Take(FileAnswers);
  if (!answer) {
    ADD_FAILURE() << "unexpected open dialog: " << request.Title;
    return std::nullopt;
  }
  return *answer;
}

std::optional<FileDialogAnswer> TScriptedPrompts::AskSaveFileName(
    QWidget*, const FileDialogRequest& request) {
  SaveRequests.push_back(request);
  auto answer = Take(FileAnswers);
  if (!answer) {
    ADD_FAILURE() << "unexpected save dialog: " << request.Title;
    return std::nullopt;
  }
  return *answer;
}

std::optional<Color> TScriptedPrompts::AskColor(QWidget*, Color initial,
                                                std::array<Color, 16>& customColors) {
  ColorRequests.push_back({initial, customColors});
  std::optional<ColorAnswer> answer = Take(ColorAnswers);
  if (!answer) {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
  }
  // Written back before Chosen is looked at, so the custom colours change whatever the choice was.
  if (answer->CustomColors) customColors = *answer->CustomColors;
  return answer->Chosen;
}

std::optional<QFont> TScriptedPrompts::AskFont(QWidget*, const QFont& initial) {
  FontRequests.push_back(initial);
  // The outer optional tells whether an answer was queued, the inner one is the answer: a queued
  // nullopt returns no font without failing the test.
  std::optional<std::optional<QFont>> answer = Take(FontAnswers);
  if (!answer) {
    ADD_FAILURE() << "unexpected font dialog";
    return std::nullopt;
  }
  return *answer;
}

bool TScriptedPrompts::AskPrint(QWidget*, QPrinter& printer) {
  ++PrintRequests;
  std::optional<PrintScript> script = Take(PrintScripts);
  if (!script) {
    ADD_FAILURE() << "unexpected print dialog";
    return false;
  }
  return (*script)(printer);
}

int TScriptedPrompts::RunDialog(QDialog& dialog) {
  DialogTitles.push_back(dialog.windowTitle().toStdString());
  std::optional<DialogScript> script = Take(DialogScripts);
  if (!script) {
    ADD_FAILURE() << "unexpected dialog: " << DialogTitles.back();
    return QDialog::Rejected;
  }
  // A script that merely hides the dialog thus yields Rejected; one that calls accept() yields
  // Accepted.
  dialog.setResult(QDialog::Rejected);
  // show() returns at once, unlike exec(), so the script runs right here on the visible dialog.
  dialog.show();
  (*script)(dialog);
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}
