// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The writer thread through the sink seam: a writer that cannot keep up, failing writes,
// the sync cadence, the free-space warning and the end of a journal.

#include "journal/journal_writer.h"

#include <gtest/gtest.h>

#include "journal/journal_reader.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;
using namespace std::chrono_literals;

// Checks a threaded journal writer against a scripted sink and compares the bytes that arrive with
// an expected journal built by hand. Records go from the test thread into the writer, whose own
// thread passes them to the sink; the sink logs bytes and calls in a script that both threads
// share. The script's switches are therefore set before Start, and its fields are read under its
// mutex M. Close or Remove comes before the final checks, so nothing is still on its way by then.
// The rig keeps its own reference to the script, which stays readable whatever becomes of the
// sink.
struct TWriterRig {
  std::shared_ptr<TSinkScript> Script = std::make_shared<TSinkScript>();
  Bytes Header = HeaderBytes();

  std::unique_ptr<TJournalWriter> Start(JournalWriterOptions options) {
    return std::make_unique<TJournalWriter>(std::make_unique<TScriptedSink>(Script), Header,
                                            options);
  }
  // No waiting between syncs or retries, and no free-space source, so a low-space notice cannot
  // upset the tests that count notices. A test that needs one of these sets it on the returned
  // copy.
  static JournalWriterOptions Options() {
    JournalWriterOptions o;
    o.SyncInterval = 0ms;
    o.RetryInterval = 0ms;
    o.Space = nullptr;
    return o;
  }
  // Returns a copy made under the lock. Don't call it while holding M: std::mutex is not
  // recursive.
  Bytes Written() {
    std::lock_guard<std::mutex> lock(Script->M);
    return Script->Written;
  }
};

// Taking a notice uses it up, so a second call returns only what was reported since the first.
std::vector<JournalNotice> AllNotices(TJournalWriter& writer) {
  std::vector<JournalNotice> notices;
  while (auto n = writer.TakeNotice()) notices.push_back(*n);
  return notices;
}

TEST(JournalWriterTest, AWriterThatCannotKeepUpNeitherBlocksTheProducerNorLosesAnything) {
  TWriterRig rig;
  // Set before the writer exists, so that its very first append already blocks.
  rig.Script->Gate = true;
  JournalWriterOptions options = TWriterRig::Options();
  options.QueueBytes = 256;  // room for 9 points
  auto writer = rig.Start(options);
  const MethodRecord method = TestMethod();
  writer->Method(method);
  rig.Script->WaitInAppend();  // the writer is stuck in its first write

  Bytes expected = rig.Header;
  Append(expected, MethodRec(method));
  constexpr int Points = 5000;
  for (int i = 0; i < Points; ++i) {
    writer->Point(i, TDataPoint(0.1 * i, 1000.0 + i));
    Append(expected, PointRec(static_cast<std::uint32_t>(i), 0.1 * i, 1000.0 + i));
  }
  // Every hand-over above returned while the sink still holds the writer.
  {
    // The scope gives M back before the gate is released below. The method record is handed over
    // but not yet in the sink, which holds the header alone.
    std::lock_guard<std::mutex> lock(rig.Script->M);
    EXPECT_TRUE(rig.Script->InAppend);
    EXPECT_EQ(rig.Script->Written.size(), rig.Header.size());
  }
  const JournalWriterStats s = writer->Stats();
  // Handed bytes include the header and count records still waiting.
  EXPECT_EQ(s.HandedBytes, expected.size());
  // The blocked writer takes nothing off the queue, so at most 9 of the 5000 points fit and at
  // least 4991 must have spilled.
  EXPECT_GE(s.SpilledRecords, static_cast<std::uint64_t>(Points - 9));

  rig.Script->ReleaseGate();
  writer->Close();
  EXPECT_EQ(rig.Written(), expected);
  EXPECT_EQ(ParseJournalBytes(rig.Written()).Data.Count(), Points);
  // Falling behind is not a failure and raises no notice.
  EXPECT_TRUE(AllNotices(*writer).empty());
}

// Failures of the sink: each reported once with its reason; the recording goes on.
struct FailureCase {
  const char* Name;
  // In the cases below, -1 is a failure that lasts; a positive count is one that ends, so 3 fails
  // three times and then succeeds.
  int FailOpens, FailAppends, FailSyncs;
  bool AllWritten;  // the sink still got every record in the end
};

class JournalWriterFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JournalWriterFailureTest, IsReportedOnceAndTheRecordingGoesOn) {
  const FailureCase& c = GetParam();
  TWriterRig rig;
  rig.Script->FailOpens = c.FailOpens;
  rig.Script->FailAppends = c.FailAppends;
  rig.Script->FailSyncs = c.FailSyncs;
  auto writer = rig.Start(TWriterRig::Options());
  Bytes expected = rig.Header;
  writer->Method(TestMethod());
  Append(expected, MethodRec(TestMethod()));
  for (int i = 0; i < 200; ++i) {
    writer->Point(i, TDataPoint(0.5 * i, 7.0 * i));
    Append(expected, PointRec(static_cast<std::uint32_t>(i), 0.5 * i, 7.0 * i));
  }
  // The writer retries while the recording goes on (Close makes one last attempt only).
  if (c.AllWritten) rig.Script->WaitWritten(expected.size());
  writer->Close();
  const std::vector<JournalNotice> notices = AllNotices(*writer);
  // An assert, because the next lines index the first notice.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].What, JournalNotice::Kind::NotJournalled);
  EXPECT_EQ(notices[0].Reason, "No space left on device");
  EXPECT_FALSE(writer->TakeNotice());
  // Counts what the producer handed over, whether or not the sink took it.
  EXPECT_EQ(writer->Stats().HandedBytes, expected.size());
  if (c.AllWritten) {
    EXPECT_EQ(rig.Written(), expected);
  } else {
    // The header arrives with the opening, not with an append: a failed opening leaves 0 bytes,
    // failed appends leave the header alone.
    EXPECT_EQ(rig.Written().size(), c.FailOpens < 0 ? 0u : rig.Header.size());
    EXPECT_FALSE(writer->Stats().Journalling);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalWriterFailureTest,
                         ::testing::Values(FailureCase{"CannotCreate", -1, 0, 0, false},
                                           FailureCase{"CannotWrite", 0, -1, 0, false},
                                           FailureCase{"CannotSync", 0, 0, -1, true},
                                           // A disk that comes back still gets the whole recording.
                                           FailureCase{"CreatedLater", 2, 0, 0, true},
                                           FailureCase{"WrittenLater", 0, 3, 0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(JournalWriterTest, SyncsAtMostOncePerIntervalAndAtClose) {
  TWriterRig rig;
  JournalWriterOptions options = TWriterRig::Options();
  // Longer than any run of the test, so the interval never elapses and only the first sync and the
  // one at Close remain.
  options.SyncInterval = 1h;
  auto writer = rig.Start(options);
  writer->Method(TestMethod());
  for (int i = 0; i < 3000; ++i) writer->Point(i, TDataPoint(i, i));
  writer->Close();
  // Held to the end of the test, so the fields are read directly instead of through Written().
  // Declared after the writer, it is released before the writer is destroyed.
  std::lock_guard<std::mutex> lock(rig.Script->M);
  // The first bytes are synced at once; then not before the interval, except at Close.
  EXPECT_GE(rig.Script->Syncs, 1);
  // One sync is enough if it already covered everything; a second is needed when records followed
  // it.
  EXPECT_LE(rig.Script->Syncs, 2);
  EXPECT_EQ(rig.Script->Synced, rig.Script->Written.size());
  EXPECT_TRUE(rig.Script->Closed);
  EXPECT_FALSE(rig.Script->Removed);
  const JournalWriterStats s = writer->Stats();
  EXPECT_EQ(s.SyncedBytes, s.HandedBytes);
  EXPECT_EQ(s.WrittenBytes, s.HandedBytes);
}

TEST(JournalWriterTest, RemoveEndsTheJournalAndLaterRecordsAreIgnored) {
  TWriterRig rig;
  auto writer = rig.Start(TWriterRig::Options());
  writer->Method(TestMethod());
  EXPECT_EQ(writer->Remove(), "");
  EXPECT_TRUE(writer->Ended());
  writer->Point(0, TDataPoint(1, 2));  // ignored
  writer->Close();                     // nothing more to do
  std::lock_guard<std::mutex> lock(rig.Script->M);
  EXPECT_TRUE(rig.Script->Removed);
  // After Remove, Close no longer reaches the sink.
  EXPECT_FALSE(rig.Script->Closed);
}

struct SpaceCase {
  std::optional<std::uint64_t> Available;
  bool Warned;
};

class JournalWriterSpaceTest : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(JournalWriterSpaceTest, WarnsOnceBelowTheLimit) {
  TWriterRig rig;
  rig.Script->Dir = "/state/kestrom/journal";
  // Declared before the writer, which gets only a pointer to it, so it outlives the writer.
  TFixedFreeSpace space(GetParam().Available);
  JournalWriterOptions options = TWriterRig::Options();
  options.Space = &space;
  auto writer = rig.Start(options);
  writer->Method(TestMethod());
  for (int i = 0; i < 50; ++i) writer->Point(i, TDataPoint(i, i));
  writer->Close();
  EXPECT_EQ(space.LastDirectory, "/state/kestrom/journal") << "the space was asked for";
  const std::vector<JournalNotice> notices = AllNotices(*writer);
  if (GetParam().Warned) {
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].What, JournalNotice::Kind::LowSpace);
    // Every case that warns has a figure, so the dereference is valid.
    EXPECT_EQ(notices[0].AvailableBytes, *GetParam().Available);
  } else {
    EXPECT_TRUE(notices.empty());
  }
  EXPECT_EQ(rig.Written().size(), writer->Stats().HandedBytes) << "writing goes on regardless";
}

// The cases sit on both sides of the limit: 52428799 bytes warn, 52428800 do not. An unknown
// figure does not warn either.
constexpr std::uint64_t MiB = 1024 * 1024;
INSTANTIATE_TEST_SUITE_P(Cases, JournalWriterSpaceTest,
                         ::testing::Values(SpaceCase{10 * MiB, true}, SpaceCase{50 * MiB - 1, true},
                                           SpaceCase{50 * MiB, false},
                                           SpaceCase{std::nullopt, false}));

TEST(JournalWriterTest, EveryRecordTypeReachesTheJournal) {
  TWriterRig rig;
  auto writer = rig.Start(TWriterRig::Options());
  MethodRecord changed = TestMethod();
  changed.TimeMaxText().Set("10 min");
  writer->Method(TestMethod());
  writer->Point(0, TDataPoint(0, 5));
  writer->EventMark(WriteReal6(0.05), 1, std::string(80, 'm'));  // cut to 63 characters
  writer->Point(1, TDataPoint(0.1, 6));
  writer->Saved("/d/e.frm", 2);
  writer->Method(changed);
  // A correction is a record of its own at the end; point 0 keeps the 5 it was written with.
  writer->Correction(0, WriteReal6(4.5));
  writer->Close();
  Bytes expected = rig.Header;
  Append(expected, MethodRec(TestMethod()));
  Append(expected, PointRec(0, 0, 5));
  Append(expected, EventRec(0.05, 1, std::string(63, 'm')));
  Append(expected, PointRec(1, 0.1, 6));
  Append(expected, SavedRec(2, "/d/e.frm"));
  Append(expected, MethodRec(changed));
  Append(expected, CorrectionRec(0, 4.5));
  EXPECT_EQ(rig.Written(), expected);
}

}  // namespace
