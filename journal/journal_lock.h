// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The lock by which a program holds a journal: a write lock on the whole file
// (files/whole_file_lock.h, fcntl F_OFD_SETLK). Two descriptors opened separately exclude
// each other even inside one process; the kernel drops the lock when the descriptor is
// closed or the process dies. None of these calls waits for another holder.

#include <string>

// Takes the lock on `fd` (opened for writing). Returns "" when taken, "busy" when another
// descriptor holds it, else the strerror text.
std::string LockJournalFile(int fd);

// True when a descriptor other than `fd` holds the lock of the file open on `fd` (which may
// be opened for reading only). A lock that cannot be asked about counts as held.
bool JournalFileLocked(int fd);

// The strerror text of errno, for the reasons the window shows.
std::string JournalErrnoText(const std::string& what, const std::string& path);
