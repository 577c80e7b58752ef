// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The sample calibration file of tests/fixtures, written once by the program's writer: the
// simulated converter's zero offset and gain in entry 0, every other entry neutral.

#include <gtest/gtest.h>

#include <filesystem>

#include "calibration/calibration_file.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;

std::filesystem::path Sample() {
  return std::filesystem::path(KESTROM_FIXTURES) / "calibrated_sim.cal";
}

TEST(SampleCalibrationFile, HoldsTheSimulatedConvertersOffsetAndGain) {
  const CalibrationReadResult r = ParseCalibrationBytes(ReadAll(Sample()));
  ASSERT_EQ(r.Result, CalibrationReadResult::Outcome::Loaded) << r.Problem;
  EXPECT_EQ(r.Table.ZeroOffsets[0].Get(), RoundReal6(14.6));
  EXPECT_EQ(r.Table.Gains[0].Get(), RoundReal6(0.92));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.Table.AuxOffsets[i].Get(), 0.0);
    EXPECT_EQ(r.Table.AuxGains[i].Get(), 1.0);
    if (i > 0) {
      EXPECT_EQ(r.Table.ZeroOffsets[i].Get(), 0.0);
      EXPECT_EQ(r.Table.Gains[i].Get(), 1.0);
    }
  }
  // What the run computes with it: ((mean - zero) - offset) * gain - vessel.
  EXPECT_NEAR(CalibratedCapacitance(r.Table, 1137.25, 37.25, 0.0), (1100.0 - 14.6) * 0.92, 1e-6);
}

TEST(SampleCalibrationFile, IsWhatTheWriterWrites) {
  const Bytes bytes = ReadAll(Sample());
  ASSERT_EQ(bytes.size(), sizeof(CalibrationTable));
  const CalibrationReadResult r = ParseCalibrationBytes(bytes);
  ASSERT_EQ(r.Result, CalibrationReadResult::Outcome::Loaded) << r.Problem;
  TTempDir dir;
  ASSERT_TRUE(WriteCalibration(dir.Path, r.Table));
  EXPECT_EQ(ReadAll(dir / CalibrationFileName), bytes);
}

}  // namespace
