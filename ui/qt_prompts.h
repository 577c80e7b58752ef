// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The real user prompts: Qt message boxes, file dialogs and modal dialog execution.

#include "ui/prompts.h"

class TQtPrompts : public TPrompts {
 public:
  MessageAnswer AskMessage(QWidget* owner, const MessageBoxRequest& request) override;
  // TListChoiceDialog.
  ListChoiceAnswer AskListChoice(QWidget* owner, const ListChoiceRequest& request) override;
  void ShowNotice(QWidget* owner, const MessageBoxRequest& request) override;
  std::optional<FileDialogAnswer> AskOpenFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  std::optional<FileDialogAnswer> AskSaveFileName(QWidget* owner,
                                                  const FileDialogRequest& request) override;
  // QColorDialog (the toolkit's own, not the desktop's), seeded with the custom colours.
  std::optional<Color> AskColor(QWidget* owner, Color initial,
                                std::array<Color, 16>& customColors) override;
  // QFontDialog (the toolkit's own).
  std::optional<QFont> AskFont(QWidget* owner, const QFont& initial) override;
  // QPrintDialog without page numbers, with Selection and printing to a file; after a print
  // to a file it opens on printing to that file again.
  bool AskPrint(QWidget* owner, QPrinter& printer) override;
  int RunDialog(QDialog& dialog) override;
  void Beep() override;
};
