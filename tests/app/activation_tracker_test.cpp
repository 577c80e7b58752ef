// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Telling a click activation from a keyboard one, whichever order the window system
// delivers the activation and the activating press in.

#include "app/activation_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One event at a millisecond reading: 'A' activated, 'D' deactivated, 'K' key,
// 'p' press on an inactive window, 'P' press on the active window.
struct Step {
  char Event;
  std::int32_t Now;
};

struct TrackerCase {
  const char* Name;
  std::vector<Step> Steps;
  std::string Repaints;  // per step: '1' when the tracker asks for a repaint, else '0'
  friend void PrintTo(const TrackerCase& c, std::ostream* os) { *os << c.Name; }
};

class ActivationTrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(ActivationTrackerTest, RepaintsOnlyForTheActivatingClick) {
  TActivationTracker tracker;
  std::string repaints;
  for (const Step& step : GetParam().Steps) {
    bool repaint = false;
    switch (step.Event) {
      case 'A':
        tracker.Activated(step.Now);
        break;
      case 'D':
        tracker.Deactivated();
        break;
      case 'K':
        tracker.KeyEvent();
        break;
      case 'p':
        repaint = tracker.MousePressed(false, step.Now);
        break;
      case 'P':
        repaint = tracker.MousePressed(true, step.Now);
        break;
    }
    repaints += repaint ? '1' : '0';
  }
  EXPECT_EQ(repaints, GetParam().Repaints);
}

const std::int32_t Wrap = 2147483647;

INSTANTIATE_TEST_SUITE_P(
    Sequences, ActivationTrackerTest,
    ::testing::Values(
        TrackerCase{"ActivationThenPress", {{'A', 1000}, {'P', 1010}, {'P', 1020}}, "010"},
        TrackerCase{"PressThenActivation", {{'p', 1000}, {'A', 1005}, {'P', 1020}}, "100"},
        TrackerCase{"KeyboardActivation", {{'A', 1000}, {'K', 1001}, {'P', 1010}}, "000"},
        TrackerCase{"PressLongAfterActivation", {{'A', 1000}, {'P', 1501}}, "00"},
        TrackerCase{"PressAtTheEdgeOfTheWindow", {{'A', 1000}, {'P', 1500}}, "01"},
        TrackerCase{"DeactivatedBeforeThePress", {{'A', 1000}, {'D', 1001}, {'P', 1002}}, "000"},
        TrackerCase{
            "OldPressDoesNotClaimALaterActivation", {{'p', 1000}, {'A', 2000}, {'P', 2010}}, "101"},
        TrackerCase{"AcrossTheClockWrap", {{'A', Wrap - 5}, {'P', -Wrap + 3}}, "01"}),
    [](const ::testing::TestParamInfo<TrackerCase>& info) { return std::string(info.param.Name); });

}  // namespace
