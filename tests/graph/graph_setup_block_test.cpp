// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph block of the options, the mark type buttons and the partition field of the graph
// setup dialog.

#include "graph/graph_setup_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "records/record_bytes.h"

namespace {

// The comparison is made on the raw bytes of both records, so field order and widths count as well
// as values. Fields are changed first, so the block has to come from this record and not from
// fresh defaults.
TEST(GraphSetupBlock, IsTheEightyBytesFrom19OfTheOptions) {
  OptionsRecord options = DefaultOptionsRecord();
  options.MarkType.Set(MarkDash);
  options.AxisPartition.Set(7);
  options.CustomColors[15].Set(0x00123456);
  const auto optionBytes = RecordBytes(options);
  const auto blockBytes = RecordBytes(GraphSetupOf(options));
  // The block's own length sets how many bytes are compared, starting at offset 19 of the options.
  EXPECT_TRUE(std::equal(blockBytes.begin(), blockBytes.end(), optionBytes.begin() + 19));

  // Stored back, a changed block changes those bytes only.
  GraphSetupBlock block = GraphSetupOf(options);
  block.LineColor.Set(0x00ABCDEF);
  block.CustomColors[0].Set(0x00010203);
  // The store goes into a copy, so `optionBytes` still holds the state before it.
  OptionsRecord changed = options;
  StoreGraphSetup(block, changed);
  const auto changedBytes = RecordBytes(changed);
  const auto newBlock = RecordBytes(block);
  // Three ranges cover the whole record: bytes 0 to 18 unchanged, the new block from 19, and the
  // rest unchanged from 99, which is 19 + 80.
  EXPECT_TRUE(std::equal(changedBytes.begin(), changedBytes.begin() + 19, optionBytes.begin()));
  EXPECT_TRUE(std::equal(newBlock.begin(), newBlock.end(), changedBytes.begin() + 19));
  EXPECT_TRUE(std::equal(changedBytes.begin() + 99, changedBytes.end(), optionBytes.begin() + 99));
}

TEST(GraphSetupBlock, CustomColoursCrossInOrder) {
  GraphSetupBlock block = GraphSetupOf(DefaultOptionsRecord());
  CustomColorSet colors;
  // Each entry gets a different value, so a swapped or shifted colour shows: entry 5 becomes
  // 0x50505.
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = static_cast<Color>(0x10101 * i);
  StoreCustomColors(colors, block);
  // One entry is read from the block itself, because a round trip alone would also pass if both
  // directions reversed the order.
  EXPECT_EQ(block.CustomColors[5].Get(), 0x50505u);
  EXPECT_EQ(CustomColorsOf(block), colors);
}

// A result of 0 means that no button stands for the stored value, negative values included.
TEST(GraphSetupBlock, EachMarkTypeHasItsButtonAndOthersNone) {
  EXPECT_EQ(MarkTypeButtonOf(5), 103);
  EXPECT_EQ(MarkTypeButtonOf(2), 104);
  EXPECT_EQ(MarkTypeButtonOf(1), 105);
  EXPECT_EQ(MarkTypeButtonOf(0), 106);
  EXPECT_EQ(MarkTypeButtonOf(3), 0);  // dash-dot: a stored style no button offers
  EXPECT_EQ(MarkTypeButtonOf(-1), 0);
}

struct PartitionCase {
  const char* Name;
  const char* Text;
  std::optional<int> Parts;  // nullopt: "Invalid value of parts"
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
  friend void PrintTo(const PartitionCase& c, std::ostream* os) { *os << c.Name; }
};

class AxisPartitionField : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(AxisPartitionField, WholeNumberFrom2To255AsTyped) {
  const std::optional<std::int16_t> parts = ReadAxisPartition(GetParam().Text);
  // The assertion ends the test on a mismatch, so below it a parsed value implies an expected one
  // and both can be dereferenced.
  ASSERT_EQ(parts.has_value(), GetParam().Parts.has_value());
  if (parts) {
    EXPECT_EQ(*parts, *GetParam().Parts);
  }
}

// The limits are tried from both sides: 2 and 255 are accepted, 1 and 256 refused. `BeyondWhole`
// is 2^32 + 2, which would be 2 if cut to 32 bits. Spaces are accepted before the number but not
// after it.
INSTANTIATE_TEST_SUITE_P(Texts, AxisPartitionField,
                         ::testing::Values(PartitionCase{"Lowest", "2", 2},
                                           PartitionCase{"Highest", "255", 255},
                                           PartitionCase{"LeadingSpaces", "  10", 10},
                                           PartitionCase{"Hexadecimal", "$FF", 255},
                                           PartitionCase{"Plus", "+12", 12},
                                           PartitionCase{"One", "1", std::nullopt},
                                           PartitionCase{"AboveByte", "256", std::nullopt},
                                           // 65538 would be 2 in 16 bits: refused as typed.
                                           PartitionCase{"WrapsTo2", "65538", std::nullopt},
                                           PartitionCase{"BeyondWhole", "4294967298", std::nullopt},
                                           PartitionCase{"Negative", "-10", std::nullopt},
                                           PartitionCase{"Fraction", "10.5", std::nullopt},
                                           PartitionCase{"TrailingSpace", "10 ", std::nullopt},
                                           PartitionCase{"Letters", "ten", std::nullopt},
                                           PartitionCase{"Empty", "", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
