// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The page setup block and the rules by which its dialog shows and takes its four numbers.
#include "printing/page_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PageSetupBlock, IsTheOptionsBytesFromFrameWidthToPrintLineColor) {
  OptionsRecord options = DefaultOptionsRecord();
  options.PrintFont.FaceName.Set("Courier");
  options.PrintLineColor.Set(0x00123456);
  const PageSetupBlock block = PageSetupOf(options);
  // The same 82 bytes as at offset 167 of the record.
  EXPECT_EQ(std::memcmp(&block, reinterpret_cast<const unsigned char*>(&options) + 167, 82), 0);

  OptionsRecord other = DefaultOptionsRecord();
  other.LineColor.Set(0x00ABCDEF);
  SetPageSetup(other, block);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const unsigned char*>(&other) + 167,
                        reinterpret_cast<const unsigned char*>(&options) + 167, 82),
            0);
  EXPECT_EQ(other.LineColor.Get(), 0x00ABCDEFu);  // nothing outside the block
}

TEST(PageSetupFields, ShowOneDecimalWithoutLeadingSpaces) {
  PageSetupBlock block = PageSetupOf(DefaultOptionsRecord());
  EXPECT_EQ(PageSetupFieldTexts(block), (PageSetupTexts{"16.0", "24.0", "2.0", "1.0"}));
  block.FrameWidth.Set(16.04);
  block.FrameHeight.Set(20.06);
  block.LeftMargin.Set(-0.04);  // no "-0.0"
  block.TopMargin.Set(0.25);
  EXPECT_EQ(PageSetupFieldTexts(block), (PageSetupTexts{"16.0", "20.1", "0.0", "0.3"}));
}

struct OkCase {
  const char* Name;
  PageSetupTexts Typed;
  double Width, Height, Left, Top;  // afterwards; the block starts at 10, 20, 3, 4
};

class PageSetupOk : public testing::TestWithParam<OkCase> {};

TEST_P(PageSetupOk, TakesTheFieldsByTheirRules) {
  PageSetupBlock block = PageSetupOf(DefaultOptionsRecord());
  block.FrameWidth.Set(10);
  block.FrameHeight.Set(20);
  block.LeftMargin.Set(3);
  block.TopMargin.Set(4);
  const PageSetupBlock before = block;
  ApplyPageSetupTexts(block, GetParam().Typed);
  EXPECT_EQ(block.FrameWidth.Get(), GetParam().Width);
  EXPECT_EQ(block.FrameHeight.Get(), GetParam().Height);
  EXPECT_EQ(block.LeftMargin.Get(), GetParam().Left);
  EXPECT_EQ(block.TopMargin.Get(), GetParam().Top);
  EXPECT_EQ(block.PrintFont, before.PrintFont);
  EXPECT_EQ(block.FontColor, before.FontColor);
  EXPECT_EQ(block.PrintLineColor, before.PrintLineColor);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PageSetupOk,
    testing::Values(OkCase{"Plain", {"16", "24.5", "2.5", "1"}, 16, 24.5, 2.5, 1},
                    // Frame sizes below 1 cm are ignored; exactly 1 is taken.
                    OkCase{"SmallFrameKept", {"0.5", "0.99", "0", "0"}, 10, 20, 0, 0},
                    OkCase{"OneCentimetre", {"1", "1.0", "3", "4"}, 1, 1, 3, 4},
                    // A decimal comma makes the text no number: a margin becomes 0, a size stays.
                    OkCase{"DecimalComma", {"12,5", "20", "2,5", "1,5"}, 10, 20, 0, 0},
                    OkCase{"Empty", {"", "", "", ""}, 10, 20, 0, 0},
                    OkCase{"LeadingSpacesOnly", {"  12", " 13", "   ", " -1.5"}, 12, 13, 0, -1.5},
                    OkCase{"TrailingSpace", {"12 ", "13x", "1 ", "2cm"}, 10, 20, 0, 0},
                    OkCase{"Exponent", {"1.5e1", "3E1", "-5e-1", "+.5"}, 15, 30, -0.5, 0.5},
                    OkCase{"NegativeSize", {"-16", "-24", "-2", "-1"}, 10, 20, -2, -1},
                    // Only the first 20 characters are read: the number that stands there.
                    OkCase{"LongText",
                           {"12.00000000000000000x", "14", "2.500000000000000000cm", "4"},
                           12,
                           14,
                           2.5,
                           4},
                    // Out of the number range: not a number.
                    OkCase{"OutOfRange", {"1e999", "20", "1e999", "4"}, 10, 20, 0, 4}),
    [](const testing::TestParamInfo<OkCase>& info) { return info.param.Name; });

TEST(PageSetupOk, UnchangedFieldsWriteBackWhatTheyShowed) {
  PageSetupBlock block = PageSetupOf(DefaultOptionsRecord());
  block.FrameWidth.Set(16.04);
  block.LeftMargin.Set(2.46);
  ApplyPageSetupTexts(block, PageSetupFieldTexts(block));
  EXPECT_EQ(block.FrameWidth, WriteReal6(16.0));
  EXPECT_EQ(block.LeftMargin, WriteReal6(2.5));
  EXPECT_EQ(block.FrameHeight, WriteReal6(24.0));
}

}  // namespace
