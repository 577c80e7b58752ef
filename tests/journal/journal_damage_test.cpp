// A journal as a crash or a power cut leaves it: cut anywhere in its last records, or with a
// damaged byte. The reader gives exactly the records before the damage, never a byte of it.

#include <gtest/gtest.h>

#include "journal/journal_format.h"
#include "journal/journal_reader.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;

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
