// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/whole_file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Two descriptors of one file, opened separately, as two programs hold it.
struct LockPair {
  explicit LockPair(const std::string& file)
      : First(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)),
        Second(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {}
  // The destructor skips a descriptor of -1, which is what a failed open gives and what a test
  // sets after closing one itself.
  ~LockPair() {
    if (First >= 0) ::close(First);
    if (Second >= 0) ::close(Second);
  }
  // Must stay declared before Second: members are initialised in declaration order, and the open
  // for Second has no O_CREAT, so it needs the file that this one creates.
  int First;
  int Second;
};

struct LockMeetsCase {
  const char* Name;
  // Held is the lock type taken through First, Wanted the one then asked for through Second.
  short Held;
  short Wanted;
  bool Taken;
};

class WholeFileLockMeets : public ::testing::TestWithParam<LockMeetsCase> {};

TEST_P(WholeFileLockMeets, AnotherDescriptorsLock) {
  const LockMeetsCase& c = GetParam();
  TTempDir dir;
  LockPair pair((dir / "held").string());
  ASSERT_GE(pair.Second, 0);
  ASSERT_TRUE(LockWholeFile(pair.First, c.Held));
  // A read lock held through First counts as well, even where Second could share it.
  EXPECT_EQ(WholeFileLockedElsewhere(pair.Second), std::optional<bool>(true));
  EXPECT_EQ(WholeFileLockedElsewhere(pair.First), std::optional<bool>(false));  // its own
  errno = 0;
  const bool taken = LockWholeFile(pair.Second, c.Wanted);
  // Saved at once, since the checks that follow may change errno.
  const int error = errno;
  EXPECT_EQ(taken, c.Taken);
  if (!c.Taken) {
    EXPECT_TRUE(WholeFileLockBusy(error)) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeFileLockMeets,
                         ::testing::Values(LockMeetsCase{"WriteAfterWrite", F_WRLCK, F_WRLCK,
                                                         false},
                                           LockMeetsCase{"ReadAfterWrite", F_WRLCK, F_RDLCK, false},
                                           LockMeetsCase{"WriteAfterRead", F_RDLCK, F_WRLCK, false},
                                           LockMeetsCase{"ReadAfterRead", F_RDLCK, F_RDLCK, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WholeFileLock, EndsWhenItsDescriptorIsClosed) {
  TTempDir dir;
  LockPair pair((dir / "held").string());
  ASSERT_TRUE(LockWholeFile(pair.First, F_WRLCK));
  ::close(pair.First);
  // Keeps the destructor from closing the same number twice, when it could already belong to
  // another open file.
  pair.First = -1;
  EXPECT_EQ(WholeFileLockedElsewhere(pair.Second), std::optional<bool>(false));
  EXPECT_TRUE(LockWholeFile(pair.Second, F_WRLCK));
}

TEST(WholeFileLock, ABadDescriptorIsNoHolderAndCannotBeAsked) {
  errno = 0;
  EXPECT_FALSE(LockWholeFile(-1, F_WRLCK));
  EXPECT_FALSE(WholeFileLockBusy(errno));
  // No answer is distinct from false, which would mean that nobody else holds a lock.
  EXPECT_EQ(WholeFileLockedElsewhere(-1), std::nullopt);
}

}  // namespace
