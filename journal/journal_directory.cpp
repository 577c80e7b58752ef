// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "journal/journal_claim.h"
#include "journal/journal_lock.h"

namespace fs = std::filesystem;

namespace {

// Changing the prefix or suffix hides journals already on the disk from ListFreeJournals.
constexpr const char* NamePrefix = "kestrom-";
constexpr const char* NameSuffix = ".journal";

fs::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  // An unset, empty or relative HOME falls through to the password database.
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
    return entry->pw_dir;
  }
  return {};
}

// mkdir of one directory with mode 0700; an existing one is fine.
std::string MakeDirectory(const fs::path& directory) {
  // EEXIST also comes back when the name is a file or a link, so PrepareJournalDirectory examines
  // the final directory afterwards.
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    return JournalErrnoText("cannot create", directory.string());
  }
  return {};
}

// The target of the symbolic link `link` as it is written in the link.
std::string LinkTarget(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string("an unreadable target") : target.string();
}

// Why the symbolic link `link` cannot be followed, or "". Each link among the parents must
// lead to a directory; the journal directory's own link to one of this user that no other
// user may write into (its files are the user's recordings, and what is in it is offered).
std::string LinkProblem(const fs::path& link, bool journalDirectory) {
  const std::string says = link.string() + " is a symbolic link to " + LinkTarget(link);
  struct stat target {};
  if (stat(link.c_str(), &target) != 0) {
    if (errno == ENOENT) return says + ", which does not exist";
    return JournalErrnoText("cannot follow", link.string());
  }
  if (!S_ISDIR(target.st_mode)) return says + ", which is not a directory";
  if (!journalDirectory) return {};
  if (target.st_uid != getuid()) return says + ", which belongs to another user";
  if ((target.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return says + ", which other users may write into";
  return {};
}

}  // namespace

fs::path JournalDirectory() {
  // Relative values are invalid by the base directory rules and are ignored.
  const char* state = std::getenv("XDG_STATE_HOME");
  fs::path base;
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    const fs::path home = HomeDirectory();
    if (home.empty()) return {};
    base = home / ".local" / "state";
  }
  return base / "kestrom" / "journal";
}

std::string PrepareJournalDirectory(const fs::path& directory) {
  if (directory.empty()) return "there is no directory for the journal";
  // The parents first, from the root down, then the directory itself; ones that exist are
  // left as they are. A link is followed only where it leads somewhere.
  fs::path partial;
  for (const fs::path& part : directory) {
    if (part.empty()) continue;  // a trailing separator
    partial /= part;
    if (partial == partial.root_path()) continue;
    struct stat info {};
    if (lstat(partial.c_str(), &info) == 0) {
      if (S_ISLNK(info.st_mode)) {
        if (std::string problem = LinkProblem(partial, partial == directory); !problem.empty()) {
          return problem;
        }
      }
      continue;
    }
    // Not there (or a file in the way, which mkdir names).
    if (errno != ENOENT && errno != ENOTDIR) {
      return JournalErrnoText("cannot examine", partial.string());
    }
    if (std::string problem = MakeDirectory(partial); !problem.empty()) return problem;
  }
  struct stat info {};
  if (lstat(directory.c_str(), &info) != 0) {
    return JournalErrnoText("cannot examine", directory.string());
  }
  if (S_ISLNK(info.st_mode)) return {};  // followed and checked above
  if (!S_ISDIR(info.st_mode)) return directory.string() + " is not a directory";
  if (info.st_uid != getuid()) return directory.string() + " belongs to another user";
  // mkdir's mode passes through the umask; the journal holds the user's data, so make sure.
  if ((info.st_mode & 0777) != 0700 && chmod(directory.c_str(), 0700) != 0) {
    return JournalErrnoText("cannot close", directory.string());
  }
  return {};
}

std::string JournalFileName(std::int64_t unixTime, long pid, int serial) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0. Time 0 with pid 1234 and serial 0 gives
  // "kestrom-19700101-000000-1234-0.journal".
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return std::string(NamePrefix) + stamp + "-" + std::to_string(pid) + "-" +
         std::to_string(serial) + NameSuffix;
}

bool IsJournalFileName(const std::string& name) {
  const std::string prefix = NamePrefix;
  const std::string suffix = NameSuffix;
  // Prefix and suffix take 8 characters each, so a name needs at least 17; this also keeps the two
  // comparisons from overlapping.
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  const std::string middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Looser than the full form: digits and hyphens in any arrangement pass.
  return std::all_of(middle.begin(), middle.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || ch == '-'; });
}

JournalScan ScanJournalDirectory(const fs::path& directory) {
  JournalScan scan;
  struct stat info {};
  if (directory.empty() || (lstat(directory.c_str(), &info) != 0 && errno == ENOENT)) return scan;
  scan.Problem = PrepareJournalDirectory(directory);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return scan;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsJournalFileName(name)) names.push_back(name);
  }
  closedir(dir);
  if (!scan.Problem.empty()) {
    scan.Waiting = static_cast<int>(names.size());
    return scan;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const fs::path file = directory / name;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // Not ours to read: listed, so that it is set aside with its reason. Gone meanwhile,
      // or a symbolic link: passed over.
      if (errno == EACCES) scan.Free.push_back(file);
      continue;
    }
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && !JournalFileLocked(fd)) scan.Free.push_back(file);
    close(fd);
  }
  return scan;
}

std::vector<fs::path> ListFreeJournals(const fs::path& directory) {
  return ScanJournalDirectory(directory).Free;
}

bool RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link refuses an existing name just as well.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

JournalSetAside SetJournalAside(const fs::path& file) {
  constexpr int MaxNames = 100;
  JournalSetAside result;
  for (int n = 1; n <= MaxNames; ++n) {
    fs::path aside = file;
    aside += UnreadableJournalSuffix;
    if (n > 1) aside += "-" + std::to_string(n);
    if (RenameWithoutReplacing(file, aside)) {
      result.File = aside;
      result.Problem = SyncJournalDirectory(file.parent_path());
      return result;
    }
    if (errno != EEXIST) break;
  }
  result.Problem = JournalErrnoText("cannot rename", file.string());
  return result;
}
