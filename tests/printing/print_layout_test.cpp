// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The printed page against the recording canvas: the page geometry, the print font, the
// tick marks and zero lines of the frame, the header block and the curve, on a 300 dpi
// device unless a case says otherwise.
#include "printing/print_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graph/recording_canvas.h"
#include "print_setup.h"

namespace {

using testing::ElementsAreArray;

struct Segment {
  CanvasPoint From;
  CanvasPoint To;
  friend bool operator==(const Segment&, const Segment&) = default;
  friend void PrintTo(const Segment& s, std::ostream* os) {
    *os << "(" << s.From.X << "," << s.From.Y << ")-(" << s.To.X << "," << s.To.Y << ")";
  }
};

std::vector<Segment> SegmentsOf(const TRecordingCanvas& c) {
  std::vector<Segment> out;
  for (const RecordedLine& l : c.Lines) out.push_back({l.From, l.To});
  return out;
}

TRecordingCanvas Printer300() {
  TRecordingCanvas c;
  c.Dpi = {300, 300};
  return c;
}

// ---- page geometry

struct GeometryCase {
  const char* Name;
  double Width, Height, Left, Top;  // centimetres
  CanvasResolution Dpi;
  PrintFrameRect Expected;
};

class PageGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(PageGeometry, PlacesTheFrameInCentimetresFromThePrintableArea) {
  const GeometryCase& c = GetParam();
  OptionsRecord options = DefaultOptionsRecord();
  options.FrameWidth.Set(c.Width);
  options.FrameHeight.Set(c.Height);
  options.LeftMargin.Set(c.Left);
  options.TopMargin.Set(c.Top);
  EXPECT_EQ(PrintFrameFor(options, c.Dpi), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PageGeometry,
    testing::Values(
        GeometryCase{"Default300", 16, 24, 2, 1, {300, 300}, DefaultFrame300},
        // 600 / 2.54 = 236.22 pixels per centimetre.
        GeometryCase{"Default600", 16, 24, 2, 1, {600, 600}, {472, 236, 4252, 5906}},
        // Each direction has its own resolution.
        GeometryCase{"Default300x600", 16, 24, 2, 1, {300, 600}, {236, 236, 2126, 5906}},
        // A margin of 0.5 cm is 59.055 pixels; a negative margin lies left of the area.
        GeometryCase{"NegativeMargin", 10, 10, -0.5, 0.5, {300, 300}, {-59, 59, 1122, 1240}},
        // Far beyond any paper the edges stop at the 16-bit device range, without wrapping.
        GeometryCase{
            "HugeMargins", 16, 24, 1e30, -1e30, {300, 300}, {32767, -32768, 32767, -32768}},
        GeometryCase{"HugeFrame", 1e6, 300, 2, 1, {1200, 1200}, {945, 472, 32767, 32767}}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.Name; });

TEST(PrintFont, TakesTheStoredHeightInHundredthsOfAnInch) {
  LogFontRecord stored = DefaultOptionsRecord().PrintFont;
  CanvasFont font = PrintFontFor(stored, 300);
  EXPECT_EQ(font, (CanvasFont{.Face = "Times New Roman", .Height = 36}));
  EXPECT_EQ(PrintFontFor(stored, 600).Height, 72);
  EXPECT_EQ(PrintFontFor(stored, 96).Height, 12);  // 11.52

  // A character height keeps its sign; the style is taken as stored.
  stored.Height.Set(-25);
  stored.Weight.Set(700);
  stored.Italic = 1;
  stored.Underline = 2;  // any value but 0 is on
  stored.StrikeOut = 1;
  stored.FaceName.Set("DejaVu Sans");
  font = PrintFontFor(stored, 300);
  EXPECT_EQ(font, (CanvasFont{.Face = "DejaVu Sans",
                              .Height = -75,
                              .Weight = 700,
                              .Italic = true,
                              .Underline = true,
                              .StrikeOut = true}));
}

// ---- the frame and its tick marks

constexpr int L = 236, T = 118, R = 2126, B = 2953, Ym = 1535, Tick = 11;

// Ticks of the default frame at these columns (time) and rows (capacitance), and the lines
// that every frame has: the outline is a Rectangle, then the header line and the middle line.
std::vector<Segment> FrameLines(const std::vector<Segment>& zeroLines, const std::vector<int>& xs,
                                const std::vector<int>& ys, std::optional<int> capZero,
                                std::optional<int> timeZero) {
  std::vector<Segment> out = {{{L, 354}, {R, 354}}, {{R, Ym}, {L, Ym}}};
  out.insert(out.end(), zeroLines.begin(), zeroLines.end());
  for (int x : xs) {
    out.push_back({{x, Ym}, {x, Ym + Tick}});
    out.push_back({{x, B}, {x, B - Tick}});
    if (capZero) out.push_back({{x, *capZero - Tick}, {x, *capZero + Tick}});
  }
  for (int y : ys) {
    out.push_back({{L, y}, {L + Tick, y}});
    out.push_back({{R, y}, {R - Tick, y}});
    if (timeZero) out.push_back({{*timeZero - Tick, y}, {*timeZero + Tick, y}});
  }
  return out;
}

TEST(PrintFrame, WithoutZeroLinesCountsTheTicksFromTheRightAndTheBottomEdge) {
  PrintSetup s;
  TRecordingCanvas c = Printer300();
  PrintFrame(DefaultFrame300, c, s.Exp);

  ASSERT_EQ(c.Rectangles.size(), 1u);
  EXPECT_EQ(c.Rectangles[0].Rect, (CanvasRect{L, T, R, B}));
  EXPECT_EQ(c.Rectangles[0].Brush, 0x00FFFFFFu);
  // dx = 189, dy = 141.75: the tenth time tick on the left edge, the tenth capacitance
  // tick on the middle line.
  EXPECT_THAT(SegmentsOf(c),
              ElementsAreArray(FrameLines(
                  {}, {1937, 1748, 1559, 1370, 1181, 992, 803, 614, 425, 236},
                  {2811, 2669, 2528, 2386, 2244, 2103, 1961, 1819, 1677, 1535}, {}, {})));
  for (const RecordedLine& l : c.Lines) {
    EXPECT_EQ(l.Style, PenStyle::Solid);
    EXPECT_EQ(l.PenColor, 0x00000000u);
    EXPECT_FALSE(l.Clip.has_value());
  }
}

TEST(PrintFrame, ACapacitanceZeroInsideDrawsItsLineAndCountsTheTicksFromIt) {
  PrintSetup s;
  ASSERT_TRUE(s.SetAxisTexts("0", "100 s", "-1 nF", "4 nF"));
  TRecordingCanvas c = Printer300();
  PrintFrame(DefaultFrame300, c, s.Exp);
  // The zero line a fifth of the graph's 1417.5 pixels above B (283.5, even: 284); the
  // ticks in steps of 141.75 from it, the first one past B being 3094; the time ticks cross it.
  const int y0 = 2669;
  EXPECT_THAT(SegmentsOf(c),
              ElementsAreArray(FrameLines(
                  {{{L, y0}, {R, y0}}}, {1937, 1748, 1559, 1370, 1181, 992, 803, 614, 425, 236},
                  {2952, 2810, 2669, 2527, 2385, 2244, 2102, 1960, 1818, 1676}, y0, {})));
}

TEST(PrintFrame, ATimeZeroInsideDrawsItsLineInTheGraphAreaAndCountsTheTicksFromIt) {
  PrintSetup s;
  ASSERT_TRUE(s.SetAxisTexts("-20 s", "80 s", "0", "5 nF"));
  TRecordingCanvas c = Printer300();
  PrintFrame(DefaultFrame300, c, s.Exp);
  // Time 0 a fifth of the width right of L; the first whole division past R is 2315.
  const int x0 = 614;
  EXPECT_THAT(SegmentsOf(c),
              ElementsAreArray(FrameLines(
                  {{{x0, B}, {x0, Ym}}}, {2126, 1937, 1748, 1559, 1370, 1181, 992, 803, 614, 425},
                  {2811, 2669, 2528, 2386, 2244, 2103, 1961, 1819, 1677, 1535}, {}, x0)));
}

TEST(PrintFrame, BothZerosInsideAndAMirroredAxisKeepToTheirLines) {
  PrintSetup s;
  // Capacitance from 4 nF down to -1 nF: the zero line four fifths of the graph above B.
  ASSERT_TRUE(s.SetAxisTexts("-50 s", "50 s", "4 nF", "-1 nF"));
  TRecordingCanvas c = Printer300();
  PrintFrame(DefaultFrame300, c, s.Exp);
  const std::vector<Segment> lines = SegmentsOf(c);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], (Segment{{L, 1819}, {R, 1819}}));  // B - 1134
  EXPECT_EQ(lines[3], (Segment{{1181, B}, {1181, Ym}}));
  EXPECT_EQ(lines.size(), 4u + 3 * 10 + 3 * 10);
}

TEST(PrintFrame, AFrameWithoutHeightStillEnds) {
  // Margins far off the device range put every edge on its limit.
  PrintSetup s;
  ASSERT_TRUE(s.SetAxisTexts("-1 s", "1 s", "-1 nF", "1 nF"));
  TRecordingCanvas c = Printer300();
  PrintFrame({32767, 32767, 32767, 32767}, c, s.Exp);
  EXPECT_EQ(c.Rectangles.size(), 1u);
}

// ---- the header block

struct HeaderCase {
  const char* Name;
  bool Untitled;
  std::string Title;
  std::string FirstLine;
};

class HeaderLines : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLines, ShowTheExperimentsHeaderData) {
  PrintSetup s;
  s.Exp.Untitled = GetParam().Untitled;
  s.Exp.FileTitle = GetParam().Title;
  s.Exp.Method.DateText.Set("2024.03.12");
  s.Exp.Method.TimeText.Set("9:05:07, 9:40:12");
  s.Exp.Method.NameText.Set("Bilayer 3");
  s.Exp.Method.OperatorText.Set("K. Nov\xe1k");
  for (int i = 0; i < 6; ++i)
    s.Exp.Method.DescriptionText[i].Set("  note " + std::to_string(i + 1));
  s.Exp.Method.DescriptionText[4].Set("");
  s.Exp.Method.Damping.Set(20);
  s.Exp.Method.Period.Set(0.055);  // reads 0.05500000000000682: one decimal is 0.1
  ASSERT_TRUE(s.SetAxisTexts("0", "2 min", "-1 nF", "4 nF"));

  std::vector<std::string> lines;
  for (int k = 0; k <= 14; ++k) lines.push_back(HeaderLine(k, s.Exp));
  EXPECT_THAT(lines, ElementsAreArray(std::vector<std::string>{
                         GetParam().FirstLine,
                         "Date:     2024.03.12",
                         "Time:     9:05:07, 9:40:12",
                         "Name:     Bilayer 3",
                         "Operator: K. Nov\xe1k",
                         "  note 1",
                         "  note 2",
                         "  note 3",
                         "  note 4",
                         "",
                         "  note 6",
                         "Damping:  20 %",
                         "Period:   0.1 s",
                         "X Axis:   0 .. 2 min",
                         "Y Axis:   -1 nF .. 4 nF",
                     }));
  EXPECT_EQ(HeaderLine(15, s.Exp), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderLines,
    testing::Values(HeaderCase{"Titled", false, "RUN1.FRM", "File:     RUN1.FRM"},
                    HeaderCase{"Untitled", true, "", "File:"},
                    // An untitled experiment keeps no name even if one is left over.
                    HeaderCase{"UntitledWithAStaleTitle", true, "OLD.FRM", "File:"},
                    HeaderCase{"TitleWithDirectory", false, "/data/lab/run 7.frm",
                               "File:     run 7.frm"}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.Name; });

TEST(HeaderLine, AFullLengthDateGivesTheLongestLine) {
  PrintSetup s;
  s.Exp.Method.DateText.Set(std::string(63, 'd'));
  EXPECT_EQ(HeaderLine(1, s.Exp).size(), 73u);
  s.Exp.Method.Damping.Set(100);
  s.Exp.Method.Period.Set(100);
  EXPECT_EQ(HeaderLine(11, s.Exp), "Damping:  100 %");
  EXPECT_EQ(HeaderLine(12, s.Exp), "Period:   100.0 s");
}

TEST(PrintHeader, PutsTheTitleInTheStripAndTheLinesInTheirRows) {
  PrintSetup s;
  s.Exp.Options.FontColor.Set(0x00336699);
  TRecordingCanvas c = Printer300();
  const CanvasFont font{.Face = "Times New Roman", .Height = 36};
  PrintHeader(DefaultFrame300, c, font, s.Exp);

  ASSERT_EQ(c.Texts.size(), 16u);
  const RecordedText& title = c.Texts[0];
  EXPECT_EQ(title.Text, "Kestrom");
  EXPECT_FALSE(title.AtPoint);
  EXPECT_EQ(title.Rect, (CanvasRect{L, T, R, 354}));
  EXPECT_EQ(title.Align, AlignHCenter | AlignVCenter);
  EXPECT_FALSE(title.Clip.has_value());

  // Line step 2835 / 42 = 67.5; rows T + R1(67.5 (k + 5)), ties to even.
  const int rows[15] = {456, 523,  590,  658,  726,  793,  860, 928,
                        996, 1063, 1130, 1198, 1266, 1333, 1400};
  for (int k = 0; k <= 14; ++k) {
    const RecordedText& t = c.Texts[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(t.Text, HeaderLine(k, s.Exp));
    EXPECT_TRUE(t.AtPoint);
    EXPECT_EQ(t.Rect, (CanvasRect{299, rows[k], 299, rows[k]})) << "line " << k;
    EXPECT_EQ(t.Align, AlignLeft | AlignTop);
    EXPECT_EQ(t.Clip, (CanvasRect{L, T, R, B}));
  }
  for (const RecordedText& t : c.Texts) {
    EXPECT_EQ(t.Font, font);
    EXPECT_EQ(t.TextColor, 0x00336699u);
  }
}

// ---- the curve

constexpr Color Blue = 0x00FF0000;

TEST(PrintCurve, JoinsEveryPointClippedToTheGraphArea) {
  PrintSetup s;
  s.Exp.Options.PrintLineColor.Set(Blue);
  // xs = 18.9 px/s, ys = 0.2835 px/pF. Points off the axes are mapped, not skipped.
  s.SetPoints({{0, 0}, {50, 2500}, {100, 4000}, {150, 4000}, {-10, -1200}});
  TRecordingCanvas c = Printer300();
  PrintCurve(DefaultFrame300, c, s.Exp);

  EXPECT_THAT(c.Calls, testing::Contains("MoveTo 236 2953"));
  EXPECT_THAT(SegmentsOf(c), ElementsAreArray(std::vector<Segment>{
                                 {{236, 2953}, {1181, 2244}},
                                 {{1181, 2244}, {2126, 1819}},
                                 {{2126, 1819}, {3071, 1819}},
                                 {{3071, 1819}, {47, 3293}},
                             }));
  for (const RecordedLine& l : c.Lines) {
    EXPECT_EQ(l.PenColor, Blue);
    EXPECT_EQ(l.Style, PenStyle::Solid);
    EXPECT_EQ(l.Clip, (CanvasRect{L, Ym, R, B}));
  }
}

TEST(PrintCurve, NoPointsOrOnePointDrawNothing) {
  PrintSetup s;
  TRecordingCanvas c = Printer300();
  PrintCurve(DefaultFrame300, c, s.Exp);
  EXPECT_TRUE(c.Lines.empty());
  s.SetPoints({{50, 2500}});
  PrintCurve(DefaultFrame300, c, s.Exp);
  EXPECT_TRUE(c.Lines.empty());
  EXPECT_EQ(c.Position, (CanvasPoint{1181, 2244}));
}

// Distance of p from the line through a with direction (dx, dy), in pixels.
double OffLine(CanvasPoint p, CanvasPoint a, double dx, double dy) {
  return std::fabs((p.X - a.X) * dy - (p.Y - a.Y) * dx) / std::hypot(dx, dy);
}

bool InDeviceRange(CanvasPoint p) {
  return p.X >= -32768 && p.X <= 32767 && p.Y >= -32768 && p.Y <= 32767;
}

TEST(PrintCurve, CutsASegmentLeavingTheDeviceRangeOnItsOwnLine) {
  PrintSetup s;
  // From (1181, 2244) a million pixels right and three million up: time 50 + 1e6 / 18.9,
  // capacitance 2500 + 3e6 / 0.2835.
  s.SetPoints({{50, 2500}, {50 + 1e6 / 18.9, 2500 + 3e6 / 0.2835}, {100, 4000}});
  TRecordingCanvas c = Printer300();
  PrintCurve(DefaultFrame300, c, s.Exp);

  ASSERT_EQ(c.Lines.size(), 2u);
  const RecordedLine& out = c.Lines[0];
  EXPECT_EQ(out.From, (CanvasPoint{1181, 2244}));
  EXPECT_EQ(out.To.Y, -32768);  // cut at the top of the range
  EXPECT_LT(OffLine(out.To, out.From, 1e6, -3e6), 0.5);
  // The way back starts where it enters the range again, on its own line to (2126, 1819).
  const RecordedLine& back = c.Lines[1];
  EXPECT_TRUE(InDeviceRange(back.From));
  EXPECT_EQ(back.To, (CanvasPoint{2126, 1819}));
  EXPECT_EQ(back.From.Y, -32768);
  EXPECT_THAT(c.Calls, testing::Contains("MoveTo " + std::to_string(back.From.X) + " -32768"));
}

TEST(PrintCurve, ASegmentWithBothEndsFarOutsideIsCutAtBothEnds) {
  PrintSetup s;
  // Through the middle of the graph area, (1181, 2244), with a slope of 2 down per pixel
  // right, its ends 10^7 pixels off either way; then one capacitance as large as a stored
  // real gets: straight up from (2126, 1819).
  const double t = 1e7 / 18.9, c0 = 2e7 / 0.2835;
  s.SetPoints({{50 - t, 2500 + c0}, {50 + t, 2500 - c0}, {100, 4000}, {100, 1.7e38}});
  TRecordingCanvas c = Printer300();
  PrintCurve(DefaultFrame300, c, s.Exp);

  ASSERT_EQ(c.Lines.size(), 3u);
  const RecordedLine& across = c.Lines[0];
  EXPECT_TRUE(InDeviceRange(across.From));
  EXPECT_TRUE(InDeviceRange(across.To));
  EXPECT_EQ(across.From.Y, -32768);
  EXPECT_EQ(across.To.Y, 32767);
  EXPECT_LT(OffLine(across.From, {1181, 2244}, 1, 2), 0.5);
  EXPECT_LT(OffLine(across.To, {1181, 2244}, 1, 2), 0.5);
  // Back from the far end it enters at the bottom of the range.
  EXPECT_EQ(c.Lines[1].From.Y, 32767);
  EXPECT_EQ(c.Lines[1].To, (CanvasPoint{2126, 1819}));
  EXPECT_LT(OffLine(c.Lines[1].From, {2126, 1819}, 1181 + 1e7 - 2126, 2244 + 2e7 - 1819), 0.5);
  EXPECT_EQ(c.Lines[2].From, (CanvasPoint{2126, 1819}));
  EXPECT_EQ(c.Lines[2].To, (CanvasPoint{2126, -32768}));
}

TEST(PrintCurve, ASegmentEntirelyOutsideTheRangeDrawsNothing) {
  PrintSetup s;
  s.SetPoints({{1e9, 0}, {2e9, 0}, {50, 2500}, {100, 4000}});
  TRecordingCanvas c = Printer300();
  PrintCurve(DefaultFrame300, c, s.Exp);
  // The way in from 1.9e10 pixels right is cut at the right end of the range.
  ASSERT_EQ(c.Lines.size(), 2u);
  EXPECT_EQ(c.Lines[0].From.X, 32767);
  EXPECT_EQ(c.Lines[0].To, (CanvasPoint{1181, 2244}));
  EXPECT_EQ(c.Lines[1].To, (CanvasPoint{2126, 1819}));
}

// ---- the page

TEST(PrintPage, DrawsFrameHeaderAndCurveInThatOrderAtTheCanvasResolution) {
  PrintSetup s;
  s.SetPoints({{0, 0}, {50, 2500}});
  TRecordingCanvas c = Printer300();
  PrintPage(c, s.Exp, PrintRange::All);

  ASSERT_EQ(c.Rectangles.size(), 1u);
  EXPECT_EQ(c.Rectangles[0].Rect, (CanvasRect{L, T, R, B}));
  ASSERT_EQ(c.Texts.size(), 16u);
  EXPECT_EQ(c.Texts[0].Font, (CanvasFont{.Face = "Times New Roman", .Height = 36}));
  ASSERT_EQ(c.Lines.size(), 42u + 1);
  EXPECT_EQ(SegmentsOf(c).back(), (Segment{{236, 2953}, {1181, 2244}}));
  // The curve comes last, after the texts.
  EXPECT_EQ(c.Calls.back(), "LineTo 1181 2244");

  // At 600 dpi everything follows the device.
  TRecordingCanvas fine;
  fine.Dpi = {600, 600};
  PrintPage(fine, s.Exp, PrintRange::All);
  EXPECT_EQ(fine.Rectangles[0].Rect, (CanvasRect{472, 236, 4252, 5906}));
  EXPECT_EQ(fine.Texts[0].Font.Height, 72);
}

TEST(PrintPage, SelectionPrintsTheCurveAloneAtTheSamePlace) {
  PrintSetup s;
  s.SetPoints({{0, 0}, {50, 2500}, {100, 4000}});
  TRecordingCanvas all = Printer300();
  PrintPage(all, s.Exp, PrintRange::All);
  TRecordingCanvas selection = Printer300();
  PrintPage(selection, s.Exp, PrintRange::Selection);

  EXPECT_TRUE(selection.Rectangles.empty());
  EXPECT_TRUE(selection.Texts.empty());
  EXPECT_THAT(selection.Calls, testing::Not(testing::Contains(testing::StartsWith("SelectFont"))));
  const std::vector<Segment> page = SegmentsOf(all);
  ASSERT_EQ(page.size(), 42u + 2);
  const std::vector<Segment> curve(page.end() - 2, page.end());
  EXPECT_THAT(SegmentsOf(selection), ElementsAreArray(curve));
  EXPECT_EQ(selection.Lines[0].Clip, all.Lines.back().Clip);
}

TEST(PrintPage, AnEmptyCollectionPrintsFrameAndTexts) {
  PrintSetup s;
  TRecordingCanvas c = Printer300();
  PrintPage(c, s.Exp, PrintRange::All);
  EXPECT_EQ(c.Rectangles.size(), 1u);
  EXPECT_EQ(c.Lines.size(), 42u);
  EXPECT_EQ(c.Texts.size(), 16u);

  TRecordingCanvas selection = Printer300();
  PrintPage(selection, s.Exp, PrintRange::Selection);
  EXPECT_TRUE(selection.Lines.empty());
}

// ---- the event marks below the header block

struct MarkLinesCase {
  const char* Name;
  int Marks;
  int Rows;
  std::vector<std::string> Expected;
  friend void PrintTo(const MarkLinesCase& c, std::ostream* os) { *os << c.Name; }
};

class MarkLinesTest : public testing::TestWithParam<MarkLinesCase> {};

TEST_P(MarkLinesTest, AsManyAsFitThenHowManyMore) {
  PrintSetup s;
  s.SetMarks({{1.5, "solvent"}, {12.25, "protein"}, {60, "stirred"}});
  s.Exp.Marks.resize(static_cast<std::size_t>(GetParam().Marks));
  EXPECT_EQ(MarkLines(s.Exp, GetParam().Rows), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, MarkLinesTest,
    testing::Values(
        MarkLinesCase{"AllFit",
                      3,
                      3,
                      {"Mark 1.5 s: solvent", "Mark 12.3 s: protein", "Mark 60.0 s: stirred"}},
        MarkLinesCase{"RoomToSpare", 2, 5, {"Mark 1.5 s: solvent", "Mark 12.3 s: protein"}},
        MarkLinesCase{"OneTooMany", 3, 2, {"Mark 1.5 s: solvent", "and 2 more"}},
        MarkLinesCase{"OneRow", 3, 1, {"and 3 more"}}, MarkLinesCase{"NoRoom", 3, 0, {}},
        MarkLinesCase{"NoMarks", 0, 4, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PrintMarks, BelowTheLastHeaderLineOneALineDownToHalfALineAboveTheMiddle) {
  PrintSetup s;
  s.Exp.Options.FontColor.Set(0x00336699);
  for (int i = 0; i < 10; ++i) s.Exp.AddMark(MarkAt(10.0 * i, "mark " + std::to_string(i)));
  TRecordingCanvas c = Printer300();  // cells 16 pixels high
  const CanvasFont font{.Face = "Times New Roman", .Height = 36};
  PrintMarks(DefaultFrame300, c, font, s.Exp);

  // The last header line at 1400; from 1416 down to half a row above the middle line at
  // 1535: 6 rows, the last one ending at 1512, 23 pixels clear of the frame.
  ASSERT_EQ(c.Texts.size(), 6u);
  EXPECT_GE(1535 - (c.Texts.back().Rect.Top + 16), 8);
  for (std::size_t i = 0; i < 6; ++i) {
    const RecordedText& t = c.Texts[i];
    const int y = 1416 + 16 * static_cast<int>(i);
    EXPECT_EQ(t.Rect, (CanvasRect{299, y, 299, y})) << i;
    EXPECT_EQ(t.Text, i < 5 ? "Mark " + std::to_string(10 * i) + ".0 s: mark " + std::to_string(i)
                            : "and 5 more");
    EXPECT_EQ(t.Font, font);
    EXPECT_EQ(t.TextColor, 0x00336699u);
    EXPECT_EQ(t.Clip, (CanvasRect{L, T, R, 1535}));
  }
}

TEST(PrintPage, ListsTheMarksAfterTheHeaderAndNotForTheSelection) {
  PrintSetup s;
  s.SetPoints({{0, 0}, {50, 2500}});
  s.SetMarks({{25, "protein added"}});
  TRecordingCanvas c = Printer300();
  PrintPage(c, s.Exp, PrintRange::All);
  ASSERT_EQ(c.Texts.size(), 17u);
  EXPECT_EQ(c.Texts[16].Text, "Mark 25.0 s: protein added");
  TRecordingCanvas selection = Printer300();
  PrintPage(selection, s.Exp, PrintRange::Selection);
  EXPECT_TRUE(selection.Texts.empty());
}

}  // namespace
