// The journal's byte layout: the header and every record type as the format states them,
// built here byte by byte, against the encoder and the reader; and what the reader refuses.

#include "journal/journal_format.h"

#include <gtest/gtest.h>

#include "journal/journal_reader.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;

// Compares the journal's encoder and reader with bytes that the test helpers build on their own,
// so a mistake the two share still shows. Whole journals go through ParseJournalBytes: a refused
// header leaves nothing to read, while a refused record leaves the ones before it usable. The
// refusal tests take their cases from tables of spoiled headers and records. Flipped, Cut and
// Relength do not update the stored checksum, whereas HeaderBytes and RecordBytesOf compute a
// matching one.
TEST(JournalFormatTest, TheHeaderHasItsStatedLayout) {
  JournalHeader h;
  h.Limit = 16100;
  h.Delta = 0;
  h.CreatedUnixTime = 1700000000;
  h.ProgramVersion = "0.1.0";
  const auto encoded = EncodeJournalHeader(h);
  EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), HeaderBytes());

  const JournalHeaderCheck back = DecodeJournalHeader(HeaderBytes(200, 50, -5, "9.8.7"));
  ASSERT_TRUE(back.Header) << back.Problem;
  EXPECT_EQ(back.Header->Limit, 200);
  EXPECT_EQ(back.Header->Delta, 50);
  EXPECT_EQ(back.Header->CreatedUnixTime, -5);
  EXPECT_EQ(back.Header->ProgramVersion, "9.8.7");

  h.ProgramVersion = std::string(40, 'v');  // a NUL always ends the text
  const auto cut = EncodeJournalHeader(h);
  EXPECT_EQ(DecodeJournalHeader(cut).Header->ProgramVersion, std::string(31, 'v'));
}

TEST(JournalFormatTest, EveryRecordTypeHasItsStatedLayout) {
  const MethodRecord m = TestMethod();
  std::vector<std::uint8_t> out;
  AppendJournalRecord(out, JournalRecordType::Method, MethodPayload(m));
  AppendJournalRecord(out, JournalRecordType::Point, PointPayload(0, TDataPoint(0.5, 1234.5)));
  AppendJournalRecord(out, JournalRecordType::Correction, CorrectionPayload(0, WriteReal6(99.25)));
  AppendJournalRecord(out, JournalRecordType::Saved, SavedPayload("/data/run 1.frm", 1));
  AppendJournalRecord(out, JournalRecordType::EventMark,
                      EventMarkPayload(WriteReal6(0.75), 1, "added nystatin"));
  Bytes expected = MethodRec(m);
  Append(expected, PointRec(0, 0.5, 1234.5));
  Append(expected, CorrectionRec(0, 99.25));
  Append(expected, SavedRec(1, "/data/run 1.frm"));
  Append(expected, EventRec(0.75, 1, "added nystatin"));
  EXPECT_EQ(out, expected);
  // The frame takes 10 bytes: 4 of length, 2 of type and 4 of CRC. A point's 4 + 6 + 6 payload
  // bytes make 26, and a method image of 732 bytes makes 742.
  EXPECT_EQ(PointRec(0, 0, 0).size(), JournalPointRecordSize);
  EXPECT_EQ(MethodRec(m).size(), 742u);
}

TEST(JournalFormatTest, AJournalReadsBackAsItsExperiment) {
  MethodRecord first = TestMethod();
  MethodRecord changed = first;
  changed.DescriptionText[0].Set("second membrane");
  changed.CapMaxText().Set("8 nF");
  Bytes j = HeaderBytes();
  Append(j, MethodRec(first));
  Append(j, PointRec(0, 0.0, 1000.0));
  Append(j, PointRec(1, 0.1, 1100.0));
  // Two points are stored by now, so index 2 names the next one; a mark may point that far and no
  // further.
  Append(j, EventRec(0.15, 2, "stirred"));
  Append(j, PointRec(2, 0.2, 1200.0));
  Append(j, SavedRec(3, "/home/u/a.frm"));
  // A second method record replaces the first as a whole and leaves the points alone, so the next
  // point is still number 3.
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
  // The time went through the 6-byte real format, so it is compared with 0.3 rounded the same way.
  EXPECT_DOUBLE_EQ(c.LastPointTime(), RoundReal6(0.3));
  ASSERT_EQ(c.Saves.size(), 1u);
  EXPECT_EQ(c.Saves[0].File, "/home/u/a.frm");
  EXPECT_EQ(c.Saves[0].Points, 3);
  ASSERT_EQ(c.Events.size(), 1u);
  EXPECT_EQ(c.Events[0].Text, "stirred");
  EXPECT_EQ(c.Events[0].PointIndex, 2);
  EXPECT_EQ(c.Events[0].Time, WriteReal6(0.15));
}

// A sound header alone is no error, so Result is Ok, but without a method record there is no
// experiment to recover. The sound part is then just the 64 header bytes.
TEST(JournalFormatTest, AHeaderWithoutRecordsHasNothingToRecover) {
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

// Forty bytes still hold the whole 8-byte magic, so Short gets past that check and fails on its
// length. Byte 13 lies in the limit (bytes 12 to 15) and byte 63 in the CRC (bytes 60 to 63), so
// both fail the checksum. The last four cases carry a matching CRC, so it is the version or the
// size itself that is refused.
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

// Overwrites the length in the first four bytes, lowest byte first, and keeps payload and CRC: 100
// becomes 64 00 00 00 in hex. The record must have at least four bytes.
Bytes Relength(Bytes record, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(length >> (8 * i));
  return record;
}

TEST_P(JournalRecordRefusedTest, TheRecordsBeforeItAreKept) {
  Bytes j = HeaderBytes(3);  // room for three points
  Append(j, MethodRec(TestMethod()));
  Append(j, PointRec(0, 0.0, 10.0));
  Append(j, PointRec(1, 0.1, 11.0));
  // 64 header bytes, 742 of the method and twice 26 of a point give 858. SoundBytes must stay
  // there, whatever follows.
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

// The 64 characters fill the event's text field, so no byte is left for the NUL. Index 2 is one
// the reader accepts here, which leaves the text as the only reason to refuse the record.
Bytes TextWithoutEnd() {
  Bytes r = EventRec(0.1, 2, std::string(64, 'e'));
  return r;
}

// The changed lengths are measured against the 52 bytes left, the refused record and the point
// after it. A length of 40 makes a record of 50 bytes, which fits and fails on its checksum; 100
// makes 110, which does not fit. BadChecksum spoils byte 9, part of the point index, yet the
// checksum is what gets reported. The size cases miss by one byte: 15 for 16, 733 for 732, 9 for
// 10, 73 for 74, and 5 where a saved record needs at least 6.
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

// The payload has 4 bytes of point count, 2 of path length and 5 of path, 11 in all, while the
// stated path length would make it 10. The record's own length and CRC are right, so only
// comparing the two lengths can refuse it.
TEST(JournalFormatTest, APathLengthThatDisagreesWithTheRecordIsRefused) {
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

TEST(JournalFormatTest, RecordsBeforeTheMethodAndBeyondTheCapacityAreRefused) {
  Bytes noMethod = HeaderBytes();
  Append(noMethod, PointRec(0, 0.0, 1.0));
  const JournalContents a = ParseJournalBytes(noMethod);
  EXPECT_FALSE(a.Recoverable());
  EXPECT_EQ(a.DropReason, "record 1 comes before the method record");

  // Limit 1 with growth 0 leaves room for one point. The method is record 1 and the first point
  // record 2, so the second point is refused as record 3, although its index is the one due.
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

}  // namespace
