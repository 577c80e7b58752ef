// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The journal's byte layout: the header and every record type as the format states them,
// built here byte by byte, against the encoder and the header's decoder.

#include "journal/journal_format.h"

#include <gtest/gtest.h>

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

}  // namespace
