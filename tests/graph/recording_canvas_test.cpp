// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The recording canvas logs the text calls with the font they ran under, so the print
// layout can be checked without Qt.
#include "graph/recording_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The canvas fields are set by hand and differ from each other, so a swapped pair of values would
// show in the answers.
TEST(RecordingCanvas, LogsFontsAndTextsAndAnswersItsQuestionsFromItsFields) {
  TRecordingCanvas canvas;
  canvas.Dpi = {300, 600};
  canvas.CharWidth = 10;
  canvas.TextHeight = 36;
  // Drawn before a font is selected, so its record must carry the default font.
  canvas.DrawText({0, 60, 63, 80}, "  5 nF", AlignRight | AlignTop);
  const CanvasFont print{.Face = "Times New Roman",
                         .Height = 36,
                         .Weight = 700,
                         .Italic = true,
                         .Underline = true,
                         .StrikeOut = true};
  canvas.SelectFont(print);
  canvas.TextOut(299, 472, "Date:     ", AlignLeft | AlignTop);
  // No text follows, so this font shows up in the call log and the current font but in no text
  // record. The unset weight is logged as 0.
  canvas.SelectFont({.Face = "Arial", .Height = -20});

  EXPECT_EQ(canvas.Calls, (std::vector<std::string>{
                              "DrawText 0 60 63 80 right|top \"  5 nF\"",
                              "SelectFont \"Times New Roman\" 36 700 italic underline strikeout",
                              "TextOut 299 472 left|top \"Date:     \"",
                              "SelectFont \"Arial\" -20 0",
                          }));
  ASSERT_EQ(canvas.Texts.size(), 2u);
  EXPECT_FALSE(canvas.Texts[0].AtPoint);
  EXPECT_EQ(canvas.Texts[0].Font, CanvasFont{});
  EXPECT_TRUE(canvas.Texts[1].AtPoint);
  // A text placed at a point is recorded as an empty rectangle there.
  EXPECT_EQ(canvas.Texts[1].Rect, (CanvasRect{299, 472, 299, 472}));
  EXPECT_EQ(canvas.Texts[1].Font, print);
  EXPECT_EQ(canvas.Font.Face, "Arial");

  EXPECT_EQ(canvas.Resolution(), (CanvasResolution{300, 600}));
  // Seven characters at a width of 10 make 70; the height is TextHeight, whatever font is
  // selected.
  EXPECT_EQ(canvas.TextExtent("Kestrom"), (CanvasSize{70, 36}));
  EXPECT_EQ(canvas.Calls.size(), 4u);  // questions are not logged
}

}  // namespace
