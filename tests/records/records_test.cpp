// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "records/config_record.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "records/record_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the fixed-size result of RecordBytes into a vector, so that records of different sizes
// share one type and compare directly with the expected tables.
template <typename R>
Bytes ImageOf(const R& r) {
  const auto a = RecordBytes(r);
  return Bytes(a.begin(), a.end());
}

// The text starts the field and zeros fill the rest: "100 s" in 21 bytes is 5 characters and 16
// zeros. The text must not be longer than the field, since memcpy copies its full length.
Bytes Text(const char* s, std::size_t field) {
  Bytes b(field, 0);
  std::memcpy(b.data(), s, std::strlen(s));
  return b;
}

// The two arguments must be different vectors, because inserting a vector's own range into itself
// is undefined.
void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

// The default method record, stated byte by byte.
Bytes ExpectedDefaultMethod() {
  // The ten header texts of 64 bytes, all empty, take the first 640 bytes. Four axis texts of 21
  // bytes bring it to 724, the 16-bit integer 20 to 726, and the six-byte real 0.1 to 732.
  Bytes b(640, 0);
  Append(b, Text("0", 21));
  Append(b, Text("100 s", 21));
  Append(b, Text("0", 21));
  Append(b, Text("5 nF", 21));
  Append(b, {0x14, 0x00});
  Append(b, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C});
  return b;
}

Bytes ExpectedDefaultOptions() {
  // Nine single bytes, then AutoZeroPeriod at offset 9 as a 32-bit little-endian integer: C0 D4 01
  // 00 is 0x0001D4C0, or 120000.
  Bytes b = {0x02, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xD4, 0x01, 0x00};
  Append(b, Bytes(6, 0));                    // vessel capacitance 0
  Append(b, {0x02, 0x00, 0x0A, 0x00});       // dots, 10 divisions
  Append(b, {0xFF, 0x00, 0x00, 0x00});       // red
  Append(b, {0x80, 0x80, 0x80, 0x00});       // grey
  Append(b, {0xFF, 0xFF, 0xFF, 0x00});       // white
  for (int i = 0; i < 16; ++i) Append(b, {0xFF, 0xFF, 0xFF, 0x00});
  Append(b, Bytes(68, 0));                   // last directory
  Append(b, {0x85, 0, 0, 0, 0, 0});          // 16.0
  Append(b, {0x85, 0, 0, 0, 0, 0x40});       // 24.0
  Append(b, {0x82, 0, 0, 0, 0, 0});          // 2.0
  Append(b, {0x81, 0, 0, 0, 0, 0});          // 1.0
  Append(b, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // height 12, width, esc., orient., weight
  Append(b, {0, 0, 0, 0, 3, 2, 2, 0});         // italic .. pitch and family
  Append(b, Text("Times New Roman", 32));
  Append(b, {0, 0, 0, 0});  // font colour black
  Append(b, {0, 0, 0, 0});  // printed line black
  return b;
}

TEST(Records, DefaultMethodRecordByteForByte) {
  const Bytes expected = ExpectedDefaultMethod();
  // Checks the table itself first, so a slip in the expected bytes is not mistaken for a wrong
  // record.
  ASSERT_EQ(expected.size(), 732u);
  EXPECT_EQ(ImageOf(DefaultMethodRecord()), expected);
}

TEST(Records, DefaultOptionsRecordByteForByte) {
  const Bytes expected = ExpectedDefaultOptions();
  ASSERT_EQ(expected.size(), 249u);
  EXPECT_EQ(ImageOf(DefaultOptionsRecord()), expected);
}

TEST(Records, DefaultConfigRecordOfAFirstStart) {
  const ConfigRecord c = DefaultConfigRecord();
  const Bytes image = ImageOf(c);
  // Ten methods of 732 bytes, ten names of 21, two single bytes and 249 bytes of options: 7320 +
  // 210 + 2 + 249 = 7781. It must hold before the offsets below are used, as std::equal does not
  // check where the image ends.
  ASSERT_EQ(image.size(), 7781u);
  const Bytes method = ExpectedDefaultMethod();
  for (int slot = 0; slot < 10; ++slot)
    EXPECT_TRUE(std::equal(method.begin(), method.end(), image.begin() + 732 * slot)) << slot;
  // Only the first of the ten names is set; the other nine are 9 * 21 = 189 zero bytes. The method
  // count is still 0, although every slot holds a default method.
  Bytes names = Text("Standard", 21);
  Append(names, Bytes(189, 0));
  EXPECT_TRUE(std::equal(names.begin(), names.end(), image.begin() + 7320));
  EXPECT_EQ(image[7530], 0);  // MethodCount
  EXPECT_EQ(image[7531], 0);  // MethodIndex
  const Bytes options = ExpectedDefaultOptions();
  EXPECT_TRUE(std::equal(options.begin(), options.end(), image.begin() + 7532));
}

// NameText is the third header, at 2 * 64 = 128, and TimeMaxText the second axis text, at 640 + 21
// = 661. Texts of 63 and 20 characters are the longest that leave room for the NUL.
TEST(Records, TextFieldsKeepTheirLastByteForTheNul) {
  MethodRecord m = DefaultMethodRecord();
  m.NameText.Set(std::string(63, 'n'));
  m.TimeMaxText().Set(std::string(20, 'x'));
  const Bytes image = ImageOf(m);
  EXPECT_EQ(image[128 + 62], 'n');
  EXPECT_EQ(image[128 + 63], 0);
  EXPECT_EQ(image[661 + 19], 'x');
  EXPECT_EQ(image[661 + 20], 0);
  // Longer texts are cut to the field.
  m.OperatorText.Set(std::string(70, 'o'));
  EXPECT_EQ(m.OperatorText.Get(), std::string(63, 'o'));
}

// Reading has to stop at the field width, 64 or 21 here, because without a NUL it would otherwise
// run on into the neighbouring fields.
TEST(Records, TextFieldWithoutNulReadsOnlyItsOwnBytes) {
  std::array<std::uint8_t, sizeof(MethodRecord)> raw;
  raw.fill('z');  // no NUL anywhere
  MethodRecord m;
  ASSERT_TRUE(RecordFromBytes(std::span<const std::uint8_t>(raw), m));
  EXPECT_EQ(m.DateText.Get(), std::string(64, 'z'));
  EXPECT_EQ(m.CapMaxText().Get(), std::string(21, 'z'));
}

// "2" and its NUL replace only bytes 0 and 1 of "100 s", so byte 2 still holds the second '0'.
TEST(Records, SettingAShorterTextKeepsTheBytesAfterTheNul) {
  AxisText t;
  t.Set("100 s");
  t.Set("2");
  EXPECT_EQ(t.Get(), "2");
  EXPECT_EQ(t.Bytes[2], '0');  // from the earlier text, carried along as the field holds it
}

TEST(Records, RawImageRoundTripsEveryByte) {
  // Values a reader must carry unchanged: flags of 2, a zero-exponent real with junk,
  // texts without NUL.
  std::array<std::uint8_t, sizeof(OptionsRecord)> raw;
  // As 37 is odd, the products modulo 256 do not repeat within 249 bytes, so a shifted or swapped
  // field shows up in the comparison.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 37 + 5);
  raw[13] = 0;  // vessel capacitance with exponent 0
  OptionsRecord o;
  ASSERT_TRUE(RecordFromBytes(std::span<const std::uint8_t>(raw), o));
  EXPECT_EQ(RecordBytes(o), raw);
  EXPECT_EQ(o.VesselCapacitance.Get(), 0.0);
  EXPECT_TRUE(IsOn(o.WaitForMembrane));
  // Too short: refused, record unchanged.
  OptionsRecord untouched = DefaultOptionsRecord();
  // 248 is one byte short of the record.
  EXPECT_FALSE(RecordFromBytes(std::span<const std::uint8_t>(raw.data(), 248), untouched));
  EXPECT_EQ(RecordBytes(untouched), RecordBytes(DefaultOptionsRecord()));
}

// Each header gets its own index as text, so the first byte of each 64-byte field tells which
// header landed there. One digit is enough for the ten indexes, and the last, 9, is also
// DescriptionText[5].
TEST(Records, HeaderTextsInStoredOrder) {
  MethodRecord m;
  for (int i = 0; i < HeaderTextCount; ++i) m.Header(i).Set(std::to_string(i));
  const Bytes image = ImageOf(m);
  for (int i = 0; i < HeaderTextCount; ++i) EXPECT_EQ(image[64 * i], '0' + i) << i;
  EXPECT_EQ(m.DescriptionText[5].Get(), "9");
}

// The values have unlike bytes, so a wrong order is visible: 0x1234 must be stored as 34 12, and
// -2 as FE followed by three FF.
TEST(Records, LittleEndianIntegers) {
  OptionsRecord o;
  o.AutoZeroPeriod.Set(-2);
  o.AxisPartition.Set(0x1234);
  const Bytes image = ImageOf(o);
  EXPECT_EQ(Bytes(image.begin() + 9, image.begin() + 13), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Bytes(image.begin() + 21, image.begin() + 23), (Bytes{0x34, 0x12}));
  EXPECT_EQ(o.AutoZeroPeriod.Get(), -2);
}

}  // namespace
