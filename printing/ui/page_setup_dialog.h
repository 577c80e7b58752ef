// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "PAGE_SETUP" (caption "Page setup"): the size of the printed frame and the
// margins in centimetres (edit boxes 101 width, 102 height, 103 left, 104 top, shown with one
// decimal), the print font (button 105 "&Select font", the font dialog), the colour of the
// texts (button 107 "&Text color": the toolkit's font dialog has no colour, so the colour
// the old font dialog offered has a button of its own) and of the curve (button 106
// "&Line color"), OK (1, the default button) and Cancel (2).
//
// The dialog works on its own copy of the page setup block; only OK hands it back, with the
// frame sizes below 1 cm ignored and unreadable margins taken as 0. Cancel (the button,
// Escape, closing) keeps the block as it was, a font or colour chosen meanwhile included.
// Each colour dialog opens with 16 custom colours that are all white, made afresh for every
// opening and dropped afterwards.

#include "printing/page_setup.h"
#include "ui/template_dialog.h"

class TPrompts;

class TPageSetupDialog : public TTemplateDialog {
 public:
  // block: the block to start from. prompts: answers the font and colour dialogs; it and
  // the parent (may be null, owns nothing of the dialog) must outlive the dialog.
  TPageSetupDialog(const PageSetupBlock& block, TPrompts& prompts, QWidget* parent = nullptr);

  // The working copy: the block as it came in, with the font and colours chosen so far;
  // after OK also the four numbers taken.
  const PageSetupBlock& Working() const { return Copy; }

 private:
  void ChooseFont();
  void ChooseColor(ColorRef& color);
  void Confirm();

  TPrompts& Prompts;
  PageSetupBlock Copy;
};

// Runs the dialog on the page setup block of `options` through `prompts`, over `parent`;
// the block changes only when the dialog is closed with OK. Nothing else changes, the
// screen graph included.
void EditPageSetup(OptionsRecord& options, TPrompts& prompts, QWidget* parent);
