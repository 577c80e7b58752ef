// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/data_collection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "records/point_memory.h"

namespace {

TEST(DataCollection, ProgramCollectionStopsAtItsLimit) {
  DataCollection c;
  EXPECT_EQ(c.Limit(), 16100);
  EXPECT_EQ(c.Delta(), 0);
  for (int i = 0; i < 16100; ++i) ASSERT_TRUE(c.Add(TDataPoint(i * 0.1, i)));
  EXPECT_TRUE(c.IsFull());
  EXPECT_FALSE(c.Add(TDataPoint(1, 1)));
  EXPECT_EQ(c.Count(), 16100);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_FALSE(c.IsFull());
}

TEST(DataCollection, GrowsByDeltaUpToTheMaximumSize) {
  DataCollection c(2, 5);
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(c.Add(TDataPoint(i, i)));
  EXPECT_EQ(c.Limit(), 7);
  DataCollection big(16378, 10);
  for (int i = 0; i < 16380; ++i) ASSERT_TRUE(big.Add(TDataPoint(i, i)));
  EXPECT_EQ(big.Limit(), 16380);
  EXPECT_TRUE(big.IsFull());
  EXPECT_FALSE(big.Add(TDataPoint(0, 0)));
}

TEST(DataCollection, PointsAreStoredRoundedToReal6) {
  DataCollection c;
  c.Add(TDataPoint(0.1, 4567.0));
  EXPECT_EQ(c.At(0).Time.Get(), 0.10000000000002274);
  EXPECT_EQ(c.At(0).Capacitance.Get(), 4567.0);
}

// The decoded values are what the stored points read as, through every change: points
// added after a first decoding, a corrected capacitance, a cleared collection, a copy.
TEST(DataCollection, DecodedValuesFollowEveryChange) {
  DataCollection c;
  c.Add(TDataPoint(0.1, 4567.0));
  c.Add(TDataPoint(0.2, -3.5));
  ASSERT_EQ(c.Times().size(), 2u);
  EXPECT_EQ(c.Times()[0], c.At(0).Time.Get());
  EXPECT_EQ(c.Capacitances()[1], -3.5);

  c.Add(TDataPoint(0.3, 12.25));
  c.SetCapacitance(0, WriteReal6(99.0));
  ASSERT_EQ(c.Capacitances().size(), 3u);
  EXPECT_EQ(c.Capacitances()[0], 99.0);
  EXPECT_EQ(c.At(0).Capacitance.Get(), 99.0);
  EXPECT_EQ(c.Capacitances()[2], 12.25);
  EXPECT_EQ(c.Times()[2], c.At(2).Time.Get());

  // A correction of a point not decoded yet is decoded from the stored bytes.
  c.Add(TDataPoint(0.4, 1.0));
  c.SetCapacitance(3, WriteReal6(2.0));
  EXPECT_EQ(c.Capacitances()[3], 2.0);

  const DataCollection copy = c;
  c.Clear();
  EXPECT_TRUE(c.Times().empty());
  EXPECT_TRUE(c.Capacitances().empty());
  c.Add(TDataPoint(5, 6));
  EXPECT_EQ(c.Times()[0], 5.0);
  EXPECT_EQ(copy.Capacitances()[0], 99.0);
  EXPECT_EQ(copy.Times().size(), 4u);
}

// Freed arrays are handed out again; while held, every array is a block of its own, at
// least as large as asked for.
TEST(PointMemory, BlocksInUseAreSeparateAndWholeWhetherNewOrKept) {
  const std::size_t sizes[] = {16380 * sizeof(TDataPoint), 16100 * sizeof(double), 64 * 1024, 1000};
  for (int round = 0; round < 3; ++round) {
    std::vector<std::uint8_t*> held;
    for (std::size_t i = 0; i < 8; ++i) {
      const std::size_t bytes = sizes[i % 4];
      auto* p = static_cast<std::uint8_t*>(TakePointMemory(bytes));
      std::memset(p, static_cast<int>(i + 1), bytes);
      held.push_back(p);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::size_t bytes = sizes[i % 4];
      EXPECT_EQ(held[i][0], i + 1);
      EXPECT_EQ(held[i][bytes - 1], i + 1);
      GivePointMemory(held[i], bytes);
    }
  }
}

}  // namespace
