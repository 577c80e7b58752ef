// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/window_prompts.h"

#include <string>

#include "resources/message_table.h"

// Passes each prompt on to the TPrompts seam, adding the owner window to every box and file or
// print dialog. ShowMessage and ShowText build a complete request from a code or a bare text and
// go through AskMessage. Nothing is kept between calls except the two references.
TWindowPrompts::TWindowPrompts(TPrompts& prompts, QWidget& owner)
    : Prompts(prompts), OwnerWidget(owner) {}

MessageAnswer TWindowPrompts::ShowMessage(int code) {
  // A code without an entry gives null here, and the caller gets None without a box having been
  // shown.
  const MessageResource* message = FindMessage(code);
  if (!message) return MessageAnswer::None;
  return AskMessage(
      MessageBoxRequest{MessageCaption, message->Text, message->Icon, message->Buttons});
}

MessageAnswer TWindowPrompts::AskMessage(const MessageBoxRequest& request) {
  return Prompts.AskMessage(&OwnerWidget, request);
}

void TWindowPrompts::ShowText(std::string_view text) {
  // The answer is dropped, since OK is the only button.
  AskMessage(MessageBoxRequest{MessageCaption, std::string(text), MessageIcon::Exclamation,
                               MessageButtons::Ok});
}

ListChoiceAnswer TWindowPrompts::AskListChoice(const ListChoiceRequest& request) {
  return Prompts.AskListChoice(&OwnerWidget, request);
}

void TWindowPrompts::ShowNotice(std::string_view text) {
  // Does not go through AskMessage, which would hold the caller until the box is answered.
  Prompts.ShowNotice(&OwnerWidget, MessageBoxRequest{MessageCaption, std::string(text),
                                                     MessageIcon::Exclamation, MessageButtons::Ok});
}

std::optional<FileDialogAnswer> TWindowPrompts::AskOpenFileName(const FileDialogRequest& request) {
  return Prompts.AskOpenFileName(&OwnerWidget, request);
}

std::optional<FileDialogAnswer> TWindowPrompts::AskSaveFileName(const FileDialogRequest& request) {
  return Prompts.AskSaveFileName(&OwnerWidget, request);
}

bool TWindowPrompts::AskPrint(QPrinter& printer) { return Prompts.AskPrint(&OwnerWidget, printer); }

// No owner is passed: the dialog already has its parent from its construction.
int TWindowPrompts::RunDialog(QDialog& dialog) { return Prompts.RunDialog(dialog); }

void TWindowPrompts::Beep() { Prompts.Beep(); }
