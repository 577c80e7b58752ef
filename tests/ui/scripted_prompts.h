// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The test side of the user-prompt seam: records every request and answers from queues
// that the test fills beforehand. A request without a queued answer fails the test and
// gets the cautious answer (Cancel, the escape button of a choice or a list choice, no file, no
// colour, no font, no print, dialog rejected). Notices need no answer: they are only recorded.
//
// Dialogs: RunDialog shows the dialog without a nested event loop and runs the queued
// script on it. The script fills fields and clicks buttons as a user would; a dialog whose
// OK finds invalid input stays open, so the script can check that, correct the input and
// click again. A dialog still open when the script returns is rejected (the user's Cancel).
// Test programs link kestrom_ui_testing (tests/ui/) to use it.

#include <QDialog>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/prompts.h"

// A colour chooser asked for: its initial colour and custom colours.
struct ColorRequest {
  Color Initial = 0;
  std::array<Color, 16> CustomColors = {};
};

// How the scripted chooser answers: the colour chosen (nullopt: cancelled) and, when given,
// the custom colours the user leaves in it (also when cancelled).
struct ColorAnswer {
  std::optional<Color> Chosen;
  std::optional<std::array<Color, 16>> CustomColors = {};
};

class TScriptedPrompts : public TPrompts {
 public:
  using DialogScript = std::function<void(QDialog& dialog)>;
  // Makes the user's choices in the print dialog on the printer; true: print, false: cancel.
  using PrintScript = std::function<bool(QPrinter& printer)>;

  MessageAnswer AskMessage(QWidget* owner, const MessageBoxRequest& request) override;
  ListChoiceAnswer AskListChoice(QWidget* owner, const ListChoiceRequest& request) override;
  // Records the notice; it needs no answer.
  void ShowNotice(QWidget* owner, const MessageBoxRequest& request) override;
  std::optional<FileDialogAnswer> AskOpenFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  std::optional<FileDialogAnswer> AskSaveFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  std::optional<Color> AskColor(QWidget* owner, Color initial,
                                std::array<Color, 16>& customColors) override;
  std::optional<QFont> AskFont(QWidget* owner, const QFont& initial) override;
  bool AskPrint(QWidget* owner, QPrinter& printer) override;
  int RunDialog(QDialog& dialog) override;
  void Beep() override { ++Beeps; }

  // Answers, taken front first.
  std::deque<MessageAnswer> MessageAnswers;
  std::deque<ListChoiceAnswer> ListChoiceAnswers;
  std::deque<std::optional<FileDialogAnswer>> FileAnswers;
  std::deque<DialogScript> DialogScripts;
  std::deque<ColorAnswer> ColorAnswers;
  std::deque<std::optional<QFont>> FontAnswers;  // nullopt: cancelled
  std::deque<PrintScript> PrintScripts;

  // What was asked, in order.
  std::vector<MessageBoxRequest> Messages;
  std::vector<ListChoiceRequest> ListChoices;
  std::vector<MessageBoxRequest> Notices;
  std::vector<FileDialogRequest> OpenRequests;
  std::vector<FileDialogRequest> SaveRequests;
  std::vector<std::string> DialogTitles;  // window title of every dialog run
  std::vector<ColorRequest> ColorRequests;
  std::vector<QFont> FontRequests;  // the font each font dialog opened on
  int PrintRequests = 0;
  int Beeps = 0;
};
