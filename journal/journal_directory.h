// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Where the journals live, how they are named, and which of them are free to be recovered.
//
// Every live journal is held by its writer with an open-file-description lock (fcntl
// F_OFD_SETLK, as the module claims), which the kernel drops when the holder closes the
// file or dies. A journal nobody holds belongs to a program that ended without saving:
// that is the one to offer. A journal is created under a hidden temporary name and gets
// its real name only once it is locked and has its header, so a journal in creation is
// never seen unlocked.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// $XDG_STATE_HOME/kestrom/journal when XDG_STATE_HOME names an absolute path, otherwise
// ~/.local/state/kestrom/journal ($HOME, else the home directory of the password database).
// Empty when no home directory can be found. Touches no file.
std::filesystem::path JournalDirectory();

// Makes `directory` and its missing parents (mode 0700) and checks it. Returns "" when
// usable, else the reason. Usable is a directory of this user: a real one is closed to
// everybody else (tightened to 0700 when it is open); a symbolic link (the journals moved
// onto a bigger disk) is followed when it leads to a directory of this user that no other
// user may write into, and that directory's mode is left as the user set it. A symbolic
// link that points nowhere, here or among the parents, is never made to point somewhere
// (nothing is created at its target: a disk that is not mounted).
std::string PrepareJournalDirectory(const std::filesystem::path& directory);

// The name of a journal: "kestrom-YYYYMMDD-HHMMSS-PID-N.journal" (UTC), so that names sort
// by creation time and two programs never pick the same one.
std::string JournalFileName(std::int64_t unixTime, long pid, int serial);

// True for a name of the form above (hidden temporaries and other files are not journals).
bool IsJournalFileName(const std::string& name);

// What a look into the journal directory finds.
struct JournalScan {
  // Why the directory cannot be used (PrepareJournalDirectory's reason): then nothing is
  // offered, for reading follows the same rule as writing. "" when it can, or is missing.
  std::string Problem;
  // The journals that no running program holds, oldest first. Symbolic links and other
  // than regular files are passed over; a journal that cannot be opened is listed (the
  // claim says why).
  std::vector<std::filesystem::path> Free;
  // With a Problem: the files named as journals that are there all the same, not offered.
  int Waiting = 0;
};

// Looks into `directory`: a missing one has no journals and no problem; an existing one
// is checked (and, when it is this user's real directory and open to others, closed) as
// for writing. No file is read or changed. Blocks while the directory is read.
JournalScan ScanJournalDirectory(const std::filesystem::path& directory);

// A journal that cannot be read is set aside: renamed, in its directory, to its name with
// this appended ("kestrom-...-N.journal.unreadable"), which no scan offers again. Its bytes
// stay as they were, for whoever wants to look at them.
inline constexpr const char* UnreadableJournalSuffix = ".unreadable";

struct JournalSetAside {
  std::filesystem::path File;  // the new name, when renamed
  std::string Problem;         // "" when renamed, else the reason
};
// Renames `file` to file + UnreadableJournalSuffix (file + ".unreadable-2" and so on when a
// file of that name exists: nothing is replaced) and flushes the directory. Never deletes.
JournalSetAside SetJournalAside(const std::filesystem::path& file);

// Renames `from` to `to` unless a file of that name exists (errno EEXIST then).
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// ScanJournalDirectory(directory).Free.
std::vector<std::filesystem::path> ListFreeJournals(const std::filesystem::path& directory);
