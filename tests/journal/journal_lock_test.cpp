// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The lock by which a program holds its journal: between descriptors of one file, on a
// descriptor that cannot be asked, and across a kill -9 of the program that holds it.

#include "journal/journal_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "journal_test_support.h"

namespace {

using namespace journaltest;

// Two descriptors opened separately exclude each other, as two programs do; a descriptor
// opened for reading (as the scan of the journals opens them) sees the lock; closing the
// holder's descriptor ends it.
TEST(JournalLockTest, OneDescriptorHoldsItAgainstAnother) {
  TTempDir dir;
  const fs::path file = dir / "held.journal";
  const int holder = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  const int reader = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_GE(other, 0);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(JournalFileLocked(reader));

  EXPECT_EQ(LockJournalFile(holder), "");
  EXPECT_EQ(LockJournalFile(holder), "") << "taken again by its holder";
  EXPECT_EQ(LockJournalFile(other), "busy");
  EXPECT_TRUE(JournalFileLocked(reader));
  EXPECT_TRUE(JournalFileLocked(other));
  EXPECT_FALSE(JournalFileLocked(holder)) << "its own lock is no other holder";

  ::close(holder);
  EXPECT_FALSE(JournalFileLocked(reader));
  EXPECT_EQ(LockJournalFile(other), "");
  ::close(other);
  ::close(reader);
}

// A journal whose lock cannot be asked about is never offered: it counts as held.
TEST(JournalLockTest, ADescriptorThatCannotBeAskedCountsAsHeld) {
  EXPECT_TRUE(JournalFileLocked(-1));
  EXPECT_EQ(LockJournalFile(-1), std::strerror(EBADF));
}

// A program killed with SIGKILL loses nothing it handed over, and its journal becomes free.
TEST(JournalLockTest, AKilledProgramLeavesItsWholeJournalFree) {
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

}  // namespace
