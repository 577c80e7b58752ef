// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "journal/journal_lock.h"

// Holds a leftover journal through one open, locked descriptor. The constructor opens the file,
// checks that it is a regular one and locks it; Fd is set only when all three succeed, otherwise
// the reason is kept. Read works on that descriptor, and Discard, Release or TakeDescriptor ends
// the claim, after which Fd is -1 and Read and Discard report a failure.
TJournalClaim::TJournalClaim(std::filesystem::path file) : Path(std::move(file)) {
  // O_NOFOLLOW refuses a symbolic link as the last component, and O_CLOEXEC keeps a started
  // program from inheriting the descriptor and, with it, the lock.
  const int fd = open(Path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Missing = errno == ENOENT;
    LastProblem = JournalErrnoText("cannot open", Path.string());
    return;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    LastProblem = Path.string() + " is not a regular file";
    close(fd);
    return;
  }
  const std::string locked = LockJournalFile(fd);
  if (!locked.empty()) {
    Busy = locked == "busy";
    LastProblem = locked == "busy" ? Path.string() + " is held by another program"
                                   : "cannot lock " + Path.string() + ": " + locked;
    close(fd);
    return;
  }
  Fd = fd;
}

TJournalClaim::~TJournalClaim() { Release(); }

// The source is left with -1, so its destructor closes nothing.
TJournalClaim::TJournalClaim(TJournalClaim&& other) noexcept
    : Path(std::move(other.Path)),
      Fd(std::exchange(other.Fd, -1)),
      Busy(other.Busy),
      Missing(other.Missing),
      LastProblem(std::move(other.LastProblem)) {}

TJournalClaim& TJournalClaim::operator=(TJournalClaim&& other) noexcept {
  if (this != &other) {
    // Without this the old descriptor would leak and its journal stay locked.
    Release();
    Path = std::move(other.Path);
    Fd = std::exchange(other.Fd, -1);
    Busy = other.Busy;
    Missing = other.Missing;
    LastProblem = std::move(other.LastProblem);
  }
  return *this;
}

JournalContents TJournalClaim::Read() {
  JournalContents c;
  if (Fd < 0) {
    c.Result = FileResult::Failure(FileResult::Code::CannotRead, Path, "the journal is not held");
    return c;
  }
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> chunk(65536);
  off_t at = 0;
  while (bytes.size() < MaxJournalFileBytes) {
    // The last request shrinks to the room left: with a limit of 100000 bytes, 65536 are asked for
    // first, then 34464.
    const std::size_t want = std::min(chunk.size(), MaxJournalFileBytes - bytes.size());
    // pread leaves the descriptor's own file offset alone, so Read can be repeated.
    const ssize_t n = pread(Fd, chunk.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      c.Result = FileResult::FromErrno(FileResult::Code::CannotRead, Path, errno);
      return c;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    at += n;
  }
  return ParseJournalBytes(bytes, Path);
}

FileResult TJournalClaim::Discard() {
  if (Fd < 0) {
    return FileResult::Failure(FileResult::Code::CannotWrite, Path, "the journal is not held");
  }
  // Unlinked while still locked, so that no other program takes it in between.
  if (unlink(Path.c_str()) != 0) {
    // Taken before Release, whose close may overwrite errno.
    const FileResult r = FileResult::FromErrno(FileResult::Code::CannotWrite, Path, errno);
    Release();
    return r;
  }
  Release();
  const std::string synced = SyncJournalDirectory(Path.parent_path());
  // The name is already deleted and the claim given up here; the failure says that the flush did
  // not succeed.
  if (!synced.empty()) return FileResult::Failure(FileResult::Code::CannotWrite, Path, synced);
  return FileResult::Success(Path);
}

void TJournalClaim::Release() {
  if (Fd >= 0) close(Fd);
  // Makes a second Release, or the destructor after it, harmless.
  Fd = -1;
}

int TJournalClaim::TakeDescriptor() { return std::exchange(Fd, -1); }

std::string SyncJournalDirectory(const std::filesystem::path& directory) {
  // A bare file name has an empty parent path, which means the current directory.
  const std::filesystem::path dir = directory.empty() ? "." : directory;
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return JournalErrnoText("cannot open", dir.string());
  std::string problem;
  if (fsync(fd) != 0) problem = JournalErrnoText("cannot flush", dir.string());
  close(fd);
  return problem;
}
