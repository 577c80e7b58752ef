// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "METHOD_INSERT": the name under which Insert method stores the current
// parameters as a new method. Any text of at most 20 characters is accepted, the empty
// one too; the name is handed back only when OK closes the dialog.

#include <string>

#include "ui/edit_dialog.h"

class TMethodInsertDialog : public TEditDialog {
 public:
  // Starts with an empty name. The parent (may be null) owns nothing of the dialog.
  explicit TMethodInsertDialog(QWidget* parent = nullptr);

  // The name confirmed with OK, as ANSI text (characters outside it read as '?'); empty
  // until then.
  const std::string& Name() const { return Confirmed; }

  // Edit() is control 101, OkButton() 1, CancelButton() 2.

 private:
  bool Confirm() override;

  std::string Confirmed;
};
