// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The lock by which a program holds a file while it uses it (a save's temporary file, a
// journal, a module's claim): an open-file-description lock (fcntl F_OFD_SETLK) on the whole
// file, however long it grows. It belongs to the open file description, not the process:
// two descriptors opened separately exclude each other even inside one process, and the
// kernel drops the lock when the descriptor is closed or its holder dies, however it dies.
// None of these calls waits for another holder. Header only, so that the simulated driver
// library can use it too.

#include <fcntl.h>

#include <cerrno>
#include <optional>

// The lock's range: the whole file.
inline struct flock WholeFileRange(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however long the file grows
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

// Takes a lock of `type` on the file open as `fd`: F_WRLCK (the descriptor opened for
// writing) excludes every other lock, F_RDLCK (opened for reading) only write locks. False
// when not taken, errno telling why: see WholeFileLockBusy.
inline bool LockWholeFile(int fd, short type) {
  struct flock lock = WholeFileRange(type);
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when `error`, the errno of a LockWholeFile that failed, says that another holder's
// lock is in the way (rather than that the file or its file system takes no lock).
inline bool WholeFileLockBusy(int error) { return error == EAGAIN || error == EACCES; }

// Whether a descriptor other than `fd` holds a lock on the file open as `fd` (which may be
// opened for reading only); nullopt when the kernel cannot be asked.
inline std::optional<bool> WholeFileLockedElsewhere(int fd) {
  struct flock lock = WholeFileRange(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return std::nullopt;
  return lock.l_type != F_UNLCK;
}
