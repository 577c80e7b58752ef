// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "printing/page_setup.h"

#include <cstddef>

#include "units/number_text.h"

// Carries the page setup between the options record, a block of its own and the four texts of the
// dialog. The assertion compares the span from FrameWidth to PrintLineColor in the record with the
// block's size, so a field added to only one of them stops the build.
static_assert(offsetof(OptionsRecord, PrintLineColor) + sizeof(ColorRef) -
                  offsetof(OptionsRecord, FrameWidth) ==
              sizeof(PageSetupBlock));

PageSetupBlock PageSetupOf(const OptionsRecord& o) {
  // The values are matched by position, so their order must be that of PageSetupBlock; two swapped
  // margins would still compile.
  return {o.FrameWidth, o.FrameHeight, o.LeftMargin,    o.TopMargin,
          o.PrintFont,  o.FontColor,   o.PrintLineColor};
}

void SetPageSetup(OptionsRecord& o, const PageSetupBlock& b) {
  o.FrameWidth = b.FrameWidth;
  o.FrameHeight = b.FrameHeight;
  o.LeftMargin = b.LeftMargin;
  o.TopMargin = b.TopMargin;
  o.PrintFont = b.PrintFont;
  o.FontColor = b.FontColor;
  o.PrintLineColor = b.PrintLineColor;
}

PageSetupTexts PageSetupFieldTexts(const PageSetupBlock& b) {
  return {FormatFixed(b.FrameWidth.Get(), 1), FormatFixed(b.FrameHeight.Get(), 1),
          FormatFixed(b.LeftMargin.Get(), 1), FormatFixed(b.TopMargin.Get(), 1)};
}

namespace {

double FieldValue(std::string_view text) {
  return ReadRealText(text.substr(0, PageSetupFieldLimit)).value_or(0);
}

void TakeFrameSize(Real6& size, std::string_view text) {
  const double value = FieldValue(text);
  // An unreadable text arrives as 0 and so keeps the old size, as "0.9" does; "1" replaces it.
  if (value >= 1.0) size.Set(value);
}

}  // namespace

void ApplyPageSetupTexts(PageSetupBlock& b, const PageSetupTexts& texts) {
  TakeFrameSize(b.FrameWidth, texts[0]);
  TakeFrameSize(b.FrameHeight, texts[1]);
  b.LeftMargin.Set(FieldValue(texts[2]));
  b.TopMargin.Set(FieldValue(texts[3]));
}
