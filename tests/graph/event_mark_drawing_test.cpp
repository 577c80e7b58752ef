// The event marks on the graph, against the recording canvas: where their lines go and
// with which pen, how their texts are cut to the room before the next line, what a mark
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
  EXPECT_EQ(Canvas.Texts[0].TextColor, EventMarkColor);
  EXPECT_FALSE(Canvas.Texts[0].Opaque);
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

TEST_F(EventMarkDrawing, ATextIsCutToTheCharactersThatFitBeforeTheNextLine) {
  Add(10, "protein");          // column 165, room up to the next line at 195
  Add(13, "stirred");          // column 195, room up to the plot's edge
  Add(13, "hidden");           // the same column: the later text shows
  Add(98.5, "near the edge");  // column 1050, room for one character
  Draw();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"168:pro", "198:hidden", "1053:n"}));
  // Every line is drawn before any text.
  EXPECT_EQ(Canvas.Lines.size(), 4u);
}

TEST_F(EventMarkDrawing, AMarkDrawnAloneClearsTheTextBeforeItThatRanThroughIt) {
  Add(10, "a long text here");  // 16 characters from 168 to 296 while alone
  Add(13, "new");
  DrawNewEventMark(Canvas, Setup.View, Setup.Exp, 1);
  ASSERT_EQ(Canvas.Rectangles.size(), 1u);
  // The text row right of the new line, in the plot background, as far as the old text.
  EXPECT_EQ(Canvas.Rectangles[0].Rect, (CanvasRect{196, 72, 297, 89}));
  EXPECT_EQ(Canvas.Rectangles[0].Style, PenStyle::Null);
  EXPECT_EQ(Canvas.Rectangles[0].Brush, Setup.Exp.Options.BackgroundColor.Get());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"168:a l", "198:new"}));
  ASSERT_EQ(Canvas.Lines.size(), 1u);
  EXPECT_EQ(Canvas.Lines[0].From.X, 195);

  // A text before that ends short of the new line is left as it is.
  Canvas.ClearRecords();
  Setup.Exp.Marks[0].Text = "ab";
  DrawNewEventMark(Canvas, Setup.View, Setup.Exp, 1);
  EXPECT_TRUE(Canvas.Rectangles.empty());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"168:ab", "198:new"}));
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
