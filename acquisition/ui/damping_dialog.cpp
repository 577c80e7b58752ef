// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/damping_dialog.h"

#include <cstdint>
#include <optional>

#include "resources/message_table.h"
#include "ui/ansi_text.h"
#include "units/number_text.h"

namespace {

// Shows a percentage in the shared edit dialog and lets OK through only for a whole number in
// range. Confirm decides: false follows a reported message, true follows storing the number.
constexpr int MaxDamping = 100;

}  // namespace

TDampingDialog::TDampingDialog(int damping, TPrompts& prompts, QWidget* parent)
    : TEditDialog({.Caption = "Damping",
                   .Prompt = "Value of damping:",
                   .Text = FromAnsi(FormatWhole(damping)),
                   .Unit = "[%]"},
                  parent),
      Prompts(prompts),
      Value(damping) {}

bool TDampingDialog::Confirm() {
  const std::optional<std::int32_t> value = ReadWholeText(FieldText());
  // The empty result is tested first, because *value may be read only when a number was parsed.
  // Both 0 and 100 pass.
  if (!value || *value < 0 || *value > MaxDamping) {
    ReportInvalid(Prompts, MsgInvalidDamping);
    return false;
  }
  Value = *value;
  return true;
}
