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

// Makes `directory` and its missing parents (mode 0700) and checks it: a real directory
// (not a symbolic link) of this user, closed to everybody else (tightened to 0700 when it
// is this user's and open). Returns "" when usable, else the reason.
std::string PrepareJournalDirectory(const std::filesystem::path& directory);

// The name of a journal: "kestrom-YYYYMMDD-HHMMSS-PID-N.journal" (UTC), so that names sort
// by creation time and two programs never pick the same one.
std::string JournalFileName(std::int64_t unixTime, long pid, int serial);

// True for a name of the form above (hidden temporaries and other files are not journals).
bool IsJournalFileName(const std::string& name);

// The journals in `directory` that no running program holds, oldest first. Symbolic links
// and other than regular files are passed over. A missing directory has none. Blocks while
// the directory is read (no file is read or changed).
std::vector<std::filesystem::path> ListFreeJournals(const std::filesystem::path& directory);
