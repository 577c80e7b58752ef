// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "calibration/calibration_table.h"

#include <gtest/gtest.h>

namespace {

struct FormulaCase {
  double ZeroOffset;
  double Gain;
  double Mean;
  double Zero;
  double Vessel;
  double Picofarads;
};

class CalibratedCapacitanceCases : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(CalibratedCapacitanceCases, AppliesOffsetGainAndVessel) {
  const FormulaCase& c = GetParam();
  CalibrationTable t = DefaultCalibrationTable();
  t.ZeroOffsets[0].Set(c.ZeroOffset);
  t.Gains[0].Set(c.Gain);
  // Entries other than 0 take no part.
  t.ZeroOffsets[1].Set(1000);
  t.Gains[3].Set(-7);
  EXPECT_DOUBLE_EQ(CalibratedCapacitance(t, c.Mean, c.Zero, c.Vessel), c.Picofarads);
}

INSTANTIATE_TEST_SUITE_P(
    Calibration, CalibratedCapacitanceCases,
    ::testing::Values(FormulaCase{0, 1, 250, 50, 0, 200},   // neutral: m - z
                      FormulaCase{0, 1, 250, 50, 30, 170},  // minus the vessel
                      FormulaCase{10, 2, 250, 50, 0, 380},  // ((m - z) - offset) x gain
                      FormulaCase{10, 2, 250, 50, 100, 280},
                      FormulaCase{0, 1, 40, 50, 0, -10}));  // below zero stays negative

}  // namespace
