// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The event marks on the graph, against the recording canvas: where their lines go and
// with which pen, their labels whole or ended with "..." in two rows, their colour's
// contrast, what a mark
// drawn alone clears, which mark a pick near a line finds, and the readout of a mark.

#include "graph/event_mark_drawing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graph/recording_canvas.h"
#include "graph_setup.h"

namespace {

constexpr Color EventMarkColor = 0x00A04020;

// A plot of 1000 x 505 pixels (65..1065, 70..575) over 0..100 s: 10 pixels a second, so
// the mark at t seconds lies in column 65 + 10 t.
class EventMarkDrawing : public ::testing::Test {
 protected:
  EventMarkDrawing() : Setup(ClientWidthFor(1000), ClientHeightFor(505), 0, 100, 0, 5000) {
    Setup.Exp.Options.MarkColor.Set(EventMarkColor);
    TRecordingCanvas frame;
    Setup.View.DrawGraphFrame(frame, Setup.Exp);
  }

  // A mark made at `time` seconds, in its place in time among the experiment's marks.
  void Add(double time, std::string text) { Setup.Exp.AddMark(MarkAt(time, std::move(text))); }

  void Draw() { DrawEventMarks(Canvas, Setup.View, Setup.Exp); }

  // The texts drawn, as "x:text".
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const RecordedText& t : Canvas.Texts) {
      out.push_back(std::to_string(t.Rect.Left) + ":" + t.Text);
    }
    return out;
  }

  GraphSetup Setup;
  TRecordingCanvas Canvas;  // CharWidth 8, TextHeight 16
};

struct MarkPenCase {
  int MarkType;
  PenStyle Expected;
};

class EventMarkPen : public ::testing::TestWithParam<MarkPenCase> {};

// Never the pen of the mark lines; the analysis' marks never the pen of the user's.
TEST_P(EventMarkPen, DiffersFromTheMarkLines) {
  const int type = GetParam().MarkType;
  EXPECT_EQ(EventMarkPenStyle(type), GetParam().Expected);
  EXPECT_NE(EventMarkPenStyle(type), PenStyleFromMarkType(type));
  for (const EventMarkKind kind :
       {EventMarkKind::Formed, EventMarkKind::Plateau, EventMarkKind::Rupture}) {
    EXPECT_NE(EventMarkPenStyle(type, kind), EventMarkPenStyle(type));
    EXPECT_NE(EventMarkPenStyle(type, kind), PenStyleFromMarkType(type));
  }
}

INSTANTIATE_TEST_SUITE_P(Types, EventMarkPen,
                         ::testing::Values(MarkPenCase{MarkSolid, PenStyle::Dash},
                                           MarkPenCase{MarkDash, PenStyle::DashDot},
                                           MarkPenCase{MarkDot, PenStyle::Dash},
                                           MarkPenCase{3, PenStyle::Dash},
                                           MarkPenCase{4, PenStyle::Dash},
                                           MarkPenCase{MarkNone, PenStyle::Dash}));

TEST_F(EventMarkDrawing, AVerticalLineAcrossThePlotInTheMarkColour) {
  Add(12.5, "protein added");
  Draw();
  ASSERT_EQ(Canvas.Lines.size(), 1u);
  const RecordedLine& line = Canvas.Lines[0];
  EXPECT_EQ(line.From, (CanvasPoint{190, 71}));
  EXPECT_EQ(line.To, (CanvasPoint{190, 574}));
  EXPECT_EQ(line.Style, PenStyle::Dash);  // the mark lines are dotted
  EXPECT_EQ(line.PenColor, EventMarkColor);
  // Its gaps show the curve below.
  EXPECT_FALSE(line.Opaque);
  EXPECT_EQ(line.Clip, (CanvasRect{66, 71, 1064, 574}));
  ASSERT_EQ(Canvas.Texts.size(), 1u);
  EXPECT_EQ(Canvas.Texts[0].Rect.Left, 193);
  EXPECT_EQ(Canvas.Texts[0].Rect.Top, 72);
  EXPECT_EQ(Canvas.Texts[0].Text, "protein added");
  EXPECT_EQ(Canvas.Texts[0].TextColor, EventMarkColor);  // dark enough on white
}

TEST_F(EventMarkDrawing, MarksOutsideThePlotDrawNothing) {
  Add(-1, "before");
  Add(0, "on the left edge");
  Add(99.9, "on the right edge");
  Add(150, "after");
  Draw();
  EXPECT_TRUE(Canvas.Lines.empty());
  EXPECT_TRUE(Canvas.Texts.empty());
  // Zoomed out, the same marks are on the plot.
  Setup.SetAxes(-10, 190, 0, 5000);
  TRecordingCanvas frame;
  Setup.View.DrawGraphFrame(frame, Setup.Exp);
  Draw();
  EXPECT_EQ(Canvas.Lines.size(), 4u);
}

// Each text whole, or ended with "..." where a later label needs its row; a label that
// finds both rows taken at its line goes into the one whose last label ends first and cuts
// that one; the last one is cut at the plot's edge.
TEST_F(EventMarkDrawing, TextsWholeOrEndedWithAnEllipsisInTwoRows) {
  Add(10, "protein");        // column 165, row 1: box 167..225
  Add(13, "stirred");        // column 195, row 1 taken: row 2, box 197..255
  Add(14, "rinsed");         // column 205, both taken: row 1, cutting "protein"
  Add(40, "washed");         // column 465, row 1 free again
  Add(96, "near the edge");  // column 1025, 34 pixels to the plot's inside edge
  Add(97, "at the edge");    // column 1035 in row 2: "..." alone
  Draw();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"168:p...", "198:stirred", "208:rinsed",
                                               "468:washed", "1028:n...", "1038:..."}));
  std::vector<int> tops;
  for (const RecordedText& t : Canvas.Texts) tops.push_back(t.Rect.Top);
  EXPECT_EQ(tops, (std::vector<int>{72, 89, 72, 72, 72, 89}));
  // Every line before any label; each label on a box of the plot background, no two boxes
  // overlapping, each text inside its box.
  EXPECT_EQ(Canvas.Lines.size(), 6u);
  ASSERT_EQ(Canvas.Rectangles.size(), Canvas.Texts.size());
  for (std::size_t i = 0; i < Canvas.Rectangles.size(); ++i) {
    const RecordedRectangle& box = Canvas.Rectangles[i];
    EXPECT_EQ(box.Style, PenStyle::Null);
    EXPECT_EQ(box.Brush, Setup.Exp.Options.BackgroundColor.Get());
    const RecordedText& text = Canvas.Texts[i];
    const int width = 8 * static_cast<int>(text.Text.size());
    EXPECT_GE(text.Rect.Left, box.Rect.Left) << text.Text;
    EXPECT_LE(text.Rect.Left + width, box.Rect.Right - 1) << text.Text;
    EXPECT_LE(box.Rect.Right - 1, 1064) << text.Text;
    for (std::size_t j = 0; j < i; ++j) {
      const CanvasRect& a = Canvas.Rectangles[j].Rect;
      const CanvasRect& b = box.Rect;
      const bool apart = a.Right - 1 <= b.Left || b.Right - 1 <= a.Left || a.Bottom - 1 <= b.Top ||
                         b.Bottom - 1 <= a.Top;
      EXPECT_TRUE(apart) << Canvas.Texts[j].Text << " and " << text.Text;
    }
  }
}

// A mark made while the graph stays as it is: the label it cuts is cleared and drawn
// again, its own line and label are drawn, and a label its line runs through is drawn over
// it again.
TEST_F(EventMarkDrawing, AMarkDrawnAloneCutsTheLabelItsRowNeeds) {
  Add(10, "a long text here");  // 16 characters from 168 to 296, row 1
  Add(11, "second");            // column 175, row 2 to 226
  Add(14, "new");               // column 205: both rows taken, the second one ends first
  DrawNewEventMark(Canvas, Setup.View, Setup.Exp, 2);
  // The old box of "second" cleared, then the boxes of the labels drawn.
  ASSERT_GE(Canvas.Rectangles.size(), 1u);
  EXPECT_EQ(Canvas.Rectangles[0].Rect, (CanvasRect{177, 89, 228, 106}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"168:a long text here", "178:...", "208:new"}));
  ASSERT_EQ(Canvas.Lines.size(), 1u);
  EXPECT_EQ(Canvas.Lines[0].From.X, 205);

  // Nothing cut: only its own label and the one its line runs through.
  Canvas.ClearRecords();
  Setup.Exp.Marks[1].Text = "ab";
  Setup.Exp.Marks[0].Text = "ab";
  DrawNewEventMark(Canvas, Setup.View, Setup.Exp, 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"208:new"}));
}

// The mark colour made darker until it stands out from the plot background at 4.5:1, or
// lighter on a dark background; a colour that stands out already is kept.
struct ContrastCase {
  Color Text, Background;
  bool Kept;
};

class ReadableColour : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ReadableColour, StandsOutFromTheBackground) {
  const ContrastCase& c = GetParam();
  const Color got = ReadableTextColor(c.Text, c.Background);
  EXPECT_GE(ContrastRatio(got, c.Background), LeastTextContrast);
  EXPECT_EQ(got == c.Text, c.Kept);
}

INSTANTIATE_TEST_SUITE_P(Colours, ReadableColour,
                         ::testing::Values(ContrastCase{0x00C0C0C0, 0x00FFFFFF, false},
                                           ContrastCase{0x00808080, 0x00FFFFFF, false},
                                           ContrastCase{0x00A04020, 0x00FFFFFF, true},
                                           ContrastCase{0x00000000, 0x00FFFFFF, true},
                                           ContrastCase{0x00404040, 0x00000000, false},
                                           ContrastCase{0x0000FFFF, 0x00000000, true},
                                           ContrastCase{0x00808080, 0x00808080, false}));

TEST(ContrastRatioTest, BlackOnWhiteIs21AndAColourOnItselfIs1) {
  EXPECT_NEAR(ContrastRatio(0, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x00123456, 0x00123456), 1.0, 1e-9);
  // Grey 0x767676 on white is the usual least grey of 4.5:1.
  EXPECT_NEAR(ContrastRatio(0x00767676, 0xFFFFFF), 4.54, 0.01);
}

struct NearCase {
  int X;
  std::optional<int> Found;  // index into the marks at 10, 10.3, 20, 20.4, 20.4 s
};

class EventMarkNearTest : public EventMarkDrawing,
                          public ::testing::WithParamInterface<NearCase> {};

TEST_P(EventMarkNearTest, TheNearestLineWithinThreePixels) {
  Add(10, "a");    // column 165
  Add(10.3, "b");  // 168
  Add(20, "c");    // 265
  Add(20.4, "d");  // 269
  Add(20.4, "e");  // 269
  const EventMark* found = EventMarkNear(Setup.View, Setup.Exp, GetParam().X);
  if (!GetParam().Found) {
    EXPECT_EQ(found, nullptr);
  } else {
    EXPECT_EQ(found, &Setup.Exp.Marks[static_cast<std::size_t>(*GetParam().Found)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, EventMarkNearTest,
                         ::testing::Values(NearCase{161, std::nullopt}, NearCase{162, 0},
                                           NearCase{166, 0}, NearCase{167, 1}, NearCase{171, 1},
                                           NearCase{172, std::nullopt},
                                           // A tie goes to the later mark.
                                           NearCase{267, 4}, NearCase{269, 4},
                                           NearCase{300, std::nullopt}));

TEST(EventMarkReadoutTest, TheTimeInTheAxisUnitThenTheText) {
  AxisRange time;
  ASSERT_TRUE(ParseTimeText(time, MakeAxisTexts("0", "100 s")));
  EventMark m;
  m.Time = WriteReal6(12.5);
  m.Text = "protein added";
  EXPECT_EQ(EventMarkReadout(m, time), "Mark 12.5 s: protein added");
  ASSERT_TRUE(ParseTimeText(time, MakeAxisTexts("0", "30 min")));
  EXPECT_EQ(EventMarkReadout(m, time), "Mark 0.21 min: protein added");
}

}  // namespace
