// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "journal/journal_directory.h"
#include "journal/journal_lock.h"

namespace fs = std::filesystem;

namespace {

constexpr int MaxNameAttempts = 100;

}  // namespace

TJournalFile::TJournalFile(fs::path directory) : Dir(std::move(directory)) {}

TJournalFile::TJournalFile(TJournalClaim&& claim, std::uint64_t soundBytes)
    : Dir(claim.File().parent_path()),
      Path(claim.File()),
      Fd(claim.TakeDescriptor()),
      Size(soundBytes),
      Resuming(true) {}

TJournalFile::~TJournalFile() { Close(); }

std::string TJournalFile::Open(std::span<const std::uint8_t> header) {
  if (Resuming) {
    if (Fd < 0) return "the journal " + Path.string() + " is not held";
    // The damaged tail goes, so that what is appended follows the last sound record.
    if (ftruncate(Fd, static_cast<off_t>(Size)) != 0) {
      return JournalErrnoText("cannot write", Path.string());
    }
    if (fdatasync(Fd) != 0) return JournalErrnoText("cannot write", Path.string());
    return {};
  }
  if (Fd >= 0) return {};
  return Create(header);
}

std::string TJournalFile::Create(std::span<const std::uint8_t> header) {
  if (std::string problem = PrepareJournalDirectory(Dir); !problem.empty()) return problem;
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  // Hidden, and unique to this journal of this process.
  static std::atomic<int> created{0};
  const fs::path temporary = Dir / (".new-" + std::to_string(getpid()) + "-" +
                                    std::to_string(created.fetch_add(1)) + ".journal");
  const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return JournalErrnoText("cannot create a journal in", Dir.string());
  auto fail = [&](std::string problem) {
    close(fd);
    unlink(temporary.c_str());
    return problem;
  };
  if (const std::string locked = LockJournalFile(fd); !locked.empty()) {
    return fail("cannot lock " + temporary.string() + ": " + locked);
  }
  Fd = fd;
  if (std::string problem = WriteAt(header, 0); !problem.empty()) {
    Fd = -1;
    return fail(problem);
  }
  fs::path final;
  bool named = false;
  for (int serial = 0; serial < MaxNameAttempts && !named; ++serial) {
    final = Dir / JournalFileName(now, static_cast<long>(getpid()), serial);
    named = RenameWithoutReplacing(temporary, final);
    if (!named && errno != EEXIST) break;
  }
  if (!named) {
    Fd = -1;
    return fail(JournalErrnoText("cannot name the journal", final.string()));
  }
  Path = final;
  Size = header.size();
  // The new name must survive a power cut as well as the bytes.
  if (std::string problem = SyncJournalDirectory(Dir); !problem.empty()) return problem;
  return {};
}

std::string TJournalFile::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(Fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return JournalErrnoText("cannot write", (Path.empty() ? Dir : Path).string());
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string TJournalFile::Append(std::span<const std::uint8_t> bytes) {
  if (Fd < 0) return "the journal is not open";
  std::string problem = WriteAt(bytes, Size);
  if (!problem.empty()) {
    // Take back a partial write (a full disk); the next append starts here again anyway.
    // Should that fail too, the torn bytes stay until the next append overwrites them
    // (it starts at Size); a reader stops at them meanwhile.
    const int cut = ftruncate(Fd, static_cast<off_t>(Size));
    (void)cut;
    return problem;
  }
  Size += bytes.size();
  return {};
}

std::string TJournalFile::Sync() {
  if (Fd < 0) return "the journal is not open";
  if (fdatasync(Fd) != 0) return JournalErrnoText("cannot write", Path.string());
  struct stat info {};
  if (fstat(Fd, &info) == 0 && info.st_nlink == 0) {
    return "the journal " + Path.string() + " was deleted";
  }
  return {};
}

void TJournalFile::Close() {
  if (Fd >= 0) close(Fd);  // drops the lock: the journal is now free for recovery
  Fd = -1;
}

std::string TJournalFile::Remove() {
  if (Fd < 0) return {};
  std::string problem;
  // Deleted while still locked, so that no other program takes it in between.
  if (!Path.empty() && unlink(Path.c_str()) != 0 && errno != ENOENT) {
    problem = JournalErrnoText("cannot delete", Path.string());
  }
  Close();
  if (problem.empty()) problem = SyncJournalDirectory(Dir);
  return problem;
}
