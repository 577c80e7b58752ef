// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A plain pick near an event mark's line, through the window with real mouse events: the
// point's readout in 902..904 and the mark in 905, within three pixels of the line and no
// further; a Shift-click near a mark corrects and tells no mark.

#include <string>
#include <vector>

#include "examine_window.h"
#include "resources/command_ids.h"

namespace {

struct NearCase {
  const char* Name;
  int Column;
  Qt::KeyboardModifiers Keys;
  std::string Readout;  // field 905
  friend void PrintTo(const NearCase& c, std::ostream* os) { *os << c.Name; }
};

class PickNearAMark : public ExamineWindowTest, public ::testing::WithParamInterface<NearCase> {};

// Points 6 s apart from 5 s on 0 to 80 s (10 pixels a second: point i in column 115 + 60 i);
// marks at 23 s (column 295, on point 3) and 35.5 s (column 420).
TEST_P(PickNearAMark, ShowsTheMarkBesideThePoint) {
  Open();
  std::vector<TDataPoint> points;
  for (int i = 0; i <= 10; ++i) points.emplace_back(5.0 + 6 * i, 1500.0 + 100 * i);
  Load(points, "0", "80.0 s", "0", "5.000 nF");
  for (const auto& [time, index, text] :
       {std::tuple{23.0, 3, "protein added"}, std::tuple{35.5, 5, "stirred"}}) {
    EventMark m;
    m.Time = WriteReal6(time);
    m.PointIndex = index;
    m.Text = text;
    Exp().AddMark(m);
  }
  Graph().Repaint();
  ASSERT_EQ(ColumnOf(23.0), 295);

  Click({GetParam().Column, 300}, GetParam().Keys);
  EXPECT_EQ(Field(StatusReadout), GetParam().Readout);
  if (GetParam().Keys == Qt::NoModifier) {
    // The point is picked as ever.
    EXPECT_TRUE(Picking().PickCrossShown);
    EXPECT_FALSE(Field(StatusTime).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, PickNearAMark,
    ::testing::Values(NearCase{"OnTheLine", 295, Qt::NoModifier, "Mark 23.00 s: protein added"},
                      NearCase{"ThreeLeft", 292, Qt::NoModifier, "Mark 23.00 s: protein added"},
                      NearCase{"ThreeRight", 298, Qt::NoModifier, "Mark 23.00 s: protein added"},
                      NearCase{"FourAway", 291, Qt::NoModifier, ""},
                      NearCase{"TheOtherMark", 421, Qt::NoModifier, "Mark 35.50 s: stirred"},
                      NearCase{"FarFromBoth", 355, Qt::NoModifier, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// A Shift-click with a pick shown corrects the picked point wherever the pointer is: that is
// no pick, and tells no mark even on a mark's line.
TEST_F(ExamineWindowTest, ACorrectionNearAMarkTellsNoMark) {
  Open();
  std::vector<TDataPoint> points;
  for (int i = 0; i <= 10; ++i) points.emplace_back(5.0 + 6 * i, 1500.0);
  Load(points, "0", "80.0 s", "0", "5.000 nF");
  EventMark m;
  m.Time = WriteReal6(23.0);
  m.PointIndex = 3;
  m.Text = "protein added";
  Exp().AddMark(m);
  Graph().Repaint();
  Click({355, 300});
  ASSERT_EQ(Field(StatusReadout), "");
  Click({295, 200}, Qt::ShiftModifier);
  EXPECT_EQ(Field(StatusReadout), "");
  EXPECT_TRUE(Exp().DataModified);
}

}  // namespace
