// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The main window's layout of its client area: the plot follows the client size down to
// its minimum, the tool strip stays where it is however wide the window, and the entry of
// an event mark lies inside the strip at its full size, or wherever it is whole.

#include "app/window_layout.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
  int Width, Height;
  CanvasRect Plot;
};

class WindowLayoutRule : public testing::TestWithParam<SizeCase> {};

TEST_P(WindowLayoutRule, FollowsTheClientSize) {
  const GraphLayout layout = WindowLayout::GraphLayoutFor(GetParam().Width, GetParam().Height);
  EXPECT_EQ(layout.Plot, GetParam().Plot);
  EXPECT_EQ(layout.ToolStrip, (CanvasRect{540, 22, 1300, 47}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLayoutRule,
                         testing::Values(SizeCase{2000, 900, {65, 70, 1980, 875}},
                                         SizeCase{1280, 800, {65, 70, 1260, 775}},
                                         SizeCase{785, 595, {65, 70, 765, 570}},
                                         SizeCase{121, 106, {65, 70, 101, 81}},
                                         SizeCase{120, 105, {65, 70, 100, 80}},
                                         SizeCase{119, 104, {65, 70, 100, 80}},
                                         SizeCase{0, 0, {65, 70, 100, 80}}));

TEST(WindowLayout, TheMarkEntryLiesInsideTheToolStripRightOfTheButtons) {
  constexpr ControlRect entry = WindowLayout::EventMarkEntry;
  constexpr CanvasRect strip = WindowLayout::ToolStrip;
  const ButtonResource& last = MainButtons.back();
  EXPECT_GE(entry.X, last.X + ButtonWidth);
  EXPECT_GT(entry.X, strip.Left);
  EXPECT_GT(entry.Y, strip.Top);
  EXPECT_LT(entry.X + entry.Width, strip.Right - 1);
  EXPECT_LT(entry.Y + entry.Height, strip.Bottom);
}

struct EntryCase {
  const char* Name;
  int Width, Height, StripFree;
  ControlRect Entry;
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.Name; }
};

class EventMarkEntryPlace : public testing::TestWithParam<EntryCase> {};

// Always whole inside the client area: in the strip where it has room, else below it.
TEST_P(EventMarkEntryPlace, IsWholeInsideTheClientArea) {
  const EntryCase& c = GetParam();
  const ControlRect got = WindowLayout::EventMarkEntryFor(c.Width, c.Height, c.StripFree);
  EXPECT_EQ(got.X, c.Entry.X);
  EXPECT_EQ(got.Y, c.Entry.Y);
  EXPECT_EQ(got.Width, c.Entry.Width);
  EXPECT_EQ(got.Height, c.Entry.Height);
  EXPECT_GE(got.X, 0);
  EXPECT_GE(got.Y, 0);
  if (c.Width >= 4) {
    EXPECT_LE(got.X + got.Width, c.Width - 2);
  }
  if (c.Height >= 23) {
    EXPECT_LE(got.Y + got.Height, c.Height);
  }
  if (got.Y == WindowLayout::EventMarkEntry.Y) {
    EXPECT_GT(got.X, c.StripFree);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EventMarkEntryPlace,
    testing::Values(EntryCase{"wide", 1400, 800, 0, {545, 23, 380, 23}},
                    EntryCase{"wide beside a label", 1400, 800, 670, {672, 23, 380, 23}},
                    EntryCase{"default", 880, 600, 0, {545, 23, 333, 23}},
                    EntryCase{"default beside a label", 880, 600, 670, {672, 23, 206, 23}},
                    EntryCase{"strip just wide enough", 707, 600, 0, {545, 23, 160, 23}},
                    EntryCase{"strip too narrow", 706, 600, 0, {65, 48, 380, 23}},
                    EntryCase{"least beside a label", 678, 400, 670, {65, 48, 380, 23}},
                    EntryCase{"narrow", 420, 300, 0, {38, 48, 380, 23}},
                    EntryCase{"narrower than the entry", 300, 300, 0, {2, 48, 296, 23}},
                    EntryCase{"low", 420, 60, 0, {38, 37, 380, 23}},
                    EntryCase{"nothing", 0, 0, 0, {0, 0, 0, 23}}));

}  // namespace
