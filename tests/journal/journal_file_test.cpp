// The journal on the disk: a long run written and read back, the lock that keeps a live
// journal from being offered (inside the program and across a kill -9), recovery that goes
// on with a journal, the directory and its names.

#include "journal/journal_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "journal/journal_claim.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "journal_test_support.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace journaltest;

TJournalWriterOptions NoSpaceCheck() {
  TJournalWriterOptions o;
  o.Space = nullptr;
  return o;
}

// Waits (without a time limit of its own: the test's timeout guards it) until the writer has
// written everything handed over so far.
void WaitWritten(TJournalWriter& writer) {
  // The writer writes behind the caller's back, so the two byte counts are polled. Written means
  // handed to the system, not synced to the disk.
  while (writer.Stats().WrittenBytes < writer.Stats().HandedBytes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Uses lstat, so a symbolic link is judged itself and not its target. The mask drops the file type
// but keeps the special bits along with the permissions. A path that cannot be read gives 0, which
// fails the comparisons with 0600 and 0700.
mode_t ModeOf(const fs::path& p) {
  struct stat info {};
  if (lstat(p.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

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

TEST(JournalFileTest, ALiveJournalIsNotOfferedAndAClosedOneIs) {
  TTempDir dir;
  auto writer = StartJournal(dir.Path, TestMethod(), DataCollection(), NoSpaceCheck());
  writer->Point(0, TDataPoint(0, 1));
  // Makes sure that the journal is on the disk before the directory is listed.
  WaitWritten(*writer);
  const std::vector<std::string> names = dir.Names();
  ASSERT_EQ(names.size(), 1u);
  const fs::path file = dir / names[0];
  EXPECT_TRUE(IsJournalFileName(names[0]));

  EXPECT_TRUE(ListFreeJournals(dir.Path).empty());
  // The holder is this very process. Classic POSIX record locks would let a second claim by the
  // same process through, so this guards against relying on them alone.
  TJournalClaim intruder(file);
  EXPECT_FALSE(intruder.Held());
  EXPECT_EQ(intruder.Problem(), file.string() + " is held by another program");

  writer->Close();
  EXPECT_EQ(ListFreeJournals(dir.Path), std::vector<fs::path>{file});
  {
    TJournalClaim claim(file);
    ASSERT_TRUE(claim.Held()) << claim.Problem();
    EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "offered by this program meanwhile";
    // A second claim is refused while the first one lives, and the end of this temporary must not
    // release the first: the read below still goes through it.
    EXPECT_FALSE(TJournalClaim(file).Held());
    EXPECT_EQ(claim.Read().Data.Count(), 1);
  }  // "Keep for later"
  EXPECT_EQ(ListFreeJournals(dir.Path), std::vector<fs::path>{file});

  // The claim above ended with its block, so the file can be claimed again. Discarding deletes the
  // file and gives up the claim.
  TJournalClaim discard(file);
  EXPECT_TRUE(discard.Discard().Ok());
  EXPECT_FALSE(discard.Held());
  EXPECT_TRUE(dir.Names().empty());
}

// A program killed with SIGKILL loses nothing it handed over, and its journal becomes free.
TEST(JournalFileTest, AKilledProgramLeavesItsWholeJournalFree) {
  TTempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The fork comes before the writer is started, since a child process gets only the thread that
  // called fork. The pipe tells the parent when the child's journal is written.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto writer = StartJournal(dir.Path, TestMethod(), DataCollection(), NoSpaceCheck());
    for (int i = 0; i < 777; ++i) writer->Point(i, TDataPoint(0.1 * i, i));
    WaitWritten(*writer);  // written, not necessarily synced: the process dies, not the disk
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    // The child must not return into the test framework, or it would run the remaining tests a
    // second time.
    for (;;) pause();  // until killed
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "the live program holds it";
  kill(child, SIGKILL);
  int status = 0;
  // Once the child has been waited for it has ended and the system has released what it held, so
  // the listing does not race with its death.
  waitpid(child, &status, 0);
  const std::vector<fs::path> found = ListFreeJournals(dir.Path);
  ASSERT_EQ(found.size(), 1u);
  const JournalContents c = ReadJournalFile(found[0]);
  EXPECT_EQ(c.Data.Count(), 777);
  EXPECT_EQ(c.DroppedRecords, 0);
  close(ready[0]);
  close(ready[1]);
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
  // The writer must keep accepting points although it has no file to put them in.
  for (int i = 0; i < 100; ++i) writer->Point(i, TDataPoint(i, i));
  writer->Close();
  const auto notice = writer->TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->What, TJournalNotice::Kind::NotJournalled);
  EXPECT_EQ(notice->Reason,
            "cannot create " + (dir / "state" / "journal").string() + ": Not a directory");
  // A notice is handed out once; asking again gives nothing.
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

TEST(JournalDirectoryTest, IsMadePrivate) {
  TTempDir dir;
  const fs::path journal = dir / "state" / "kestrom" / "journal";
  // With this mask, directories made with the usual mode would come out as 0755, so 0700 below
  // must come from the function itself. The mask belongs to the whole process and is put back
  // afterwards.
  const mode_t mask = umask(022);
  EXPECT_EQ(PrepareJournalDirectory(journal), "");
  umask(mask);
  EXPECT_EQ(ModeOf(dir / "state"), 0700u);
  EXPECT_EQ(ModeOf(dir / "state" / "kestrom"), 0700u);
  EXPECT_EQ(ModeOf(journal), 0700u);

  chmod(journal.c_str(), 0755);  // made by hand, open to others
  EXPECT_EQ(PrepareJournalDirectory(journal), "");
  EXPECT_EQ(ModeOf(journal), 0700u);

  WriteAll(dir / "file", {});
  EXPECT_EQ(PrepareJournalDirectory(dir / "file"), (dir / "file").string() + " is not a directory");
  // The link leads to a directory that was just accepted, yet it is refused, because the path
  // itself must be a directory.
  fs::create_directory_symlink(journal, dir / "link");
  EXPECT_EQ(PrepareJournalDirectory(dir / "link"), (dir / "link").string() + " is not a directory");
  EXPECT_NE(PrepareJournalDirectory(""), "");
}

TEST(JournalDirectoryTest, FollowsTheStateDirectoryOfTheUser) {
  // Copied into strings because setenv may invalidate the pointers that getenv returned. The
  // separate flag tells an unset variable from an empty one when it is restored.
  const std::string savedState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const bool hadState = std::getenv("XDG_STATE_HOME") != nullptr;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* State;  // nullptr: unset
    const char* Home;
    fs::path Expected;
  };
  // Only an absolute XDG_STATE_HOME counts. Unset, empty and relative values fall back to
  // .local/state under HOME.
  const Case cases[] = {
      {"/var/state", "/home/u", "/var/state/kestrom/journal"},
      {nullptr, "/home/u", "/home/u/.local/state/kestrom/journal"},
      {"", "/home/u", "/home/u/.local/state/kestrom/journal"},
      {"relative/state", "/home/u", "/home/u/.local/state/kestrom/journal"},
  };
  for (const Case& c : cases) {
    if (c.State) {
      setenv("XDG_STATE_HOME", c.State, 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    setenv("HOME", c.Home, 1);
    EXPECT_EQ(JournalDirectory(), c.Expected) << (c.State ? c.State : "(unset)");
  }
  if (hadState) {
    setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(JournalDirectoryTest, NamesSortByTimeAndOnlyJournalsAreListed) {
  // The time is written in UTC, so the expected names hold in any time zone. The date and time
  // have a fixed width, which makes sorting by name the same as sorting by time.
  EXPECT_EQ(JournalFileName(0, 42, 0), "kestrom-19700101-000000-42-0.journal");
  EXPECT_EQ(JournalFileName(1710236467, 9, 3), "kestrom-20240312-094107-9-3.journal");
  struct Name {
    const char* Text;
    bool Journal;
  };
  // The rejected names have a leading ".new", nothing between prefix and suffix, a space, a
  // trailing "~", and neither prefix nor suffix.
  for (const Name& n :
       {Name{"kestrom-20240312-094107-9-3.journal", true}, Name{".new-9-0.journal", false},
        Name{"kestrom-.journal", false}, Name{"kestrom-2024 03.journal", false},
        Name{"kestrom-1.journal~", false}, Name{"notes.txt", false}}) {
    EXPECT_EQ(IsJournalFileName(n.Text), n.Journal) << n.Text;
  }

  TTempDir dir;
  const Bytes some = HeaderBytes();
  // The later journal is written first, so the expected order has to come from sorting.
  WriteAll(dir / "kestrom-20240312-094107-9-3.journal", some);
  WriteAll(dir / "kestrom-20230101-000000-1-0.journal", some);
  WriteAll(dir / ".new-9-0.journal", some);
  WriteAll(dir / "notes.txt", some);
  // The directory and the symbolic link have valid journal names, but only regular files are
  // listed.
  fs::create_directory(dir / "kestrom-20240101-000000-2-0.journal");
  fs::create_symlink(dir / "notes.txt", dir / "kestrom-20240101-000000-3-0.journal");
  EXPECT_EQ(ListFreeJournals(dir.Path),
            (std::vector<fs::path>{dir / "kestrom-20230101-000000-1-0.journal",
                                   dir / "kestrom-20240312-094107-9-3.journal"}));
  // A missing directory gives an empty list, not an exception.
  EXPECT_TRUE(ListFreeJournals(dir / "missing").empty());
}

}  // namespace
