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

#include <functional>
#include <ostream>
#include <thread>

#include "journal/journal_claim.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "journal_test_support.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace journaltest;

JournalWriterOptions NoSpaceCheck() {
  JournalWriterOptions o;
  o.Space = nullptr;
  return o;
}

// Waits (without a time limit of its own: the test's timeout guards it) until the writer has
// written everything handed over so far.
void WaitWritten(TJournalWriter& writer) {
  while (writer.Stats().WrittenBytes < writer.Stats().HandedBytes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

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
    const TDataPoint p(0.25 * i, 900.0 + 0.37 * i);
    expected.Add(p);
    writer->Point(i, p);
    if (i % 1000 == 999) {  // a correction of an earlier point
      const Real6 cap = WriteReal6(-1.0 * i);
      expected.SetCapacitance(i - 500, cap);
      writer->Correction(i - 500, cap);
      ++corrections;
    }
    if (i == 5000 || i == 12000) {
      method.DescriptionText[1].Set("change at " + std::to_string(i));
      method.CapMaxText().Set(std::to_string(i) + " pF");
      writer->Method(method);
    }
    if (i == 8000) writer->Saved(dir / "during.frm", 8001);
  }
  writer->Close();

  const std::vector<fs::path> found = ListFreeJournals(journals);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(ModeOf(found[0]), 0600u);
  const JournalContents c = ReadJournalFile(found[0]);
  ASSERT_TRUE(c.Recoverable()) << c.Result.Message();
  EXPECT_EQ(c.DroppedRecords, 0);
  EXPECT_EQ(c.Records, 1 + 16000 + corrections + 2 + 1);
  EXPECT_EQ(c.Data.All(), expected.All());
  EXPECT_EQ(c.Data.Limit(), DataCollection::ProgramLimit);
  EXPECT_EQ(c.Corrections, corrections);
  EXPECT_EQ(RecordBytes(c.Method), RecordBytes(method));
  ASSERT_EQ(c.Saves.size(), 1u);
  EXPECT_EQ(c.Saves[0].File, dir / "during.frm");
  EXPECT_EQ(c.Saves[0].Points, 8001);
  EXPECT_EQ(c.Header.ProgramVersion, JournalProgramVersion());
  EXPECT_EQ(c.SoundBytes, fs::file_size(found[0]));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"state"});
  EXPECT_EQ(fs::directory_iterator(journals)->path(), found[0]) << "no temporary left";
}

TEST(JournalFileTest, AJournalStartedOnAnExperimentHoldsItsPoints) {
  TTempDir dir;
  DataCollection data(200, 10);  // as loaded from a file of its own capacity
  for (int i = 0; i < 5; ++i) data.Add(TDataPoint(i, 10 * i));
  auto writer = StartJournal(dir.Path, TestMethod(), data, NoSpaceCheck());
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
  WaitWritten(*writer);
  const std::vector<std::string> names = dir.Names();
  ASSERT_EQ(names.size(), 1u);
  const fs::path file = dir / names[0];
  EXPECT_TRUE(IsJournalFileName(names[0]));

  EXPECT_TRUE(ListFreeJournals(dir.Path).empty());
  TJournalClaim intruder(file);
  EXPECT_FALSE(intruder.Held());
  EXPECT_TRUE(intruder.HeldElsewhere());
  EXPECT_FALSE(intruder.Gone());
  EXPECT_EQ(intruder.Problem(), file.string() + " is held by another program");
  const TJournalClaim gone(dir / "kestrom-20240101-000000-1-0.journal");
  EXPECT_TRUE(gone.Gone());
  EXPECT_FALSE(gone.HeldElsewhere());

  writer->Close();
  EXPECT_EQ(ListFreeJournals(dir.Path), std::vector<fs::path>{file});
  {
    TJournalClaim claim(file);
    ASSERT_TRUE(claim.Held()) << claim.Problem();
    EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "offered by this program meanwhile";
    EXPECT_FALSE(TJournalClaim(file).Held());
    EXPECT_EQ(claim.Read().Data.Count(), 1);
  }  // "Keep for later"
  EXPECT_EQ(ListFreeJournals(dir.Path), std::vector<fs::path>{file});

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
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto writer = StartJournal(dir.Path, TestMethod(), DataCollection(), NoSpaceCheck());
    for (int i = 0; i < 777; ++i) writer->Point(i, TDataPoint(0.1 * i, i));
    WaitWritten(*writer);  // written, not necessarily synced: the process dies, not the disk
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    for (;;) pause();  // until killed
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "the live program holds it";
  kill(child, SIGKILL);
  int status = 0;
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
  bytes.insert(bytes.end(), torn.begin(), torn.begin() + 11);  // a write cut by a crash
  WriteAll(file, bytes);

  TJournalClaim claim(file);
  ASSERT_TRUE(claim.Held());
  const JournalContents before = claim.Read();
  EXPECT_EQ(before.Data.Count(), 10);
  EXPECT_EQ(before.DroppedRecords, 1);
  auto resumed = ResumeJournal(std::move(claim), before, NoSpaceCheck());
  for (int i = 10; i < 15; ++i) resumed->Point(i, TDataPoint(i, -i));
  WaitWritten(*resumed);
  EXPECT_TRUE(ListFreeJournals(dir.Path).empty()) << "held by the writer that took it over";
  resumed->Close();

  const JournalContents after = ReadJournalFile(file);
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
  TJournalFile file(dir.Path);
  const Bytes header = HeaderBytes();
  ASSERT_EQ(file.Open(header), "");
  Bytes first = MethodRec(TestMethod());
  ASSERT_EQ(file.Append(first), "");
  const std::uintmax_t size = fs::file_size(file.File());

  Bytes many;
  for (std::uint32_t i = 0; i < 200; ++i) Append(many, PointRec(i, i, i));
  std::string problem;
  {
    TFileSizeLimit limit(size + 1000);  // room for part of them
    problem = file.Append(many);
  }
  EXPECT_EQ(problem, "cannot write " + file.File().string() + ": File too large");
  EXPECT_EQ(fs::file_size(file.File()), size);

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
  EXPECT_EQ(file.Append(MethodRec(TestMethod())), "") << "writes still go to the unseen file";
  EXPECT_EQ(file.Sync(), "the journal " + file.File().string() + " was deleted");
}

TEST(JournalDirectoryTest, IsMadePrivate) {
  TTempDir dir;
  const fs::path journal = dir / "state" / "kestrom" / "journal";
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
  EXPECT_NE(PrepareJournalDirectory(""), "");
}

// A journal folder (or a folder above it) that is a symbolic link, onto a bigger disk for
// example. The link is followed to a directory of this user that nobody else may write into,
// for writing and for reading alike; any other link is refused for both, with its reason.
struct LinkCase {
  const char* Name;
  // Makes the link "journal" (or a link above it) under `dir`; returns the journal
  // directory to use.
  std::function<fs::path(const TTempDir& dir)> Make;
  const char* Refused;  // the end of the reason; nullptr: usable
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.Name; }
};

fs::path LinkTo(const TTempDir& dir, const char* target, mode_t mode) {
  fs::create_directory(dir / target);
  chmod((dir / target).c_str(), mode);
  fs::create_directory_symlink(dir / target, dir / "journal");
  return dir / "journal";
}

class JournalDirectoryLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(JournalDirectoryLink, IsFollowedOrRefusedForWritingAndReadingAlike) {
  TTempDir dir;
  const fs::path journals = GetParam().Make(dir);
  // A journal left there (by a program that followed the link), where the link leads to a
  // directory.
  const bool reachable = fs::is_directory(journals);
  if (reachable) WriteAll(journals / "kestrom-20240611-073000-1-0.journal", HeaderBytes());
  const JournalScan scan = ScanJournalDirectory(journals);
  const std::string problem = PrepareJournalDirectory(journals);
  // A directory that cannot be reached holds nothing to offer, and the scan says nothing.
  EXPECT_EQ(scan.Problem, reachable || fs::is_symlink(journals) ? problem : "");
  if (GetParam().Refused != nullptr) {
    const std::string link = (dir / (GetParam().Name[0] == 'A' ? "state" : "journal")).string();
    EXPECT_TRUE(problem.find(GetParam().Refused) != std::string::npos &&
                problem.rfind(link + " is a symbolic link to ", 0) == 0)
        << problem;
    TJournalFile file(journals);
    EXPECT_EQ(file.Open(HeaderBytes()), problem);
    EXPECT_TRUE(scan.Free.empty());
    EXPECT_EQ(scan.Waiting, reachable ? 1 : 0);
    return;
  }
  EXPECT_EQ(scan.Free.size(), reachable ? 1u : 0u);
  EXPECT_EQ(scan.Waiting, 0);
  if (reachable) fs::remove(journals / "kestrom-20240611-073000-1-0.journal");
  EXPECT_EQ(problem, "");
  const auto before = fs::status(fs::canonical(journals)).permissions();
  {
    TJournalFile file(journals);
    ASSERT_EQ(file.Open(HeaderBytes()), "");
  }  // left behind
  // The mode of a directory the user linked to is theirs: it is checked, not changed.
  EXPECT_EQ(fs::status(fs::canonical(journals)).permissions(), before);
  const std::vector<fs::path> free = ScanJournalDirectory(journals).Free;
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0].parent_path(), journals);
  EXPECT_TRUE(TJournalClaim(free[0]).Held());
}

INSTANTIATE_TEST_SUITE_P(
    Links, JournalDirectoryLink,
    ::testing::Values(LinkCase{"ToAPrivateDirectory",
                               [](const TTempDir& d) { return LinkTo(d, "big", 0700); }, nullptr},
                      LinkCase{"ToADirectoryOthersMayRead",
                               [](const TTempDir& d) { return LinkTo(d, "big", 0755); }, nullptr},
                      LinkCase{"ToADirectoryTheGroupMayWrite",
                               [](const TTempDir& d) { return LinkTo(d, "big", 0770); },
                               ", which other users may write into"},
                      LinkCase{"ToADirectoryEverybodyMayWrite",
                               [](const TTempDir& d) { return LinkTo(d, "big", 01777); },
                               ", which other users may write into"},
                      LinkCase{"PointingNowhere",
                               [](const TTempDir& d) {
                                 fs::create_directory_symlink(d / "unmounted" / "big",
                                                              d / "journal");
                                 return d / "journal";
                               },
                               ", which does not exist"},
                      LinkCase{"ToAFile",
                               [](const TTempDir& d) {
                                 WriteAll(d / "file", {});
                                 fs::create_symlink(d / "file", d / "journal");
                                 return d / "journal";
                               },
                               ", which is not a directory"},
                      LinkCase{"AboveTheJournalFolder",
                               [](const TTempDir& d) {
                                 fs::create_directory(d / "big");
                                 fs::create_directory_symlink(d / "big", d / "state");
                                 return d / "state" / "kestrom" / "journal";
                               },
                               nullptr},
                      LinkCase{"AboveTheJournalFolderPointingNowhere",
                               [](const TTempDir& d) {
                                 fs::create_directory_symlink(d / "unmounted", d / "state");
                                 return d / "state" / "kestrom" / "journal";
                               },
                               ", which does not exist"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The reasons say what the link is and where it points.
TEST(JournalDirectoryTest, ALinkRefusedIsNamedWithItsTarget) {
  TTempDir dir;
  LinkTo(dir, "big", 0775);
  EXPECT_EQ(PrepareJournalDirectory(dir / "journal"),
            (dir / "journal").string() + " is a symbolic link to " + (dir / "big").string() +
                ", which other users may write into");
  // A link pointing nowhere is not made to point somewhere: nothing is created at its target.
  fs::create_directory_symlink(dir / "gone" / "journal", dir / "dangling");
  EXPECT_EQ(PrepareJournalDirectory(dir / "dangling"),
            (dir / "dangling").string() + " is a symbolic link to " +
                (dir / "gone" / "journal").string() + ", which does not exist");
  EXPECT_FALSE(fs::exists(dir / "gone"));
  EXPECT_EQ(PrepareJournalDirectory(dir / "dangling" / "sub"),
            (dir / "dangling").string() + " is a symbolic link to " +
                (dir / "gone" / "journal").string() + ", which does not exist");
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

// A linked directory of another user (made by root for the test) is refused.
TEST(JournalDirectoryTest, ALinkToADirectoryOfAnotherUserIsRefused) {
  TTempDir dir;
  LinkTo(dir, "theirs", 0700);
  if (chown((dir / "theirs").c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "only root can give a directory to another user";
  }
  const std::string expected = (dir / "journal").string() + " is a symbolic link to " +
                               (dir / "theirs").string() + ", which belongs to another user";
  EXPECT_EQ(PrepareJournalDirectory(dir / "journal"), expected);
  EXPECT_EQ(ScanJournalDirectory(dir / "journal").Problem, expected);
}

TEST(JournalDirectoryTest, FollowsTheStateDirectoryOfTheUser) {
  const std::string savedState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  const bool hadState = std::getenv("XDG_STATE_HOME") != nullptr;
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* State;  // nullptr: unset
    const char* Home;
    fs::path Expected;
  };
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

// A journal that cannot be read is renamed beside itself, never over another file, and no
// scan lists it again; its bytes stay.
TEST(JournalDirectoryTest, AJournalSetAsideIsNeverListedAgain) {
  TTempDir dir;
  const fs::path file = dir / "kestrom-20240312-094107-9-3.journal";
  const Bytes bytes = {1, 2, 3};
  WriteAll(file, bytes);
  WriteAll(dir / "kestrom-20240312-094107-9-3.journal.unreadable", {9});  // one set aside before
  const JournalSetAside aside = SetJournalAside(file);
  EXPECT_EQ(aside.Problem, "");
  EXPECT_EQ(aside.File, dir / "kestrom-20240312-094107-9-3.journal.unreadable-2");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadAll(aside.File), bytes);
  EXPECT_EQ(ReadAll(dir / "kestrom-20240312-094107-9-3.journal.unreadable"), Bytes{9});
  EXPECT_FALSE(IsJournalFileName(aside.File.filename().string()));
  EXPECT_TRUE(ListFreeJournals(dir.Path).empty());

  const JournalSetAside missing = SetJournalAside(file);
  EXPECT_TRUE(missing.File.empty());
  EXPECT_EQ(missing.Problem.rfind("cannot rename " + file.string() + ": ", 0), 0u)
      << missing.Problem;
}

TEST(JournalDirectoryTest, NamesSortByTimeAndOnlyJournalsAreListed) {
  EXPECT_EQ(JournalFileName(0, 42, 0), "kestrom-19700101-000000-42-0.journal");
  EXPECT_EQ(JournalFileName(1710236467, 9, 3), "kestrom-20240312-094107-9-3.journal");
  struct Name {
    const char* Text;
    bool Journal;
  };
  for (const Name& n :
       {Name{"kestrom-20240312-094107-9-3.journal", true}, Name{".new-9-0.journal", false},
        Name{"kestrom-.journal", false}, Name{"kestrom-2024 03.journal", false},
        Name{"kestrom-1.journal~", false}, Name{"notes.txt", false}}) {
    EXPECT_EQ(IsJournalFileName(n.Text), n.Journal) << n.Text;
  }

  TTempDir dir;
  const Bytes some = HeaderBytes();
  WriteAll(dir / "kestrom-20240312-094107-9-3.journal", some);
  WriteAll(dir / "kestrom-20230101-000000-1-0.journal", some);
  WriteAll(dir / ".new-9-0.journal", some);
  WriteAll(dir / "notes.txt", some);
  fs::create_directory(dir / "kestrom-20240101-000000-2-0.journal");
  fs::create_symlink(dir / "notes.txt", dir / "kestrom-20240101-000000-3-0.journal");
  EXPECT_EQ(ListFreeJournals(dir.Path),
            (std::vector<fs::path>{dir / "kestrom-20230101-000000-1-0.journal",
                                   dir / "kestrom-20240312-094107-9-3.journal"}));
  EXPECT_TRUE(ListFreeJournals(dir / "missing").empty());
}

}  // namespace
