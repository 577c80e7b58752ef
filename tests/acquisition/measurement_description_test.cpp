// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The ten header texts shown in the description dialog and written back on OK.

#include "acquisition/measurement_description.h"

#include <gtest/gtest.h>

#include <string>

#include "records/record_bytes.h"

namespace {

MethodRecord Described() {
  MethodRecord m = DefaultMethodRecord();
  // Each text carries its own index, so a swapped or skipped field shows up in the comparisons.
  for (int i = 0; i < HeaderTextCount; ++i) m.Header(i).Set("text " + std::to_string(i));
  return m;
}

TEST(MeasurementDescription, FieldsShowTheTenHeaderTextsInOrder) {
  const DescriptionTexts shown = ShowDescription(Described());
  for (int i = 0; i < HeaderTextCount; ++i) {
    EXPECT_EQ(shown[static_cast<std::size_t>(i)], "text " + std::to_string(i));
  }
}

TEST(MeasurementDescription, LongTextsKeepTheirFirst63Characters) {
  MethodRecord m = Described();
  DescriptionTexts texts = ShowDescription(m);
  const std::string name70(70, 'n');
  texts[2] = name70;                // Name
  texts[9] = std::string(63, 'x');  // the last line, exactly full
  texts[0] = "";                    // Date emptied
  ApplyDescription(texts, m);
  EXPECT_EQ(m.NameText.Get(), name70.substr(0, 63));
  // Entry 9 of the dialog is the sixth description line. A text of exactly 63 characters must
  // survive whole, since the limit cuts only what is longer.
  EXPECT_EQ(m.DescriptionText[5].Get(), std::string(63, 'x'));
  EXPECT_TRUE(m.DateText.Empty());
  EXPECT_EQ(m.OperatorText.Get(), "text 3");
}

TEST(MeasurementDescription, AFieldWithoutEndIsShownWholeAndCutWhenWrittenBack) {
  MethodRecord m = Described();
  // Fills all 64 bytes, leaving no terminator. Showing must stop at the field's end and give 64
  // characters, while writing back keeps one byte for the NUL and so stores 63.
  std::fill(std::begin(m.TimeText.Bytes), std::end(m.TimeText.Bytes), 't');  // no NUL
  DescriptionTexts texts = ShowDescription(m);
  EXPECT_EQ(texts[1], std::string(64, 't'));
  ApplyDescription(texts, m);
  EXPECT_EQ(m.TimeText.Get(), std::string(63, 't'));
}

TEST(MeasurementDescription, OnlyTheHeaderTextsChange) {
  MethodRecord m = Described();
  const auto before = RecordBytes(m);
  DescriptionTexts texts;
  // 80 characters are more than a field holds, so a copy without a limit would run into the bytes
  // behind the header. Ten fields of 64 bytes end at byte 640, where the comparison begins.
  texts.fill(std::string(80, 'z'));
  ApplyDescription(texts, m);
  const auto after = RecordBytes(m);
  // The axis texts, damping and period start at byte 640.
  EXPECT_TRUE(std::equal(before.begin() + 640, before.end(), after.begin() + 640));
  for (int i = 0; i < HeaderTextCount; ++i) EXPECT_EQ(m.Header(i).Get(), std::string(63, 'z'));
}

}  // namespace
