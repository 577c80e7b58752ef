// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The reader of a journal: a journal of every record type read back as its experiment, the
// headers and records it refuses (the records before a refused one are kept), and a journal
// as a crash or a power cut leaves it: cut anywhere in its last records, or with a damaged
// byte. The reader gives exactly the records before the damage, never a byte of it.

#include "journal/journal_reader.h"

#include <gtest/gtest.h>

#include "journal/journal_format.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;

TEST(JournalReaderTest, AJournalReadsBackAsItsExperiment) {
  MethodRecord first = TestMethod();
  MethodRecord changed = first;
  changed.DescriptionText[0].Set("second membrane");
  changed.CapMaxText().Set("8 nF");
  Bytes j = HeaderBytes();
  Append(j, MethodRec(first));
  Append(j, PointRec(0, 0.0, 1000.0));
  Append(j, PointRec(1, 0.1, 1100.0));
  Append(j, EventRec(0.15, 2, "stirred"));
  Append(j, PointRec(2, 0.2, 1200.0));
  Append(j, SavedRec(3, "/home/u/a.frm"));
  Append(j, MethodRec(changed));
  Append(j, CorrectionRec(1, 1111.0));
  Append(j, PointRec(3, 0.3, 1300.0));
  Append(j, CorrectionRec(1, 1105.0));  // the latest correction counts

  const JournalContents c = ParseJournalBytes(j, "x.journal");
  ASSERT_TRUE(c.Recoverable()) << c.Result.Message();
  EXPECT_EQ(c.Records, 10);
  EXPECT_EQ(c.DroppedRecords, 0);
  EXPECT_EQ(c.DropReason, "");
  EXPECT_EQ(c.SoundBytes, j.size());
  EXPECT_EQ(RecordBytes(c.Method), RecordBytes(changed));
  ASSERT_EQ(c.Data.Count(), 4);
  EXPECT_EQ(c.Data.At(1), TDataPoint(0.1, 1105.0));
  EXPECT_EQ(c.Data.At(3), TDataPoint(0.3, 1300.0));
  EXPECT_EQ(c.Data.Limit(), 16100);
  EXPECT_EQ(c.Corrections, 2);
  EXPECT_DOUBLE_EQ(c.LastPointTime(), RoundReal6(0.3));
  ASSERT_EQ(c.Saves.size(), 1u);
  EXPECT_EQ(c.Saves[0].File, "/home/u/a.frm");
  EXPECT_EQ(c.Saves[0].Points, 3);
  ASSERT_EQ(c.Events.size(), 1u);
  EXPECT_EQ(c.Events[0].Text, "stirred");
  EXPECT_EQ(c.Events[0].PointIndex, 2);
  EXPECT_EQ(c.Events[0].Time, WriteReal6(0.15));
}

TEST(JournalReaderTest, AHeaderWithoutRecordsHasNothingToRecover) {
  const JournalContents c = ParseJournalBytes(HeaderBytes());
  EXPECT_TRUE(c.Result.Ok());
  EXPECT_FALSE(c.HasMethod);
  EXPECT_FALSE(c.Recoverable());
  EXPECT_EQ(c.SoundBytes, 64u);
}

struct HeaderCase {
  const char* Name;
  Bytes File;
  const char* Problem;
};

class JournalHeaderRefusedTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(JournalHeaderRefusedTest, NothingIsRead) {
  const Bytes& file = GetParam().File;
  const JournalContents c = ParseJournalBytes(file, "j.journal");
  EXPECT_EQ(c.Result.Status, FileResult::Code::Damaged);
  EXPECT_EQ(c.Result.Reason, GetParam().Problem);
  EXPECT_FALSE(c.HasMethod);
  EXPECT_EQ(c.Data.Count(), 0);
}

Bytes Flipped(Bytes b, std::size_t at) {
  b[at] ^= 0x01;
  return b;
}

Bytes Cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalHeaderRefusedTest,
    ::testing::Values(
        HeaderCase{"Empty", {}, "it is not a recording journal"},
        HeaderCase{"OtherMagic", Flipped(HeaderBytes(), 0), "it is not a recording journal"},
        HeaderCase{"Short", Cut(HeaderBytes(), 40), "it ends inside its header"},
        HeaderCase{"DamagedLimit", Flipped(HeaderBytes(), 13), "its header is damaged"},
        HeaderCase{"DamagedCrc", Flipped(HeaderBytes(), 63), "its header is damaged"},
        HeaderCase{"NewerFormat", HeaderBytes(16100, 0, 0, "9", 2),
                   "it was written in journal format 2, which this program does not read"},
        HeaderCase{"NegativeLimit", HeaderBytes(-1),
                   "its header holds an impossible collection size"},
        HeaderCase{"HugeLimit", HeaderBytes(16381),
                   "its header holds an impossible collection size"},
        HeaderCase{"NegativeDelta", HeaderBytes(100, -2),
                   "its header holds an impossible collection size"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A record that is refused ends the sound part: the records before it are the experiment.
struct RecordCase {
  const char* Name;
  Bytes Record;
  const char* Reason;
  int Dropped = 2;  // it and the point after it; 1 where its length cannot be followed
};

class JournalRecordRefusedTest : public ::testing::TestWithParam<RecordCase> {};

Bytes Relength(Bytes record, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(length >> (8 * i));
  return record;
}

TEST_P(JournalRecordRefusedTest, TheRecordsBeforeItAreKept) {
  Bytes j = HeaderBytes(3);  // room for three points
  Append(j, MethodRec(TestMethod()));
  Append(j, PointRec(0, 0.0, 10.0));
  Append(j, PointRec(1, 0.1, 11.0));
  const std::size_t sound = j.size();
  Append(j, GetParam().Record);
  Append(j, PointRec(2, 0.2, 12.0));  // follows the refused one: dropped too
  const JournalContents c = ParseJournalBytes(j);
  ASSERT_TRUE(c.Recoverable());
  EXPECT_EQ(c.Records, 3);
  EXPECT_EQ(c.Data.Count(), 2);
  EXPECT_EQ(c.Data.At(1), TDataPoint(0.1, 11.0));
  EXPECT_EQ(c.SoundBytes, sound);
  EXPECT_EQ(c.DroppedRecords, GetParam().Dropped);
  EXPECT_EQ(c.DropReason, GetParam().Reason);
}

Bytes TextWithoutEnd() {
  Bytes r = EventRec(0.1, 2, std::string(64, 'e'));
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalRecordRefusedTest,
    ::testing::Values(
        RecordCase{"UnknownType", RecordBytesOf(6, {1, 2, 3}), "record 4 is of an unknown type 6"},
        RecordCase{"TypeZero", RecordBytesOf(0, {}), "record 4 is of an unknown type 0"},
        RecordCase{"BadChecksum", Flipped(PointRec(2, 0.2, 12.0), 9),
                   "record 4 is damaged (its checksum does not match)"},
        RecordCase{"LengthBeyondTheFile", Relength(PointRec(2, 0.2, 12.0), 100),
                   "record 4 is cut short", 1},
        RecordCase{"LengthWithinTheFile", Relength(PointRec(2, 0.2, 12.0), 40),
                   "record 4 is damaged (its checksum does not match)", 2},
        RecordCase{"ImpossibleLength", Relength(PointRec(2, 0.2, 12.0), 0x7fffffff),
                   "record 4 has an impossible length", 1},
        RecordCase{"PointTooShort", RecordBytesOf(2, Bytes(15, 0)),
                   "record 4 has the wrong size 15"},
        RecordCase{"MethodTooLong", RecordBytesOf(1, Bytes(733, 0)),
                   "record 4 has the wrong size 733"},
        RecordCase{"CorrectionTooShort", RecordBytesOf(3, Bytes(9, 0)),
                   "record 4 has the wrong size 9"},
        RecordCase{"EventTooShort", RecordBytesOf(5, Bytes(73, 0)),
                   "record 4 has the wrong size 73"},
        RecordCase{"SavedTooShort", RecordBytesOf(4, Bytes(5, 0)), "record 4 has the wrong size 5"},
        RecordCase{"PointSkipped", PointRec(3, 0.2, 12.0),
                   "record 4 holds point 3 where point 2 was due"},
        RecordCase{"PointRepeated", PointRec(1, 0.2, 12.0),
                   "record 4 holds point 1 where point 2 was due"},
        RecordCase{"CorrectionOfAMissingPoint", CorrectionRec(2, 5.0),
                   "record 4 corrects point 2, which was not stored"},
        RecordCase{"SavedMorePointsThanStored", SavedRec(3, "a.frm"),
                   "record 4 says 3 points were saved, of 2"},
        RecordCase{"EventBeyondThePoints", EventRec(0.1, 3, "x"),
                   "record 4 marks point 3, which was not stored"},
        RecordCase{"EventTextWithoutEnd", TextWithoutEnd(),
                   "record 4 holds a text without its end"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JournalReaderTest, APathLengthThatDisagreesWithTheRecordIsRefused) {
  Bytes payload;
  Le32(payload, 0);
  Le16(payload, 4);  // says 4 bytes, holds 5
  payload.insert(payload.end(), {'a', '.', 'f', 'r', 'm'});
  Bytes j = HeaderBytes();
  Append(j, MethodRec(TestMethod()));
  Append(j, RecordBytesOf(4, payload));
  const JournalContents c = ParseJournalBytes(j);
  EXPECT_EQ(c.Records, 1);
  EXPECT_EQ(c.DropReason, "record 2 has the wrong size 11");
}

TEST(JournalReaderTest, RecordsBeforeTheMethodAndBeyondTheCapacityAreRefused) {
  Bytes noMethod = HeaderBytes();
  Append(noMethod, PointRec(0, 0.0, 1.0));
  const JournalContents a = ParseJournalBytes(noMethod);
  EXPECT_FALSE(a.Recoverable());
  EXPECT_EQ(a.DropReason, "record 1 comes before the method record");

  Bytes full = HeaderBytes(1, 0);
  Append(full, MethodRec(TestMethod()));
  Append(full, PointRec(0, 0.0, 1.0));
  Append(full, PointRec(1, 0.1, 1.0));
  const JournalContents b = ParseJournalBytes(full);
  EXPECT_EQ(b.Data.Count(), 1);
  EXPECT_EQ(b.DropReason, "record 3 holds a point beyond the capacity of the experiment");

  Bytes grows = HeaderBytes(1, 1);  // a collection with a growth step takes more
  Append(grows, MethodRec(TestMethod()));
  Append(grows, PointRec(0, 0.0, 1.0));
  Append(grows, PointRec(1, 0.1, 1.0));
  EXPECT_EQ(ParseJournalBytes(grows).Data.Count(), 2);
}

// --- A journal as a crash or a power cut leaves it -----------------------------

// A small journal of every record type, with where each record ends.
struct TSample {
  Bytes File;
  std::vector<std::size_t> Ends;     // offset after record i
  std::vector<int> PointsAfter;      // points stored after record i
  std::vector<double> LastCapAfter;  // capacitance of point 1 after record i (0: none yet)
};

TSample Sample() {
  TSample s;
  s.File = HeaderBytes();
  int points = 0;
  double cap1 = 0;
  auto add = [&](const Bytes& record, int newPoints, double newCap1) {
    Append(s.File, record);
    points += newPoints;
    if (newCap1 != 0) cap1 = newCap1;
    s.Ends.push_back(s.File.size());
    s.PointsAfter.push_back(points);
    s.LastCapAfter.push_back(cap1);
  };
  add(MethodRec(TestMethod()), 0, 0);
  add(PointRec(0, 0.0, 100.0), 1, 0);
  add(PointRec(1, 0.1, 101.0), 1, 101.0);
  add(EventRec(0.12, 2, "flush"), 0, 0);
  add(PointRec(2, 0.2, 102.0), 1, 0);
  add(SavedRec(3, "/tmp/run.frm"), 0, 0);
  add(MethodRec(TestMethod("renamed")), 0, 0);
  add(CorrectionRec(1, 77.5), 0, 77.5);
  add(PointRec(3, 0.3, 103.0), 1, 0);
  add(CorrectionRec(1, 66.5), 0, 66.5);
  return s;
}

// Every cut from inside the header's end to the whole file: the complete records, no more.
TEST(JournalDamageTest, ACutTailGivesExactlyTheCompleteRecords) {
  const TSample s = Sample();
  for (std::size_t cut = JournalHeaderSize; cut <= s.File.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const Bytes file(s.File.begin(), s.File.begin() + static_cast<std::ptrdiff_t>(cut));
    const JournalContents c = ParseJournalBytes(file);
    ASSERT_TRUE(c.Result.Ok());
    int complete = 0;
    while (complete < static_cast<int>(s.Ends.size()) && s.Ends[complete] <= cut) ++complete;
    EXPECT_EQ(c.Records, complete);
    const std::size_t soundEnd = complete ? s.Ends[complete - 1] : JournalHeaderSize;
    EXPECT_EQ(c.SoundBytes, soundEnd);
    EXPECT_EQ(c.DroppedRecords, cut > soundEnd ? 1 : 0);
    EXPECT_EQ(c.DropReason.empty(), cut == soundEnd);
    EXPECT_EQ(c.HasMethod, complete >= 1);
    const int points = complete ? s.PointsAfter[complete - 1] : 0;
    ASSERT_EQ(c.Data.Count(), points);
    for (int i = 0; i < points; ++i) {
      const double cap =
          i == 1 && s.LastCapAfter[complete - 1] != 0 ? s.LastCapAfter[complete - 1] : 100.0 + i;
      const double times[] = {0.0, 0.1, 0.2, 0.3};
      EXPECT_EQ(c.Data.At(i), TDataPoint(times[i], cap)) << "point " << i;
    }
  }
}

// A flipped bit anywhere in record r (its length, type, payload or checksum) drops r and
// everything after it.
TEST(JournalDamageTest, AFlippedByteDropsItsRecordAndEverythingAfter) {
  const TSample s = Sample();
  const int total = static_cast<int>(s.Ends.size());
  for (int r = 0; r < total; ++r) {
    const std::size_t begin = r ? s.Ends[r - 1] : JournalHeaderSize;
    for (std::size_t at = begin; at < s.Ends[r]; ++at) {
      for (std::uint8_t bit : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
        SCOPED_TRACE("record " + std::to_string(r) + ", byte " + std::to_string(at));
        Bytes file = s.File;
        file[at] ^= bit;
        const JournalContents c = ParseJournalBytes(file);
        ASSERT_TRUE(c.Result.Ok());
        EXPECT_EQ(c.Records, r);
        EXPECT_EQ(c.SoundBytes, begin);
        EXPECT_EQ(c.Data.Count(), r ? s.PointsAfter[r - 1] : 0);
        EXPECT_GE(c.DroppedRecords, 1);
        EXPECT_NE(c.DropReason, "");
        // Where the length is intact the rest can be counted exactly.
        if (at >= begin + 4) {
          EXPECT_EQ(c.DroppedRecords, total - r);
        }
      }
    }
  }
}

// Zeros where the tail should be: a file system that grew the file but never wrote its
// last blocks before the power went.
TEST(JournalDamageTest, AZeroFilledTailIsDropped) {
  const TSample s = Sample();
  Bytes file = s.File;
  file.resize(file.size() + 4096, 0);
  const JournalContents c = ParseJournalBytes(file);
  EXPECT_EQ(c.Records, static_cast<int>(s.Ends.size()));
  EXPECT_EQ(c.SoundBytes, s.File.size());
  EXPECT_EQ(c.Data.Count(), 4);
  EXPECT_GE(c.DroppedRecords, 1);
}

}  // namespace
