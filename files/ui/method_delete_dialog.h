// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "METHOD_DELETE": the number, as the Methods menu shows it, of the method to
// delete. The dialog takes any text of at most 20 characters; Delete method decides
// whether it names a method (a text that does not changes nothing).

#include <string>

#include "ui/edit_dialog.h"

class TMethodDeleteDialog : public TEditDialog {
 public:
  // Starts with an empty field. The parent (may be null) owns nothing of the dialog.
  explicit TMethodDeleteDialog(QWidget* parent = nullptr);

  // The text confirmed with OK, as ANSI text; empty until then.
  const std::string& Typed() const { return Confirmed; }

  // Edit() is control 101, OkButton() 1, CancelButton() 2.

 private:
  bool Confirm() override;

  std::string Confirmed;
};
