// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_lock.h"

#include <cerrno>
#include <cstring>

#include "files/whole_file_lock.h"

std::string LockJournalFile(int fd) {
  if (LockWholeFile(fd, F_WRLCK)) return {};
  if (WholeFileLockBusy(errno)) return "busy";
  return std::strerror(errno);
}

bool JournalFileLocked(int fd) { return WholeFileLockedElsewhere(fd).value_or(true); }

std::string JournalErrnoText(const std::string& what, const std::string& path) {
  const int error = errno;  // before anything below can change it
  return what + " " + path + ": " + std::strerror(error);
}
