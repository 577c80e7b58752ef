// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "printing/ui/page_setup_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "printing/print_font.h"
#include "ui/prompts.h"

namespace {

// The fields in the order of the page setup's texts.
constexpr int FieldIds[PageSetupFieldCount] = {PageSetupWidthId, PageSetupHeightId, PageSetupLeftId,
                                               PageSetupTopId};

}  // namespace

TPageSetupDialog::TPageSetupDialog(const PageSetupBlock& block, TPrompts& prompts, QWidget* parent)
    : TTemplateDialog(PageSetupTemplate, parent), Prompts(prompts), Copy(block) {
  const PageSetupTexts texts = PageSetupFieldTexts(Copy);
  for (int i = 0; i < PageSetupFieldCount; ++i) SetFieldText(FieldIds[i], texts[i]);
  Edit(FieldIds[0]).setFocus();

  connect(&Button(PageSetupFontId), &QPushButton::clicked, this, [this] { ChooseFont(); });
  connect(&Button(PageSetupTextColorId), &QPushButton::clicked, this,
          [this] { ChooseColor(Copy.FontColor); });
  connect(&Button(PageSetupLineColorId), &QPushButton::clicked, this,
          [this] { ChooseColor(Copy.PrintLineColor); });
  connect(&Button(OkId), &QPushButton::clicked, this, [this] { Confirm(); });
  connect(&Button(CancelId), &QPushButton::clicked, this, &QDialog::reject);
}

void TPageSetupDialog::ChooseFont() {
  const std::optional<QFont> chosen = Prompts.AskFont(this, DialogFontOf(Copy.PrintFont));
  if (chosen) SetDialogFont(Copy.PrintFont, *chosen);
}

void TPageSetupDialog::ChooseColor(ColorRef& color) {
  // Custom colours of their own, all white each time: the stored ones belong to the graph.
  std::array<Color, 16> custom;
  custom.fill(0x00FFFFFF);
  if (const std::optional<Color> chosen = Prompts.AskColor(this, color.Get(), custom))
    color.Set(*chosen);
}

void TPageSetupDialog::Confirm() {
  PageSetupTexts texts;
  for (int i = 0; i < PageSetupFieldCount; ++i) texts[i] = FieldText(FieldIds[i]);
  // Copy must hold the numbers before accept() ends the dialog, because EditPageSetup reads
  // Working() right after.
  ApplyPageSetupTexts(Copy, texts);
  accept();
}

void EditPageSetup(OptionsRecord& options, TPrompts& prompts, QWidget* parent) {
  // The dialog starts from a copy of the block, and only OK copies its result back.
  TPageSetupDialog dialog(PageSetupOf(options), prompts, parent);
  if (prompts.RunDialog(dialog) == QDialog::Accepted) SetPageSetup(options, dialog.Working());
}
