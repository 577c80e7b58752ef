// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The events as automatic marks: their texts, and the merge that keeps one mark of each kind
// in an experiment's marks without touching the user's.
#include "membrane/membrane_marks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "membrane/membrane_formulas.h"
#include "tests/membrane/membrane_marks_support.h"

namespace {

using namespace membranetest;

struct Written {
  double picofarads;
  const char* text;
};

class CapacitanceTexts : public ::testing::TestWithParam<Written> {};

TEST_P(CapacitanceTexts, ThreeDigitsInTheUnitThatSuits) {
  EXPECT_EQ(GetParam().text, CapacitanceText(GetParam().picofarads));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CapacitanceTexts,
    ::testing::Values(Written{4020, "4.02 nF"}, Written{4577.63, "4.58 nF"},
                      Written{45.7, "45.7 pF"}, Written{457.2, "457 pF"}, Written{0.5, "0.50 pF"},
                      Written{999.4, "999 pF"},
                      // rounds up into the next unit rather than writing "1000 pF"
                      Written{999.6, "1.00 nF"}, Written{9.996, "10.0 pF"},
                      Written{12345, "12.3 nF"}, Written{1.2e6, "1.20 uF"},
                      Written{-3.2, "-3.20 pF"}));

TEST(MembraneMarkTexts, TheProgramsLatin1Texts) {
  EXPECT_EQ(
      "0.51 \xB5"
      "F/cm\xB2",
      SpecificCapacitanceText(0.5102));
  EXPECT_EQ(
      "Plateau 4.02 nF, 0.51 \xB5"
      "F/cm\xB2",
      PlateauMarkText(4020, 0.5102));
  EXPECT_EQ("Plateau 4.02 nF", PlateauMarkText(4020, std::nullopt));
  EXPECT_EQ("Membrane formed", FormedMarkText);
  EXPECT_EQ("Membrane broke", RuptureMarkText);
}

MembraneAnalysis Found() {
  MembraneAnalysis a;
  a.Formed = MembraneMoment{0, 0.1};
  MembranePlateau p;
  p.Start = MembraneMoment{950, 95.1000000001};  // a time a little off the millisecond
  p.EndIndex = 2399;
  p.FoundIndex = 1350;
  p.Count = 1450;
  p.MeanPf = 4577.63;
  a.Plateau = p;
  a.Rupture = MembraneRupture{MembraneMoment{2400, 240.1}, false};
  return a;
}

TEST(AutomaticMarks, OneMarkAnEventWithItsKindAndText) {
  MembraneParameters parameters;
  const std::vector<EventMark> unknown = AutomaticMarks(Found(), parameters);
  EXPECT_EQ((std::vector<EventMark>{Mark(0.1, 0, "Membrane formed", EventMarkKind::Formed),
                                    Mark(95.1, 950, "Plateau 4.58 nF", EventMarkKind::Plateau),
                                    Mark(240.1, 2400, "Membrane broke", EventMarkKind::Rupture)}),
            unknown);

  // With the aperture the plateau's mark gives the specific capacitance: 4577.63 pF over
  // 1 mm^2 = 1e-2 cm^2 is 0.458 uF/cm^2.
  parameters.Aperture = MembraneAperture::Area(1.0);
  EXPECT_EQ(
      "Plateau 4.58 nF, 0.46 \xB5"
      "F/cm\xB2",
      AutomaticMarks(Found(), parameters)[1].Text);

  EXPECT_TRUE(AutomaticMarks(MembraneAnalysis{}, parameters).empty());
}

TEST(MergeAutomaticMarks, AddsOnceAndNeverAgain) {
  std::vector<EventMark> marks = {Mark(10, 100, "protein added"), Mark(95.1, 950, "stirred")};
  const std::vector<EventMark> found = AutomaticMarks(Found(), MembraneParameters{});
  EXPECT_TRUE(MergeAutomaticMarks(marks, found));
  EXPECT_EQ((std::vector<EventMark>{found[0], Mark(10, 100, "protein added"),
                                    Mark(95.1, 950, "stirred"), found[1], found[2]}),
            marks);
  // Again, and again after reading the same marks back: nothing changes.
  const std::vector<EventMark> before = marks;
  EXPECT_FALSE(MergeAutomaticMarks(marks, found));
  EXPECT_FALSE(MergeAutomaticMarks(marks, AutomaticMarks(Found(), MembraneParameters{})));
  EXPECT_EQ(before, marks);
}

TEST(MergeAutomaticMarks, AMovedOrChangedEventReplacesItsMark) {
  std::vector<EventMark> marks = {Mark(10, 100, "protein added")};
  MergeAutomaticMarks(marks, AutomaticMarks(Found(), MembraneParameters{}));

  MembraneAnalysis moved = Found();
  moved.Plateau->Start = MembraneMoment{900, 90.1};
  moved.Plateau->MeanPf = 4612;
  const std::vector<EventMark> found = AutomaticMarks(moved, MembraneParameters{});
  EXPECT_TRUE(MergeAutomaticMarks(marks, found));
  ASSERT_EQ(4u, marks.size());
  EXPECT_EQ(Mark(10, 100, "protein added"), marks[1]);
  EXPECT_EQ(Mark(90.1, 900, "Plateau 4.61 nF", EventMarkKind::Plateau), marks[2]);
  EXPECT_EQ(1, std::count_if(marks.begin(), marks.end(),
                             [](const EventMark& m) { return m.Kind == EventMarkKind::Plateau; }));
}

TEST(MergeAutomaticMarks, WhatIsNoLongerFoundGoesAndTheUsersMarksStay) {
  // Two plateau marks (a file edited by hand), a rupture the analysis no longer finds, and
  // the user's mark of the same text as an automatic one.
  std::vector<EventMark> marks = {
      Mark(0.1, 0, "Membrane formed", EventMarkKind::Formed),
      Mark(5, 50, "Membrane formed"),
      Mark(95.1, 950, "Plateau 4.58 nF", EventMarkKind::Plateau),
      Mark(99, 990, "Plateau 4.58 nF", EventMarkKind::Plateau),
      Mark(240.1, 2400, "Membrane broke", EventMarkKind::Rupture),
  };
  MembraneAnalysis a = Found();
  a.Rupture.reset();
  EXPECT_TRUE(MergeAutomaticMarks(marks, AutomaticMarks(a, MembraneParameters{})));
  EXPECT_EQ((std::vector<EventMark>{Mark(0.1, 0, "Membrane formed", EventMarkKind::Formed),
                                    Mark(5, 50, "Membrane formed"),
                                    Mark(95.1, 950, "Plateau 4.58 nF", EventMarkKind::Plateau)}),
            marks);
}

TEST(MergeAutomaticMarks, ADismissedKindIsNotMadeAgain) {
  std::vector<EventMark> marks;
  const std::vector<EventMark> found = AutomaticMarks(Found(), MembraneParameters{});
  MergeAutomaticMarks(marks, found);
  // The user deletes the plateau's mark.
  marks.erase(marks.begin() + 1);
  DismissedKinds dismissed;
  dismissed.Add(EventMarkKind::Plateau);
  dismissed.Add(EventMarkKind::User);  // no kind to dismiss
  EXPECT_TRUE(dismissed.Has(EventMarkKind::Plateau));
  EXPECT_FALSE(dismissed.Has(EventMarkKind::User));
  EXPECT_FALSE(MergeAutomaticMarks(marks, found, dismissed));
  EXPECT_EQ((std::vector<EventMark>{found[0], found[2]}), marks);

  // A mark of a dismissed kind that is there (a merge before the deletion) goes.
  std::vector<EventMark> again = found;
  EXPECT_TRUE(MergeAutomaticMarks(again, found, dismissed));
  EXPECT_EQ(marks, again);
}

}  // namespace
