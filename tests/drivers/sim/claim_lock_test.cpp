// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The cross-process claim behind the simulated modules: a lock file holding the owner text.

#include "drivers/sim/claim_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes the bytes without taking any lock, so a test can plant owner text whoever holds the
// claim. The length comes from the string, so embedded zero bytes reach the file too.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(ClaimLockTest, TwoHoldersOfTheSameFileExcludeEachOther) {
  TTempDir dir;
  TClaimLock first(dir / "kapmod.lock");
  TClaimLock second(dir / "kapmod.lock");  // a separate open file description
  EXPECT_EQ(first.Owner(), "");

  first.Claim("Kestrom");
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(first.Owner(), "Kestrom");
  EXPECT_EQ(second.Owner(), "Kestrom");

  second.Claim("Intruder");
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(second.Owner(), "Kestrom");
  second.Claim("");  // cannot free the other's claim
  EXPECT_EQ(first.Owner(), "Kestrom");

  // Claiming again while holding swaps the text and keeps the claim, so the other object sees the
  // new name at once.
  first.Claim("Kestrom renamed");
  EXPECT_EQ(second.Owner(), "Kestrom renamed");

  first.Claim("");
  EXPECT_FALSE(first.Held());
  EXPECT_EQ(second.Owner(), "");
  second.Claim("Second");
  EXPECT_EQ(first.Owner(), "Second");
}

TEST(ClaimLockTest, DestroyingTheHolderGivesTheClaimUp) {
  TTempDir dir;
  // Created before the holder and asked again after it is gone, so the answer has to follow the
  // file's present state.
  TClaimLock watcher(dir / "voltan.lock");
  {
    TClaimLock holder(dir / "voltan.lock");
    holder.Claim("Kestrom");
    EXPECT_EQ(watcher.Owner(), "Kestrom");
  }
  EXPECT_EQ(watcher.Owner(), "");
}

TEST(ClaimLockTest, ALeftoverFileWithoutALockIsFree) {
  TTempDir dir;
  WriteFile(dir / "kapmod.lock", "Crashed program");
  TClaimLock lock(dir / "kapmod.lock");
  EXPECT_EQ(lock.Owner(), "");
  lock.Claim("Kestrom");
  EXPECT_TRUE(lock.Held());
  // Read back through a second object. "Kestrom" is 7 characters and the old text 15, so writing
  // over it without cutting the rest would read "Kestrom program".
  TClaimLock other(dir / "kapmod.lock");
  EXPECT_EQ(other.Owner(), "Kestrom") << "the old text was replaced";
}

TEST(ClaimLockTest, TheClaimOfADeadProcessIsFree) {
  TTempDir dir;
  // The child sends its byte once it holds the claim, so the parent does not look at the file too
  // early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = Fork([&] {
    TClaimLock lock(dir / "kapmod.lock");
    lock.Claim("Kestrom");
    if (!lock.Held() || !SendByte(ready[1])) return 3;
    // Returning here would destroy the lock object and release the claim the ordinary way, which
    // is not what is tested.
    pause();  // until killed
    return 0;
  });
  ASSERT_GT(child, 0);
  ASSERT_TRUE(ReceiveByte(ready[0]));
  TClaimLock lock(dir / "kapmod.lock");
  EXPECT_EQ(lock.Owner(), "Kestrom");
  // SIGKILL runs no destructors, so the system's own clean-up has to free the lock. The wait
  // follows because kill may return before the child is gone.
  kill(child, SIGKILL);
  WaitFor(child);
  EXPECT_EQ(lock.Owner(), "");
  lock.Claim("Kestrom");
  EXPECT_TRUE(lock.Held());
  close(ready[0]);
  close(ready[1]);
}

// The file can be written by anybody with the user's rights: its text is never trusted.
TEST(ClaimLockTest, TheOwnerTextOfTheFileIsBounded) {
  struct Case {
    std::string FileBytes;
    std::string Owner;
  };
  const Case cases[] = {
      {std::string(1000, 'x'), std::string(255, 'x')},
      {std::string("abc\0def", 7), "abc"},
  };
  for (const Case& c : cases) {
    TTempDir dir;
    TClaimLock holder(dir / "kapmod.lock");
    // The claim must be live, since text without a lock counts as no owner. The planted text then
    // replaces the name while the lock stays.
    holder.Claim("Kestrom");
    WriteFile(dir / "kapmod.lock", c.FileBytes);
    TClaimLock reader(dir / "kapmod.lock");
    EXPECT_EQ(reader.Owner(), c.Owner);
  }
}

TEST(ClaimLockTest, OwnerNamesAreCutTo255Characters) {
  TTempDir dir;
  TClaimLock holder(dir / "kapmod.lock");
  holder.Claim(std::string(400, 'n'));
  EXPECT_EQ(holder.Owner(), std::string(255, 'n'));
  TClaimLock reader(dir / "kapmod.lock");
  EXPECT_EQ(reader.Owner(), std::string(255, 'n'));
}

TEST(ClaimLockTest, AnUnusableFileKeepsTheClaimInsideTheProgram) {
  TTempDir dir;
  fs::create_directory(dir / "kapmod.lock");  // a directory cannot be opened for writing
  TClaimLock lock(dir / "kapmod.lock");
  lock.Claim("Kestrom");
  EXPECT_TRUE(lock.Held());
  EXPECT_EQ(lock.Owner(), "Kestrom");
  EXPECT_NE(lock.Problem(), "");
  lock.Claim("");
  EXPECT_EQ(lock.Owner(), "");
}

TEST(ClaimLockTest, WithoutAFileTheClaimStaysInsideTheObject) {
  // Braces, because with parentheses around fs::path() this line would declare a function.
  TClaimLock lock{fs::path()};
  EXPECT_EQ(lock.Owner(), "");
  lock.Claim("Kestrom");
  EXPECT_EQ(lock.Owner(), "Kestrom");
  lock.Claim("");
  EXPECT_EQ(lock.Owner(), "");
}

TEST(ClaimLockTest, TheLockDirectoryMustBePrivate) {
  TTempDir dir;
  // Made when missing, closed to others.
  EXPECT_EQ(PrepareLockDirectory(dir / "locks"), "");
  struct stat info {};
  ASSERT_EQ(stat((dir / "locks").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(PrepareLockDirectory(dir / "locks"), "") << "an existing private directory is fine";

  WriteFile(dir / "file", "");
  EXPECT_NE(PrepareLockDirectory(dir / "file"), "");
  // The link leads to the directory accepted above, so the refusal can only come from the link
  // itself.
  fs::create_directory_symlink(dir / "locks", dir / "link");
  EXPECT_NE(PrepareLockDirectory(dir / "link"), "") << "a symbolic link could point anywhere";
  fs::create_directory(dir / "open");
  chmod((dir / "open").c_str(), 0777);
  EXPECT_NE(PrepareLockDirectory(dir / "open"), "");
  // The parent is absent here: one missing level is made, two are refused.
  EXPECT_NE(PrepareLockDirectory(dir / "missing" / "deeper"), "");
}

TEST(ClaimLockTest, TheDefaultDirectoryIsTheUsersRuntimeDirectory) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the string getenv returned; afterwards saved is only
  // compared with null.
  const std::string keep = saved != nullptr ? saved : "";
  TTempDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  EXPECT_EQ(DefaultLockDirectory(), runtime / "kestrom");
  const fs::path fallback = "/tmp/kestrom-" + std::to_string(getuid());
  setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
  EXPECT_EQ(DefaultLockDirectory(), fallback);
  setenv("XDG_RUNTIME_DIR", (runtime / "gone").c_str(), 1);
  EXPECT_EQ(DefaultLockDirectory(), fallback);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DefaultLockDirectory(), fallback);
  // If the variable was unset at the start, the unsetenv above has already restored that state.
  if (saved != nullptr) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

}  // namespace
