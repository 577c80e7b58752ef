// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The prompts of a benchmark: nobody is there to answer, so messages are printed and taken
// as OK, and every dialog is cancelled.

#include <QFont>
#include <array>
#include <iostream>
#include <optional>

#include "ui/prompts.h"

class TUnattendedPrompts final : public TPrompts {
 public:
  MessageAnswer AskMessage(QWidget*, const MessageBoxRequest& request) override {
    std::cerr << "message: " << request.Text << "\n";
    return MessageAnswer::Ok;
  }
  // The escape button: the recordings left behind are kept for later.
  ListChoiceAnswer AskListChoice(QWidget*, const ListChoiceRequest& request) override {
    std::cerr << "question: " << request.Text << "\n";
    return {request.EscapeButton, {}};
  }
  void ShowNotice(QWidget*, const MessageBoxRequest& request) override {
    std::cerr << "notice: " << request.Text << "\n";
  }
  std::optional<FileDialogAnswer> AskOpenFileName(QWidget*, const FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<FileDialogAnswer> AskSaveFileName(QWidget*, const FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<Color> AskColor(QWidget*, Color, std::array<Color, 16>&) override {
    return std::nullopt;
  }
  std::optional<QFont> AskFont(QWidget*, const QFont&) override { return std::nullopt; }
  bool AskPrint(QWidget*, QPrinter&) override { return false; }
  int RunDialog(QDialog&) override { return 0; }
  void Beep() override {}
};
