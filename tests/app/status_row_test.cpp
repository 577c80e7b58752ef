// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The status row's texts: plain texts shown as given, leading spaces kept, and the caption
// rules. Where the fields stand and how wide they are for their texts: whole_texts_test.cpp.

#include <QLabel>

#include "app/back_buffer_widget.h"
#include "app/control_row.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, StatusTextsAreShownAsGiven) {
  Make();
  // The third text looks like markup. A label left to detect the format itself would show it as
  // bold text, so plain text is required below.
  for (const char* text : {"   Pause", "  Writting", "<b>1 & 2</b>", ""}) {
    Texts().SetStatusText(901, text);
    EXPECT_EQ(Texts().StatusText(901), text);
  }
  EXPECT_EQ(Controls().StatusField(901)->textFormat(), Qt::PlainText);
  // An unknown id is ignored on writing and reads back as an empty text.
  Texts().SetStatusText(999, "ignored");
  EXPECT_EQ(Texts().StatusText(999), "");
}

// CaptionFor only builds the text, and the title changes when SetCaption is given it. An empty
// file name leaves out the brackets.
TEST_F(WindowTest, Caption) {
  Make();
  EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom");
  EXPECT_EQ(CaptionFor("membrane1.frm"), "Kestrom - [membrane1.frm]");
  EXPECT_EQ(CaptionFor(""), "Kestrom");
  Texts().SetCaption(CaptionFor("membrane1.frm"));
  EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom - [membrane1.frm]");
}

}  // namespace
