#include <gtest/gtest.h>

#include "records/data_collection.h"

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

}  // namespace
