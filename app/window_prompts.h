// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The user-prompt seam as the window's commands use it: every box and dialog is owned by
// the main window, and the message table is reached by its codes. Every call blocks while
// its prompt is open (the toolkit's event loop runs meanwhile); UI thread only.

#include <optional>
#include <string_view>

#include "ui/prompts.h"

class QDialog;
class QPrinter;
class QWidget;

class TWindowPrompts {
 public:
  // `prompts` answers, `owner` owns every box and dialog; both must outlive this.
  TWindowPrompts(TPrompts& prompts, QWidget& owner);

  // Entry `code` (1..10) of the message table captioned "Kestrom", and its answer; other
  // codes show nothing and return MessageAnswer::None.
  MessageAnswer ShowMessage(int code);
  MessageAnswer AskMessage(const MessageBoxRequest& request);
  // `text` captioned "Kestrom" with the exclamation icon and OK.
  void ShowText(std::string_view text);
  // The box of `request` with its list and buttons.
  ListChoiceAnswer AskListChoice(const ListChoiceRequest& request);
  // `text` captioned "Kestrom" with the exclamation icon and OK, in a box that does not
  // block: returns at once (TPrompts::ShowNotice). Safe inside the sampling tick.
  void ShowNotice(std::string_view text);
  std::optional<FileDialogAnswer> AskOpenFileName(const FileDialogRequest& request);
  std::optional<FileDialogAnswer> AskSaveFileName(const FileDialogRequest& request);
  // The print dialog over the printer settings kept between prints; true: print.
  bool AskPrint(QPrinter& printer);
  // Runs a dialog made with Owner() as its parent; QDialog::Accepted or Rejected.
  int RunDialog(QDialog& dialog);
  void Beep();

  // The parent of the dialogs, and the seam itself for dialogs that report their own input
  // problems through it.
  QWidget* Owner() const { return &OwnerWidget; }
  TPrompts& Seam() const { return Prompts; }

 private:
  TPrompts& Prompts;
  QWidget& OwnerWidget;
};
