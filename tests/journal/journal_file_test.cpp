// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The journal on the disk: a long run written and read back, a journal started on an
// experiment, removed, and gone on with after recovery; the writes that fail: a journal that
// cannot be made, an append cut short, a journal deleted under the writer.

#include "journal/journal_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_claim.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "journal_test_support.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace journaltest;

TEST(JournalFileTest, ALongRunReadsBackWhole) {
  TTempDir dir;
  const fs::path journals = dir / "state" / "kestrom" / "journal";
  MethodRecord method = TestMethod();
  DataCollection expected;
  auto writer = StartJournal(journals, method, expected, NoSpaceCheck());
  int corrections = 0;
  for (int i = 0; i < 16000; ++i) {
    // Each change goes both to the expected collection and to the writer, so that the two can be
    // compared whole at the end.
    const TDataPoint p(0.25 * i, 900.0 + 0.37 * i);
    expected.Add(p);
    writer->Point(i, p);
    if (i % 1000 == 999) {  // a correction of an earlier point
      // Converted once, and the same Real6 value goes to both sides; the comparison at the end is
      // exact. At i = 999 this corrects point 499 to -999.
      const Real6 cap = WriteReal6(-1.0 * i);
      expected.SetCapacitance(i - 500, cap);
      writer->Correction(i - 500, cap);
      ++corrections;
    }
    // The method is recorded twice more, and the reader must end up with the later one, which
    // carries "change at 12000".
    if (i == 5000 || i == 12000) {
      method.DescriptionText[1].Set("change at " + std::to_string(i));
      method.CapMaxText().Set(std::to_string(i) + " pF");
      writer->Method(method);
    }
    // Points 0 to 8000 exist by now, which makes 8001.
    if (i == 8000) writer->Saved(dir / "during.frm", 8001);
  }
  writer->Close();

  const std::vector<fs::path> found = ListFreeJournals(journals);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(ModeOf(found[0]), 0600u);
  const JournalContents c = ReadJournalFile(found[0]);
  ASSERT_TRUE(c.Recoverable()) << c.Result.Message();
  EXPECT_EQ(c.DroppedRecords, 0);
  // The method written at the start, 16000 points, 16 corrections, two changed methods and one
  // save: 16020 records.
  EXPECT_EQ(c.Records, 1 + 16000 + corrections + 2 + 1);
  EXPECT_EQ(c.Data.All(), expected.All());
  EXPECT_EQ(c.Data.Limit(), DataCollection::ProgramLimit);
  EXPECT_EQ(c.Corrections, corrections);
  EXPECT_EQ(RecordBytes(c.Method), RecordBytes(method));
  ASSERT_EQ(c.Saves.size(), 1u);
  EXPECT_EQ(c.Saves[0].File, dir / "during.frm");
  EXPECT_EQ(c.Saves[0].Points, 8001);
  EXPECT_EQ(c.Header.ProgramVersion, JournalProgramVersion());
  // The sound part reaches the end of the file, so no byte was left over as damage.
  EXPECT_EQ(c.SoundBytes, fs::file_size(found[0]));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"state"});
  EXPECT_EQ(fs::directory_iterator(journals)->path(), found[0]) << "no temporary left";
}

TEST(JournalFileTest, AJournalStartedOnAnExperimentHoldsItsPoints) {
  TTempDir dir;
  // Limit 200 and delta 10 differ from the defaults, which shows that the journal carries them
  // along with the points.
  DataCollection data(200, 10);  // as loaded from a file of its own capacity
  for (int i = 0; i < 5; ++i) data.Add(TDataPoint(i, 10 * i));
  auto writer = StartJournal(dir.Path, TestMethod(), data, NoSpaceCheck());
  // Index 5 follows the five points (0 to 4) that the journal received when it was started.
  writer->Point(5, TDataPoint(5, 50));
  writer->Close();
  const JournalContents c = ReadJournalFile(ListFreeJournals(dir.Path).at(0));
  ASSERT_EQ(c.Data.Count(), 6);
  EXPECT_EQ(c.Data.At(4), TDataPoint(4, 40));
  EXPECT_EQ(c.Data.Limit(), 200);
  EXPECT_EQ(c.Data.Delta(), 10);
}

TEST(JournalFileTest, RemoveDeletesTheJournal) {
  TTempDir dir;
  auto writer = StartJournal(dir.Path, TestMethod(), DataCollection(), NoSpaceCheck());
  writer->Point(0, TDataPoint(0, 1));
  // Without the wait, an empty directory at the end could mean that the file had not been made
  // yet.
  WaitWritten(*writer);
  ASSERT_EQ(dir.Names().size(), 1u);
  EXPECT_EQ(writer->Remove(), "");
  EXPECT_TRUE(dir.Names().empty());
}

// Recovery goes on in the same journal: its damaged tail is cut off and new records follow
// the sound ones, so the journal keeps the whole experiment.
TEST(JournalFileTest, ARecoveredJournalGoesOnAfterItsSoundPart) {
  TTempDir dir;
  auto writer = StartJournal(dir.Path, TestMethod(), DataCollection(), NoSpaceCheck());
  for (int i = 0; i < 10; ++i) writer->Point(i, TDataPoint(i, i));
  writer->Close();
  const fs::path file = ListFreeJournals(dir.Path).at(0);
  Bytes bytes = ReadAll(file);
  const Bytes torn = PointRec(10, 10, 10);
  // Only the first 11 bytes of the record are added, so its end is missing and the reader must
  // drop it.
  bytes.insert(bytes.end(), torn.begin(), torn.begin() + 11);  // a write cut by a crash
  WriteAll(file, bytes);

  TJournalClaim claim(file);
  ASSERT_TRUE(claim.Held());
  const JournalContents before = claim.Read();
  EXPECT_EQ(before.Data.Count(), 10);
  EXPECT_EQ(before.DroppedRecords, 1);
  // The claim moves into the writer, so the journal stays held without a gap in which another
  // program could take it. The contents read before tell the writer where the sound part ends.
  auto resumed = ResumeJournal(std::move(claim), before, NoSpaceCheck());
  // The negative values set the new points apart from the torn one, which also had index 10.
  for (int i = 10; i < 15; ++i) resumed->Point(i, TDataPoint(i, -i));
  WaitWritten(*resumed);
  EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "held by the writer that took it over";
  resumed->Close();

  const JournalContents after = ReadJournalFile(file);
  // If the torn bytes were still there, the reader would stop at them and not reach the new
  // points.
  EXPECT_EQ(after.DroppedRecords, 0);
  ASSERT_EQ(after.Data.Count(), 15);
  EXPECT_EQ(after.Data.At(9), TDataPoint(9, 9));
  EXPECT_EQ(after.Data.At(14), TDataPoint(14, -14));
}

TEST(JournalFileTest, AJournalThatCannotBeCreatedIsReportedAndRecordingGoesOn) {
  TTempDir dir;
  WriteAll(dir / "state", Bytes{'x'});  // a file where a directory should be
  auto writer =
      StartJournal(dir / "state" / "journal", TestMethod(), DataCollection(), NoSpaceCheck());
  for (int i = 0; i < 100; ++i) writer->Point(i, TDataPoint(i, i));
  writer->Close();
  const auto notice = writer->TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->What, JournalNotice::Kind::NotJournalled);
  EXPECT_EQ(notice->Reason,
            "cannot create " + (dir / "state" / "journal").string() + ": Not a directory");
  EXPECT_FALSE(writer->TakeNotice());
  EXPECT_FALSE(writer->Stats().Journalling);
}

// A write cut short (here by a file size limit, as by a full disk) is taken back, so the
// next one does not follow a torn record.
TEST(JournalFileTest, AFailedAppendLeavesNoTornRecord) {
  TTempDir dir;
  // Used directly, without the writer, so each result can be checked at once. An empty string
  // means success, otherwise it holds the message.
  TJournalFile file(dir.Path);
  const Bytes header = HeaderBytes();
  ASSERT_EQ(file.Open(header), "");
  Bytes first = MethodRec(TestMethod());
  ASSERT_EQ(file.Append(first), "");
  const std::uintmax_t size = fs::file_size(file.File());

  Bytes many;
  for (std::uint32_t i = 0; i < 200; ++i) Append(many, PointRec(i, i, i));
  // Declared outside the block so that the result is checked after the limit has been lifted.
  std::string problem;
  {
    TFileSizeLimit limit(size + 1000);  // room for part of them
    problem = file.Append(many);
  }
  EXPECT_EQ(problem, "cannot write " + file.File().string() + ": File too large");
  EXPECT_EQ(fs::file_size(file.File()), size);

  // The same batch again, now with room for it. Exactly 200 points in the end show that nothing of
  // the failed attempt stayed in the file.
  ASSERT_EQ(file.Append(many), "");
  EXPECT_EQ(file.Sync(), "");
  file.Close();
  const JournalContents c = ReadJournalFile(file.File());
  EXPECT_EQ(c.Data.Count(), 200);
  EXPECT_EQ(c.DroppedRecords, 0);
}

TEST(JournalFileTest, AJournalDeletedUnderTheWriterIsNoticed) {
  TTempDir dir;
  TJournalFile file(dir / "journal");
  ASSERT_EQ(file.Open(HeaderBytes()), "");
  fs::remove_all(dir / "journal");  // the user removed the directory
  // On a POSIX system a removed file lives on while it is open, so the append succeeds; it is the
  // sync that finds the name gone.
  EXPECT_EQ(file.Append(MethodRec(TestMethod())), "") << "writes still go to the unseen file";
  EXPECT_EQ(file.Sync(), "the journal " + file.File().string() + " was deleted");
}

}  // namespace
