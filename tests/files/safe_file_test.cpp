// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/free_space.h"
#include "tests/files/file_test_support.h"
#include "tests/support/child_process.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// Root passes the permission checks of the file system, so a test that expects "Permission denied"
// cannot work for it.
bool RunningAsRoot() { return ::geteuid() == 0; }

TEST(SafeFile, CreatesAndReplacesTheFileWithExactlyTheBytes) {
  TTempDir dir;
  const fs::path file = dir / "data.bin";
  ASSERT_TRUE(WriteFileSafely(file, Bytes{1, 2, 3}));
  EXPECT_EQ(ReadAll(file), (Bytes{1, 2, 3}));
  // The length is given because the text holds a NUL: without it the view would end after four
  // bytes and lose the NUL and the c.
  const FileResult r = WriteFileSafely(file, std::string_view("\r\nab\0c", 6));
  ASSERT_TRUE(r) << r.Reason;
  EXPECT_EQ(r.File, file);
  EXPECT_EQ(ReadAll(file), (Bytes{'\r', '\n', 'a', 'b', 0, 'c'}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.bin"});  // no temporary file left
}

TEST(SafeFile, WritesAnEmptyFile) {
  TTempDir dir;
  ASSERT_TRUE(WriteFileSafely(dir / "empty", Bytes{}));
  EXPECT_TRUE(fs::exists(dir / "empty"));
  // Zero bytes must still produce a file; an empty save is not the same as no save.
  EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
}

TEST(SafeFile, KeepsThePermissionsOfTheReplacedFile) {
  TTempDir dir;
  const fs::path file = dir / "mode.bin";
  WriteAll(file, {9});
  // 0640 is unlike the modes a new file usually gets, such as 0644 or 0600, so a replacement that
  // did not take over the old mode would show.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileSafely(file, Bytes{1}));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SafeFile, FollowsASymbolicLinkAndKeepsIt) {
  TTempDir dir;
  WriteAll(dir / "real.bin", {9, 9});
  // The link text is relative and is resolved from the directory of the link, not from the working
  // directory of the test.
  fs::create_symlink("real.bin", dir / "link.bin");
  ASSERT_TRUE(WriteFileSafely(dir / "link.bin", Bytes{4}));
  EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
  EXPECT_EQ(ReadAll(dir / "real.bin"), Bytes{4});
}

TEST(SafeFile, ATargetThatIsADirectoryFailsAndSurvives) {
  TTempDir dir;
  fs::create_directory(dir / "taken");
  WriteAll(dir / "taken" / "inside", {7});
  const FileResult r = WriteFileSafely(dir / "taken", Bytes{1, 2});
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Reason, "Is a directory");
  EXPECT_EQ(r.File, dir / "taken");
  // The message gives just the last part of the path, while File keeps the whole path.
  EXPECT_EQ(r.Message(), "Cannot write \"taken\": Is a directory.");
  EXPECT_EQ(ReadAll(dir / "taken" / "inside"), Bytes{7});
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"taken"});
}

TEST(SafeFile, AMissingDirectoryFails) {
  TTempDir dir;
  const FileResult r = WriteFileSafely(dir / "no" / "file", Bytes{1});
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Reason, "No such file or directory");
}

TEST(SafeFile, AReadOnlyDirectoryFailsAndTheOldFileSurvives) {
  if (RunningAsRoot()) GTEST_SKIP() << "permissions do not apply to root";
  TTempDir dir;
  WriteAll(dir / "old.bin", {5, 5});
  // Without write permission on the directory no entry can be created or renamed in it. The mode
  // is put back right after the call, before the checks, so the directory can be changed again
  // whatever they find.
  ASSERT_EQ(::chmod(dir.Path.c_str(), 0555), 0);
  const FileResult r = WriteFileSafely(dir / "old.bin", Bytes{1});
  ::chmod(dir.Path.c_str(), 0755);
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Reason, "Permission denied");
  EXPECT_EQ(ReadAll(dir / "old.bin"), (Bytes{5, 5}));
}

TEST(SafeFile, AReadOnlyFileIsNotReplaced) {
  if (RunningAsRoot()) GTEST_SKIP() << "permissions do not apply to root";
  TTempDir dir;
  WriteAll(dir / "locked.bin", {5});
  // The directory stays writable here, and a rename over a read-only file would be allowed by the
  // system. The refusal therefore has to come from the permissions of the file itself.
  ASSERT_EQ(::chmod((dir / "locked.bin").c_str(), 0444), 0);
  const FileResult r = WriteFileSafely(dir / "locked.bin", Bytes{1});
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Reason, "Permission denied");
  EXPECT_EQ(ReadAll(dir / "locked.bin"), Bytes{5});
}

TEST(SafeFile, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporary) {
  TTempDir dir;
  const fs::path file = dir / "old.bin";
  WriteAll(file, {1, 2, 3});
  const Bytes big(5000, 0xAB);
  FileResult r;
  {
    // The block confines the limit to this one call. 5000 bytes do not fit into 1000, so the write
    // fails after the save has begun, which a check made beforehand would not exercise.
    TFileSizeLimit limit(1000);
    r = WriteFileSafely(file, big);
  }
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.Reason, "File too large");
  EXPECT_EQ(ReadAll(file), (Bytes{1, 2, 3}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.bin"});
}

// A process id that no process has any more: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers or flushing the output buffers it
  // inherited from the test program.
  if (child == 0) ::_exit(0);
  // Waiting reaps the child. Until then it would remain as a zombie whose process id still exists.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A child that lives until the object ends.
class TLivingChild {
 public:
  TLivingChild() {
    if (::pipe(Pipe) != 0) ADD_FAILURE() << "pipe";
    Pid = ::fork();
    if (Pid == 0) {
      ::close(Pipe[1]);
      char c;
      // Returns when the parent closes its end; what it returns does not matter.
      [[maybe_unused]] const ssize_t got = ::read(Pipe[0], &c, 1);
      ::_exit(0);
    }
    ::close(Pipe[0]);
  }
  ~TLivingChild() {
    ::close(Pipe[1]);
    int status = 0;
    ::waitpid(Pid, &status, 0);
  }
  pid_t Pid = -1;

 private:
  // The parent keeps the write end, Pipe[1], open for the life of the object; the child ends when
  // it closes.
  int Pipe[2] = {-1, -1};
};

// Builds the name of a temporary file from a process id and a running number: 123 and "1" give
// .kestrom-123-1.tmp. The number is passed as text so that a test can use its extreme values.
std::string Leftover(pid_t pid, const std::string& n) {
  return ".kestrom-" + std::to_string(pid) + "-" + n + ".tmp";
}

// What a killed save leaves behind is cleared by the next save into that directory, and
// nothing else is.
TEST(SafeFile, ASaveRemovesOnlyTheLeftoversOfEndedSaves) {
  TTempDir dir;
  const pid_t ended = EndedProcess();
  // It must live through the save below, since its process id is what keeps its file from being
  // removed.
  const TLivingChild living;
  const std::string e = std::to_string(ended);
  struct Case {
    std::string Name;
    bool Removed;
  };
  // A name qualifies only if both numbers are in plain decimal form, without a sign or leading
  // zero. 4294967295 is the largest 32-bit value and is still accepted. The name with 4294967296
  // before the id guards against a number cut to 32 bits: for id 1234 it reads 42949672961234,
  // which is 10000 times 2^32 plus 1234, so the cut would give the ended process.
  const std::vector<Case> files = {
      {Leftover(ended, "1"), true},
      {Leftover(ended, "4294967295"), true},
      {Leftover(::getpid(), "900"), false},  // this process is saving
      {Leftover(living.Pid, "1"), false},
      // Names this program does not give.
      {Leftover(ended, "1") + ".bak", false},
      {"kestrom-" + e + "-1.tmp", false},
      {".kestrom-0" + e + "-1.tmp", false},
      {".kestrom-" + e + "-01.tmp", false},
      {".kestrom-" + e + ".tmp", false},
      {".kestrom-" + e + "-1-2.tmp", false},
      {".kestrom--1.tmp", false},
      {".kestrom-" + e + "-.tmp", false},
      {".kestrom-" + e + "-x.tmp", false},
      {".kestrom-+" + e + "-1.tmp", false},
      {".kestrom-99999999999999999999-1.tmp", false},
      {".kestrom-4294967296" + e + "-1.tmp", false},
      {".Kestrom-" + e + "-1.tmp", false},
      {".kestrom-" + e + "-1.TMP", false},
  };
  for (const Case& c : files) WriteAll(dir / c.Name, {1, 2, 3});
  // A link and a directory under a leftover's name, and a leftover in another directory.
  WriteAll(dir / "elsewhere", {7});
  // Neither the link nor the file it points to may go, although the name of the link fits that of
  // a leftover.
  fs::create_symlink(dir / "elsewhere", dir / Leftover(ended, "2"));
  fs::create_directory(dir / Leftover(ended, "3"));
  fs::create_directory(dir / "sub");
  WriteAll(dir / "sub" / Leftover(ended, "5"), {1});

  // The file saved here has nothing to do with the leftovers; sharing the directory is enough to
  // have them cleared.
  ASSERT_TRUE(WriteFileSafely(dir / "run.frm", Bytes{9}));

  for (const Case& c : files) EXPECT_EQ(!fs::exists(dir / c.Name), c.Removed) << c.Name;
  EXPECT_TRUE(fs::is_symlink(dir / Leftover(ended, "2")));
  EXPECT_EQ(ReadAll(dir / "elsewhere"), Bytes{7});
  EXPECT_TRUE(fs::is_directory(dir / Leftover(ended, "3")));
  EXPECT_TRUE(fs::exists(dir / "sub" / Leftover(ended, "5")));
  EXPECT_EQ(ReadAll(dir / "run.frm"), Bytes{9});
}

// A save of another copy of the program (on another machine sharing the directory, say,
// where its process cannot be seen) holds its temporary file locked while it writes.
TEST(SafeFile, ALeftoverThatASaveHoldsLockedStays) {
  TTempDir dir;
  const std::string name = Leftover(EndedProcess(), "1");
  WriteAll(dir / name, {1});
  // A write lock needs a descriptor that is open for writing.
  const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The zeroed fields make the lock start at offset 0 and, with length 0, reach to the end of the
  // file. F_OFD_SETLK also requires l_pid to be 0.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // This kind of lock belongs to the open file, not to the process, so it conflicts with a lock
  // tried through another descriptor of this same process. An ordinary F_SETLK lock would not, and
  // the save would not notice it.
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    GTEST_SKIP() << "the file system of the temporary directory has no locks";
  }
  ASSERT_TRUE(WriteFileSafely(dir / "run.frm", Bytes{9}));
  EXPECT_TRUE(fs::exists(dir / name));
  ::close(fd);
  // Closing the descriptor released the lock. The same file now goes, which shows that the lock
  // alone had kept it.
  ASSERT_TRUE(WriteFileSafely(dir / "run.frm", Bytes{9}));
  EXPECT_FALSE(fs::exists(dir / name));
}

TEST(SafeFile, ALeftoverOfAnotherUserStays) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root can make a file of another user";
  TTempDir dir;
  // The process has ended and the name is well formed, so the owner is the one thing that can keep
  // this file.
  const std::string name = Leftover(EndedProcess(), "1");
  WriteAll(dir / name, {1});
  ASSERT_EQ(::chown((dir / name).c_str(), 65534, 65534), 0);
  ASSERT_TRUE(WriteFileSafely(dir / "run.frm", Bytes{9}));
  EXPECT_TRUE(fs::exists(dir / name));
}

// ---- Saves of other copies of the program at the same time

std::span<const std::uint8_t> Span(const Bytes& b) { return b; }

// Runs `action` at each step of a save.
class TAtEachStep : public TSaveSteps {
 public:
  explicit TAtEachStep(std::function<void(SaveStep)> action) : Action(std::move(action)) {}
  void Done(SaveStep step) override {
    Steps.push_back(step);
    Action(step);
  }
  std::vector<SaveStep> Steps;

 private:
  std::function<void(SaveStep)> Action;
};

// The temporary files of saves in `directory`.
std::vector<fs::path> TemporariesIn(const fs::path& directory) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(directory)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".kestrom-", 0) == 0) found.push_back(e.path());
  }
  return found;
}

// How many of the temporary files in `directory` no open file description holds locked, as a
// second process sees it.
int UnlockedTemporaries(const fs::path& directory) {
  return WaitFor(Fork([&] {
    int unlocked = 0;
    for (const fs::path& file : TemporariesIn(directory)) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return 100;
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return 101;
      if (lock.l_type == F_UNLCK) ++unlocked;
      ::close(fd);
    }
    return unlocked;
  }));
}

// Whether the file system of `directory` has open file description locks.
bool HasLocks(const fs::path& directory) {
  const int fd = ::open((directory / "lock-probe").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool locks = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
  if (fd >= 0) ::close(fd);
  fs::remove(directory / "lock-probe");
  return locks;
}

// Every temporary file a save has on the disk is locked until it is renamed into place or
// removed: the lock, not the process id in its name, is what tells a save elsewhere (in
// another PID namespace, on another machine) that it is no leftover.
TEST(SafeFile, ASaveHoldsItsTemporaryFilesLockedUntilTheyAreInPlace) {
  TTempDir dir;
  if (!HasLocks(dir.Path))
    GTEST_SKIP() << "the file system of the temporary directory has no locks";
  WriteAll(dir / "a.frm", {7});
  WriteAll(dir / "a.marks", {8});
  struct Seen {
    std::size_t Temporaries;
    int Unlocked;
  };
  std::vector<Seen> seen;
  TAtEachStep steps([&](SaveStep) {
    seen.push_back({TemporariesIn(dir.Path).size(), UnlockedTemporaries(dir.Path)});
  });
  const Bytes one{1}, two{2, 2};
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", one, {dir / "a.marks", Span(two)}, &steps));
  ASSERT_EQ(steps.Steps,
            (std::vector<SaveStep>{SaveStep::TemporaryWritten, SaveStep::CompanionWritten,
                                   SaveStep::BackupWritten, SaveStep::TargetReplaced,
                                   SaveStep::CompanionChanged}));
  // The experiment, the marks and the backup; then the two that are not in place yet; then
  // the backup alone.
  const std::size_t temporaries[] = {1, 2, 3, 2, 1};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].Temporaries, temporaries[i]);
    EXPECT_EQ(seen[i].Unlocked, 0);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.frm", "a.marks"}));

  seen.clear();
  steps.Steps.clear();
  ASSERT_TRUE(WriteFileSafely(dir / "b.frm", one, &steps));
  ASSERT_EQ(steps.Steps,
            (std::vector<SaveStep>{SaveStep::TemporaryWritten, SaveStep::TargetReplaced}));
  EXPECT_EQ(seen[0].Temporaries, 1u);
  EXPECT_EQ(seen[0].Unlocked, 0);
}

constexpr int NoNamespaces = 90;

// A save into `directory` by a process of a PID namespace of its own, as a copy of the
// program in a container would make it: to it, the process ids in the names of this
// process's temporary files name no living process. NoNamespaces where the system allows no
// user namespaces; else 0 when the save succeeded.
int SaveFromAnotherPidNamespace(const fs::path& directory) {
  const pid_t outside = ::getpid();
  return WaitFor(Fork([&] {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) return NoNamespaces;
    // The same user inside, so that the files of this user are its files there too.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
    // The first child is the namespace's process 1.
    return WaitFor(Fork([&] {
      if (::kill(outside, 0) == 0 || errno != ESRCH) return 91;  // it would see this process
      return WriteFileSafely(directory / "other.frm", Bytes{5}) ? 0 : 92;
    }));
  }));
}

// A save in another PID namespace, run while a save here stands at each of its steps, leaves
// that save's temporary files alone (and still removes a real leftover).
TEST(SafeFile, ASaveInAnotherPidNamespaceLeavesTheFilesOfASaveInProgress) {
  TTempDir dir;
  if (!HasLocks(dir.Path))
    GTEST_SKIP() << "the file system of the temporary directory has no locks";
  // A new PID namespace has a process 1 of its own: this process's id would name it there.
  if (::getpid() == 1) GTEST_SKIP() << "this test runs as process 1";
  WriteAll(dir / "a.frm", {7});
  WriteAll(dir / "a.marks", {8});
  if (SaveFromAnotherPidNamespace(dir.Path) == NoNamespaces) {
    GTEST_SKIP() << "this system allows no user namespaces";
  }
  std::vector<int> outcomes;
  std::vector<std::size_t> removedLeftovers;
  TAtEachStep steps([&](SaveStep) {
    const fs::path leftover = dir / Leftover(EndedProcess(), "1");
    WriteAll(leftover, {1});
    outcomes.push_back(SaveFromAnotherPidNamespace(dir.Path));
    removedLeftovers.push_back(fs::exists(leftover) ? 0 : 1);
  });
  const Bytes one{1}, two{2, 2};
  const FileResult r =
      WriteFilePairSafely(dir / "a.frm", one, {dir / "a.marks", Span(two)}, &steps);
  EXPECT_TRUE(r) << r.Message();
  EXPECT_EQ(ReadAll(dir / "a.frm"), one);
  EXPECT_EQ(ReadAll(dir / "a.marks"), two);
  EXPECT_EQ(steps.Steps.size(), 5u);
  EXPECT_EQ(outcomes, std::vector<int>(steps.Steps.size(), 0));
  EXPECT_EQ(removedLeftovers, std::vector<std::size_t>(steps.Steps.size(), 1));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.frm", "a.marks", "other.frm"}));

  // A save of one file likewise.
  steps.Steps.clear();
  outcomes.clear();
  const FileResult single = WriteFileSafely(dir / "b.frm", one, &steps);
  EXPECT_TRUE(single) << single.Message();
  EXPECT_EQ(outcomes, std::vector<int>(2, 0));
  EXPECT_EQ(ReadAll(dir / "b.frm"), one);
}

TEST(ReadFileBytes, ReadsAtMostTheAskedBytes) {
  TTempDir dir;
  WriteAll(dir / "f", {1, 2, 3, 4, 5});
  Bytes got;
  ASSERT_TRUE(ReadFileBytes(dir / "f", 3, got));
  EXPECT_EQ(got, (Bytes{1, 2, 3}));
  // The size is an upper bound, not a demand: asking for 100 bytes of a five-byte file succeeds.
  // The buffer is replaced, not appended to, or it would now hold eight bytes.
  ASSERT_TRUE(ReadFileBytes(dir / "f", 100, got));
  EXPECT_EQ(got, (Bytes{1, 2, 3, 4, 5}));
}

TEST(ReadFileBytes, AReadOnlyFileIsRead) {
  TTempDir dir;
  WriteAll(dir / "ro", {8});
  ASSERT_EQ(::chmod((dir / "ro").c_str(), 0444), 0);
  Bytes got;
  EXPECT_TRUE(ReadFileBytes(dir / "ro", 10, got));
  EXPECT_EQ(got, Bytes{8});
}

TEST(ReadFileBytes, RefusesWhatIsNoRegularFile) {
  TTempDir dir;
  Bytes got;
  FileResult missing = ReadFileBytes(dir / "missing", 10, got);
  EXPECT_EQ(missing.Status, FileResult::Code::CannotRead);
  EXPECT_EQ(missing.Reason, "No such file or directory");
  // Tells a file that does not exist from one that cannot be read, so a caller can treat the two
  // differently.
  EXPECT_TRUE(IsMissingFile(missing));
  EXPECT_EQ(missing.Message(), "Cannot read \"missing\": No such file or directory.");

  fs::create_directory(dir / "sub");
  const FileResult directory = ReadFileBytes(dir / "sub", 10, got);
  EXPECT_EQ(directory.Reason, "Is a directory");
  EXPECT_FALSE(IsMissingFile(directory));

  // A pipe would block the program until someone writes to it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const FileResult pipe = ReadFileBytes(dir / "pipe", 10, got);
  EXPECT_EQ(pipe.Status, FileResult::Code::CannotRead);
  EXPECT_EQ(pipe.Reason, "it is not a regular file");
}

TEST(FreeSpace, TheSystemAnswersForARealDirectoryAndNotForAMissingOne) {
  TTempDir dir;
  EXPECT_TRUE(SystemFreeSpace().AvailableBytes(dir.Path).has_value());
  EXPECT_FALSE(SystemFreeSpace().AvailableBytes(dir / "missing").has_value());
}

TEST(FreeSpace, IsAskedForTheDirectoryOfTheFile) {
  TFixedFreeSpace space(100);
  EXPECT_TRUE(HasFreeSpace("/some/dir/file.frm", 100, space));
  EXPECT_EQ(space.LastDirectory, fs::path("/some/dir"));
  // One byte more than is available is too much, while exactly 100 was enough. A bare file name
  // has an empty parent path, so the question goes to "." instead.
  EXPECT_FALSE(HasFreeSpace("file.frm", 101, space));
  EXPECT_EQ(space.LastDirectory, fs::path("."));
  TFixedFreeSpace unknown(std::nullopt);
  // An unknown amount of space counts as too little, even for zero bytes.
  EXPECT_FALSE(HasFreeSpace("file.frm", 0, unknown));
}

// A folder that is not there has no free space to read either: the write is refused for the
// folder, never taken for a full disk.
TEST(FreeSpace, AMissingFolderIsNamedBeforeTheRoomIsJudged) {
  TTempDir dir;
  TFixedFreeSpace none(0);
  const FileResult missing = RoomToWrite(dir / "gone" / "run.frm", 1, none);
  EXPECT_EQ(missing.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(missing.Message(), "Cannot write \"run.frm\": the folder " + (dir / "gone").string() +
                                   ": No such file or directory.");
  EXPECT_EQ(RoomToWrite(dir / "run.frm", 1, none).Status, FileResult::Code::FullDisk);
  TFixedFreeSpace room(1);
  EXPECT_TRUE(RoomToWrite(dir / "run.frm", 1, room));
}

TEST(FileResult, TheFullDiskMessageIsTheProgramsText) {
  const FileResult r =
      FileResult::Failure(FileResult::Code::FullDisk, "/d/run.frm", "the disk is full");
  // For a full disk the message leaves out both the file and the reason passed in.
  EXPECT_EQ(r.Message(), "Cannot write. Full disk.");
  EXPECT_FALSE(r);
}

// ---- A pair of files in one save

TEST(SafeFilePair, ReplacesBothOrRemovesTheCompanionAndLeavesNoTemporaryFile) {
  TTempDir dir;
  // Span only views these vectors and copies nothing, so they must live until the call returns.
  const Bytes one{1}, two{2, 2};
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", one, {dir / "a.marks", Span(two)}));
  EXPECT_EQ(ReadAll(dir / "a.frm"), one);
  EXPECT_EQ(ReadAll(dir / "a.marks"), two);
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", two, {dir / "a.marks", Span(one)}));
  EXPECT_EQ(ReadAll(dir / "a.frm"), two);
  EXPECT_EQ(ReadAll(dir / "a.marks"), one);
  // A companion without contents is to be removed, so a save without marks does not leave the old
  // ones beside the new target.
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", one, {dir / "a.marks", std::nullopt}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.frm"});
  // A companion to remove that is not there is no failure.
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", two, {dir / "a.marks", std::nullopt}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.frm"});
}

// The companion cannot be put in place (a directory with something in it has its name)
// after the target was: the target is taken back.
TEST(SafeFilePair, ACompanionThatCannotBePutInPlaceTakesTheTargetBack) {
  TTempDir dir;
  // A file cannot be renamed over a directory, so the companion fails while the target can still
  // be put in place.
  fs::create_directories(dir / "a.marks" / "inside");
  WriteAll(dir / "a.frm", {7, 7, 7});
  ASSERT_EQ(::chmod((dir / "a.frm").c_str(), 0640), 0);
  const Bytes bytes{1}, marks{2};
  const FileResult r = WriteFilePairSafely(dir / "a.frm", bytes, {dir / "a.marks", Span(marks)});
  EXPECT_EQ(r.Status, FileResult::Code::CannotWrite);
  EXPECT_EQ(r.File, dir / "a.marks");
  EXPECT_EQ(ReadAll(dir / "a.frm"), (Bytes{7, 7, 7}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "a.frm").c_str(), &st), 0);
  // Taking the target back restores its permissions as well as its bytes.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(fs::is_directory(dir / "a.marks" / "inside"));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.frm", "a.marks"}));
  // A target that was not there is not there afterwards.
  const FileResult fresh =
      WriteFilePairSafely(dir / "b.frm", bytes, {dir / "a.marks", Span(marks)});
  // With no old b.frm to bring back, taking back means removing the new one. The names show that
  // no temporary or backup file stays either.
  EXPECT_FALSE(fresh);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.frm", "a.marks"}));
}

TEST(SafeFilePair, AWriteThatFailsPartWayChangesNeither) {
  TTempDir dir;
  WriteAll(dir / "a.frm", {7});
  WriteAll(dir / "a.marks", {8});
  const Bytes small(100, 1), large(5000, 2);
  // Either of the two files may be the one that exceeds the limit. When it is the companion, the
  // target of 100 bytes could be written in full and still must not replace the old one.
  for (const bool companionTooLarge : {false, true}) {
    FileResult r;
    {
      TFileSizeLimit limit(1000);
      r = companionTooLarge
              ? WriteFilePairSafely(dir / "a.frm", small, {dir / "a.marks", Span(large)})
              : WriteFilePairSafely(dir / "a.frm", large, {dir / "a.marks", Span(small)});
    }
    EXPECT_EQ(r.Status, FileResult::Code::CannotWrite) << companionTooLarge;
    // The result names the file that failed, not simply the target of the pair.
    EXPECT_EQ(r.File, companionTooLarge ? dir / "a.marks" : dir / "a.frm");
    EXPECT_EQ(ReadAll(dir / "a.frm"), Bytes{7});
    EXPECT_EQ(ReadAll(dir / "a.marks"), Bytes{8});
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.frm", "a.marks"}));
  }
}

TEST(SafeFilePair, FollowsLinksOfFilesItReplacesAndRemovesALinkItself) {
  TTempDir dir;
  WriteAll(dir / "real.frm", {1});
  WriteAll(dir / "real.marks", {1});
  fs::create_symlink("real.frm", dir / "a.frm");
  fs::create_symlink("real.marks", dir / "a.marks");
  const Bytes two{2};
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", two, {dir / "a.marks", Span(two)}));
  EXPECT_TRUE(fs::is_symlink(dir / "a.frm"));
  EXPECT_TRUE(fs::is_symlink(dir / "a.marks"));
  EXPECT_EQ(ReadAll(dir / "real.frm"), two);
  EXPECT_EQ(ReadAll(dir / "real.marks"), two);
  ASSERT_TRUE(WriteFilePairSafely(dir / "a.frm", two, {dir / "a.marks", std::nullopt}));
  // symlink_status looks at the link itself. A plain exists would follow it and could not tell a
  // removed link from one whose target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "a.marks")));
  // Removal stops at the link and leaves the file behind it, whereas replacing wrote through the
  // link.
  EXPECT_EQ(ReadAll(dir / "real.marks"), two);
}

}  // namespace
