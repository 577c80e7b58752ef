// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The page setup of the printout: the 82-byte block of the options from FrameWidth to
// PrintLineColor, and the rules by which the page setup dialog shows and takes back its
// four numbers. Plain C++; the dialog itself is printing/ui/page_setup_dialog.h.

#include <array>
#include <string>
#include <string_view>

#include "records/options_record.h"

// The page setup block, in the layout it has inside OptionsRecord (offsets 167 to 248).
struct PageSetupBlock {
  Real6 FrameWidth;   // centimetres
  Real6 FrameHeight;  // centimetres
  Real6 LeftMargin;   // centimetres, from the printable area's left edge
  Real6 TopMargin;    // centimetres, from the printable area's top edge
  LogFontRecord PrintFont;
  ColorRef FontColor;
  ColorRef PrintLineColor;
  friend bool operator==(const PageSetupBlock&, const PageSetupBlock&) = default;
};
static_assert(sizeof(PageSetupBlock) == 82);

PageSetupBlock PageSetupOf(const OptionsRecord& options);
void SetPageSetup(OptionsRecord& options, const PageSetupBlock& block);

// The four numbers of the dialog in the order of its edit boxes 101..104: width, height,
// left, top.
inline constexpr int PageSetupFieldCount = 4;
using PageSetupTexts = std::array<std::string, PageSetupFieldCount>;

// Characters of an edit box that are read; the rest is ignored.
inline constexpr std::size_t PageSetupFieldLimit = 20;

// What the edit boxes show when the dialog opens: each value with one decimal, no leading
// spaces ("16.0", "24.0", "2.0", "1.0" for the defaults).
PageSetupTexts PageSetupFieldTexts(const PageSetupBlock& block);

// The OK rules: each text (its first 20 characters) is read as a number with leading spaces
// skipped, a decimal point and an optional exponent; an empty text or one that is not a
// number in full counts as 0. A frame size of at least 1.0 replaces the old one, a smaller
// one is ignored; a margin is taken whatever it is (0 for an unreadable text, negative
// values included). Font and colours are left as they are.
void ApplyPageSetupTexts(PageSetupBlock& block, const PageSetupTexts& texts);
