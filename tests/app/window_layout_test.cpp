// The main window's layout of its client area: the plot follows the client size down to
// its minimum, the tool strip stays where it is however wide the window, and the entry of
// an event mark lies inside the strip.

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

}  // namespace
