// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/method_slots.h"
#include "records/record_bytes.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Checks the byte layout of tavrine.ini and what reading and writing do with a missing, changed,
// overlong or unusable file. The tests take a ConfigRecord from ReadSettings or the defaults, put
// it into a temporary directory and compare the raw bytes at literal offsets, so a moved field
// shows even while reader and writer still agree with each other. The 7781 bytes are ten method
// records of 732, ten names of 21, the count and index bytes, and 249 bytes of options. Slice does
// not check its range, so the tests assert the file size before cutting.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t size) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
               b.begin() + static_cast<std::ptrdiff_t>(at + size));
}

// The first bytes of the default options record.
const Bytes DefaultOptionsStart = {0x02, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00,
                                   0x00, 0x00, 0xC0, 0xD4, 0x01, 0x00};

class SettingsFile : public ::testing::Test {
 protected:
  TTempDir Dir;
  // ReadSettings and WriteSettings are given the directory alone and add this name themselves.
  fs::path File() const { return Dir / "tavrine.ini"; }
};

TEST_F(SettingsFile, TheFileOfAFirstStart) {
  // A missing file is an outcome of its own, and the Config that comes with it can be written
  // straight back.
  const SettingsReadResult first = ReadSettings(Dir.Path);
  EXPECT_EQ(first.Result, SettingsReadResult::Outcome::Missing);
  EXPECT_EQ(first.File, File());
  ASSERT_TRUE(WriteSettings(Dir.Path, first.Config));

  const Bytes b = ReadAll(File());
  ASSERT_EQ(b.size(), 7781u);
  for (int slot = 0; slot < 10; ++slot) {
    EXPECT_EQ(Slice(b, 732 * slot, 732), DefaultMethodBytes()) << "slot " << slot;
  }
  // Only the first of the ten 21-byte names is set; the resize fills the other nine with zeros up
  // to 210 bytes.
  Bytes names = Text("Standard", 21);
  names.resize(210, 0);
  EXPECT_EQ(Slice(b, 7320, 210), names);
  EXPECT_EQ(b[7530], 0);  // MethodCount
  EXPECT_EQ(b[7531], 0);  // MethodIndex
  // The literal bytes check the start of the record independently of ImageOf, which the next
  // comparison relies on.
  EXPECT_EQ(Slice(b, 7532, 13), DefaultOptionsStart);
  EXPECT_EQ(Slice(b, 7532, 249), ImageOf(DefaultOptionsRecord()));
  // The exact list of names also shows that the write leaves no temporary file behind.
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"tavrine.ini"});
}

TEST_F(SettingsFile, TheFileAfterChanges) {
  SettingsReadResult s = ReadSettings(Dir.Path);
  MethodRecord method = s.Method;
  method.Damping.Set(50);
  method.TimeMaxText().Set("30 min");
  OptionsRecord options = s.Options;
  options.Electrodes = 4;
  // Config write stores the current parameters into the checked slot...
  ASSERT_TRUE(StoreCurrentSettings(s.Config, method, options));
  // ...and a method inserted afterwards becomes slot 0.
  MethodRecord other = method;
  // A damping unlike the stored 50 tells the two slots apart after the insertion.
  other.Damping.Set(7);
  ASSERT_TRUE(InsertMethodSlot(s.Config, other, "Quick"));
  ASSERT_TRUE(WriteSettings(Dir.Path, s.Config));

  const Bytes b = ReadAll(File());
  ASSERT_EQ(b.size(), 7781u);
  // Damping is a little-endian 16-bit value at offset 724 of its record, so slot 1 holds it at 732
  // + 724 = 1456.
  EXPECT_EQ(Slice(b, 724, 2), (Bytes{7, 0}));         // slot 0: Quick, damping 7
  EXPECT_EQ(Slice(b, 732 + 724, 2), (Bytes{50, 0}));  // slot 1: the stored Standard
  EXPECT_EQ(Slice(b, 732 + 661, 21), Text("30 min", 21));
  EXPECT_EQ(Slice(b, 2 * 732, 732), DefaultMethodBytes());  // slot 2 unused, as it was
  // The name buffer of slot 0 keeps what it held after the new name's NUL.
  EXPECT_EQ(Slice(b, 7320, 9), (Bytes{'Q', 'u', 'i', 'c', 'k', 0, 'r', 'd', 0}));
  // The insertion moves the names along with the methods: the name of slot 1 starts at 7320 + 21 =
  // 7341.
  EXPECT_EQ(Slice(b, 7341, 21), Text("Standard", 21));
  EXPECT_EQ(b[7530], 1);
  EXPECT_EQ(b[7531], 0);
  EXPECT_EQ(b[7532], 4);  // electrodes

  const SettingsReadResult back = ReadSettings(Dir.Path);
  ASSERT_EQ(back.Result, SettingsReadResult::Outcome::Loaded) << back.Problem;
  EXPECT_EQ(RecordBytes(back.Config), RecordBytes(s.Config));
  EXPECT_EQ(RecordBytes(back.Method), RecordBytes(other));  // MethodIndex 0
  EXPECT_EQ(back.Options.Electrodes, 4);
}

TEST_F(SettingsFile, TheCurrentMethodComesFromMethodIndex) {
  ConfigRecord c = DefaultConfigRecord();
  // The count is the highest slot in use, not the number of methods: 2 means slots 0 to 2, so
  // index 2 is the last one allowed.
  c.MethodCount = 2;
  c.MethodIndex = 2;
  c.StoredMethods[2].NameText.Set("third");
  c.StoredOptions.EndBeep = 0;
  WriteAll(File(), ImageOf(c));
  const SettingsReadResult r = ReadSettings(Dir.Path);
  ASSERT_EQ(r.Result, SettingsReadResult::Outcome::Loaded);
  EXPECT_EQ(r.Method.NameText.Get(), "third");
  EXPECT_EQ(r.Options.EndBeep, 0);
}

TEST_F(SettingsFile, OnlyTheFirst7781BytesOfALongerFileAreRead) {
  Bytes longer = ImageOf(DefaultConfigRecord());
  longer.resize(8000, 0xEE);
  WriteAll(File(), longer);
  EXPECT_EQ(ReadSettings(Dir.Path).Result, SettingsReadResult::Outcome::Loaded);
}

struct UnusableCase {
  const char* Name;
  std::size_t Size;
  int MethodCount;
  int MethodIndex;
  const char* Problem;
  friend void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.Name; }
};

class UnusableSettings : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableSettings, GiveTheDefaults) {
  const UnusableCase& c = GetParam();
  TTempDir dir;
  ConfigRecord config = DefaultConfigRecord();
  config.StoredMethods[0].NameText.Set("not default");
  Bytes b = ImageOf(config);
  // Both bytes are patched before the resize, because a file cut to 0 or 7780 bytes no longer has
  // room for one or both offsets or loses its end.
  b[7530] = static_cast<std::uint8_t>(c.MethodCount);
  b[7531] = static_cast<std::uint8_t>(c.MethodIndex);
  b.resize(c.Size);
  WriteAll(dir / "tavrine.ini", b);

  const SettingsReadResult r = ReadSettings(dir.Path);
  EXPECT_EQ(r.Result, SettingsReadResult::Outcome::Unusable);
  EXPECT_EQ(r.Problem, c.Problem);
  // The name "not default" in slot 0 would show here if any of the rejected file were kept.
  EXPECT_EQ(RecordBytes(r.Config), RecordBytes(DefaultConfigRecord()));
  EXPECT_EQ(RecordBytes(r.Method), RecordBytes(DefaultMethodRecord()));
  EXPECT_EQ(RecordBytes(r.Options), RecordBytes(DefaultOptionsRecord()));
}

// Count 10 would need slots 0 to 10 where only ten exist, and index 2 lies above count 1, which
// allows slots 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableSettings,
    ::testing::Values(
        UnusableCase{"Empty", 0, 0, 0, "the file is shorter than 7781 bytes"},
        UnusableCase{"OneByteShort", 7780, 0, 0, "the file is shorter than 7781 bytes"},
        UnusableCase{"MethodCount10", 7781, 10, 0, "it holds an invalid number of methods"},
        UnusableCase{"MethodCount255", 7781, 255, 0, "it holds an invalid number of methods"},
        UnusableCase{"MethodIndexAboveCount", 7781, 1, 2, "its current method is out of range"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsFile, ASettingsFileThatIsADirectoryIsUnusable) {
  fs::create_directory(File());
  const SettingsReadResult r = ReadSettings(Dir.Path);
  // A path that exists but cannot be read counts as Unusable, not Missing, and carries the
  // system's reason.
  EXPECT_EQ(r.Result, SettingsReadResult::Outcome::Unusable);
  EXPECT_EQ(r.Problem, "Is a directory");

  const FileResult w = WriteSettings(Dir.Path, DefaultConfigRecord());
  EXPECT_EQ(w.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(w.File, File());
  EXPECT_EQ(w.Message(), "Cannot write \"tavrine.ini\": Is a directory.");
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFile) {
  const Bytes old = ImageOf(DefaultConfigRecord());
  WriteAll(File(), old);
  ConfigRecord changed = DefaultConfigRecord();
  changed.MethodNames[0].Set("Changed");
  // The write does not create the missing directory; it fails and passes on the system's reason.
  const FileResult w = WriteSettings(Dir / "missing", changed);
  EXPECT_EQ(w.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(w.Reason, "No such file or directory");
  EXPECT_EQ(ReadAll(File()), old);
}

TEST(StoreCurrentSettings, RefusesAnIndexOutsideTheSlotsInUse) {
  ConfigRecord c = DefaultConfigRecord();
  c.MethodIndex = 1;  // MethodCount is 0
  MethodRecord m = DefaultMethodRecord();
  m.Damping.Set(99);
  // The snapshot covers the whole record, so a refused call may change neither a slot nor the
  // options.
  const auto before = RecordBytes(c);
  EXPECT_FALSE(StoreCurrentSettings(c, m, DefaultOptionsRecord()));
  EXPECT_EQ(RecordBytes(c), before);
}

}  // namespace
