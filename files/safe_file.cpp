// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "files/free_space.h"
#include "files/whole_file_lock.h"

namespace {

FileResult WriteFailure(const std::filesystem::path& file, int error) {
  return FileResult::FromErrno(FileResult::Code::CannotWrite, file, error);
}

// The file that is really replaced: a symbolic link is followed so that it survives.
std::filesystem::path Destination(const std::filesystem::path& target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    std::filesystem::path real = std::filesystem::weakly_canonical(target, ec);
    if (!ec) return real;
  }
  return target;
}

constexpr std::string_view TemporaryPrefix = ".kestrom-";
constexpr std::string_view TemporarySuffix = ".tmp";

// True when `name` still names the file open as `fd`.
bool StillNamed(int fd, const std::filesystem::path& name) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A temporary file of a save, beside its target, named ".kestrom-<pid>-<n>.tmp". It is
// locked from its creation until it is renamed into place or removed: the lock, which other
// processes see on any machine that shares the directory, tells the clean-up of every other
// save that it is no leftover, where the process id in its name may tell nothing (a save in
// another PID namespace, a container, another machine). Removed, if still there, when the
// object ends.
class TTemporaryFile {
 public:
  TTemporaryFile() = default;
  ~TTemporaryFile() { Remove(); }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  // Creates a new, empty file in `directory`; mode 0666 lets the umask decide, as for any
  // newly created file. 0, or errno.
  int Create(const std::filesystem::path& directory) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path name =
          directory / (std::string(TemporaryPrefix) + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter) + std::string(TemporarySuffix));
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return errno;
      }
      // Before the lock took, another save's clean-up may have taken the new, unlocked file
      // for a leftover: it holds it to remove it, or has removed it. Another name then. On a
      // file system without locks the process ids in the names are all there is.
      const bool held = !LockWholeFile(fd, F_WRLCK) && WholeFileLockBusy(errno);
      if (held || !StillNamed(fd, name)) {
        ::close(fd);
        continue;
      }
      Descriptor = fd;
      Path = name;
      return 0;
    }
    return EEXIST;
  }

  int Fd() const { return Descriptor; }
  bool Exists() const { return Descriptor >= 0; }

  // Renames the file to `destination`: then it is no temporary file any more, and its lock
  // ends. 0, or errno (the file stays a temporary one).
  int RenameTo(const std::filesystem::path& destination) {
    if (::rename(Path.c_str(), destination.c_str()) != 0) return errno;
    Close();
    return 0;
  }

  // Removes the file, while it is still locked (so that nobody takes the name for a
  // leftover meanwhile), then closes it.
  void Remove() {
    if (Descriptor < 0) return;
    if (StillNamed(Descriptor, Path)) ::unlink(Path.c_str());
    Close();
  }

 private:
  void Close() {
    ::close(Descriptor);
    Descriptor = -1;
    Path.clear();
  }

  int Descriptor = -1;
  std::filesystem::path Path;
};

// A decimal number without sign or leading zero that fits `limit`; 0 when `text` is none.
long long PositiveNumber(std::string_view text, long long limit) {
  if (text.empty() || text.size() > 19 || text[0] == '0') return 0;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > limit) return 0;
  }
  return value;
}

// The process that wrote a temporary file named ".kestrom-<pid>-<n>.tmp" (as CreateTemporary
// names them); 0 for any other name.
pid_t TemporaryWriter(std::string_view name) {
  if (name.size() <= TemporaryPrefix.size() + TemporarySuffix.size() ||
      name.substr(0, TemporaryPrefix.size()) != TemporaryPrefix ||
      name.substr(name.size() - TemporarySuffix.size()) != TemporarySuffix) {
    return 0;
  }
  name.remove_prefix(TemporaryPrefix.size());
  name.remove_suffix(TemporarySuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return 0;
  if (PositiveNumber(name.substr(dash + 1), std::numeric_limits<unsigned>::max()) == 0) return 0;
  return static_cast<pid_t>(
      PositiveNumber(name.substr(0, dash), std::numeric_limits<pid_t>::max()));
}

// Removes one leftover if it still is one: a regular file (never through a link) of this
// user, whose writer is gone and which no writer holds locked.
void RemoveIfStale(int directoryFd, const char* name) {
  const pid_t writer = TemporaryWriter(name);
  if (writer <= 0) return;
  // A process of another user answers EPERM: it lives, and so does its file.
  if (::kill(writer, 0) == 0 || errno != ESRCH) return;
  const int fd = ::openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat named {};
  const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                     opened.st_uid == ::geteuid() &&
                     (LockWholeFile(fd, F_RDLCK) || !WholeFileLockBusy(errno)) &&
                     ::fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                     named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
  if (stale) (void)::unlinkat(directoryFd, name, 0);
  ::close(fd);
}

// A save cut short by a kill leaves its temporary file behind; the next save into the same
// directory clears what such saves left. Failures are not reported: the save goes on.
void RemoveStaleTemporaries(const std::filesystem::path& directory) {
  DIR* entries = ::opendir(directory.c_str());
  if (entries == nullptr) return;
  const int directoryFd = ::dirfd(entries);
  while (const dirent* entry = ::readdir(entries)) {
    if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) {
      RemoveIfStale(directoryFd, entry->d_name);
    }
  }
  ::closedir(entries);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. The data is already in place when this fails, so a
// failure here is not reported.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// The state of a file about to be replaced: whether it exists and its permission bits.
struct OldFile {
  bool Exists = false;
  struct stat Info {};
};

// errno when `destination` exists as a file this user may not write (replacing it by
// rename would ignore its permissions), else 0.
int ReplaceRefusal(const std::filesystem::path& destination, OldFile& old) {
  old.Exists = ::stat(destination.c_str(), &old.Info) == 0;
  if (old.Exists && S_ISREG(old.Info.st_mode) && ::access(destination.c_str(), W_OK) != 0) {
    return errno;
  }
  return 0;
}

// Fills a new temporary file in `directory` through `fill(fd)` (false with errno set on
// failure), with the permission bits of `old` when it is a regular file, and flushes it; it
// stays open and locked. Returns 0, or errno with the temporary file removed.
template <class Fill>
int MakeTemporary(const std::filesystem::path& directory, const OldFile& old, Fill&& fill,
                  TTemporaryFile& temporary) {
  if (const int error = temporary.Create(directory)) return error;
  auto fail = [&](int error) {
    temporary.Remove();
    return error;
  };
  const int fd = temporary.Fd();
  if (old.Exists && S_ISREG(old.Info.st_mode) && ::fchmod(fd, old.Info.st_mode & 07777) != 0) {
    return fail(errno);
  }
  if (!fill(fd)) return fail(errno);
  // What the disk has to say about the data, it says here; the file is closed only once it
  // is in place (or removed), with its lock.
  if (::fsync(fd) != 0) return fail(errno);
  return 0;
}

int WriteTemporary(const std::filesystem::path& directory, const OldFile& old,
                   std::span<const std::uint8_t> bytes, TTemporaryFile& temporary) {
  return MakeTemporary(
      directory, old, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); }, temporary);
}

// A copy of the file `source` in a temporary file of `directory`, to put back if a save
// that replaced it must be taken back.
int CopyToTemporary(const std::filesystem::path& source, const std::filesystem::path& directory,
                    const OldFile& old, TTemporaryFile& temporary) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return errno;
  const int error = MakeTemporary(
      directory, old,
      [&](int fd) {
        std::uint8_t buffer[65536];
        for (;;) {
          const ssize_t n = ::read(in, buffer, sizeof buffer);
          if (n < 0) {
            if (errno == EINTR) continue;
            return false;
          }
          if (n == 0) return true;
          if (!WriteAll(fd, buffer, static_cast<std::size_t>(n))) return false;
        }
      },
      temporary);
  ::close(in);
  return error;
}

// Tells the seam of the tests that a step of a save is done.
void Done(TSaveSteps* steps, SaveStep step) {
  if (steps != nullptr) steps->Done(step);
}

// Where the files of a pair's save go, and what is there before it.
struct PairPlaces {
  std::filesystem::path Destination;
  std::filesystem::path Directory;
  bool ReplaceCompanion = false;  // else the companion is removed
  std::filesystem::path CompanionDestination;
  std::filesystem::path CompanionDirectory;
  OldFile Old;
  OldFile OldCompanion;
  bool Restorable() const { return Old.Exists && S_ISREG(Old.Info.st_mode); }
};

// The temporary files of a pair's save: the new target, the new companion and the copy of
// the old target to put back. Whatever of them is still a temporary file when the save
// ends is removed, on every way out.
class TPairTemporaries {
 public:
  TPairTemporaries() = default;
  ~TPairTemporaries() { RemoveAll(); }
  TPairTemporaries(const TPairTemporaries&) = delete;
  TPairTemporaries& operator=(const TPairTemporaries&) = delete;

  void RemoveAll() {
    for (TTemporaryFile* file : {&Target, &Companion, &Backup}) file->Remove();
  }

  TTemporaryFile Target;
  TTemporaryFile Companion;
  TTemporaryFile Backup;
};

// The places of the pair; refuses a target or companion this user may not write.
FileResult PreparePair(const std::filesystem::path& target, const CompanionChange& companion,
                       PairPlaces& at) {
  at.Destination = Destination(target);
  at.Directory = DirectoryOf(at.Destination);
  at.ReplaceCompanion = companion.Bytes.has_value();
  // A companion that goes is removed by its own name: a link goes, not what it names.
  at.CompanionDestination = at.ReplaceCompanion ? Destination(companion.Target) : companion.Target;
  at.CompanionDirectory = DirectoryOf(at.CompanionDestination);
  if (const int error = ReplaceRefusal(at.Destination, at.Old)) return WriteFailure(target, error);
  if (at.ReplaceCompanion) {
    if (const int error = ReplaceRefusal(at.CompanionDestination, at.OldCompanion)) {
      return WriteFailure(companion.Target, error);
    }
  }
  return FileResult::Success(target);
}

// Every byte of the save on the disk before any file is replaced: the new target, the new
// companion and the copy of the old target, each flushed and locked until it is in place
// or removed.
FileResult WritePairTemporaries(const std::filesystem::path& target,
                                std::span<const std::uint8_t> bytes,
                                const CompanionChange& companion, const PairPlaces& at,
                                TPairTemporaries& temporaries, TSaveSteps* steps) {
  if (const int error = WriteTemporary(at.Directory, at.Old, bytes, temporaries.Target)) {
    return WriteFailure(target, error);
  }
  Done(steps, SaveStep::TemporaryWritten);
  if (at.ReplaceCompanion) {
    if (const int error = WriteTemporary(at.CompanionDirectory, at.OldCompanion, *companion.Bytes,
                                         temporaries.Companion)) {
      return WriteFailure(companion.Target, error);
    }
    Done(steps, SaveStep::CompanionWritten);
  }
  if (at.Restorable()) {
    if (const int error =
            CopyToTemporary(at.Destination, at.Directory, at.Old, temporaries.Backup)) {
      return WriteFailure(target, error);
    }
    Done(steps, SaveStep::BackupWritten);
  }
  return FileResult::Success(target);
}

// The target first. A save cut short between the two renames leaves the new target beside
// the former companion, which must tell by itself that it belongs to the former target
// (the marks file names the bytes of the experiment file it was saved with). A companion
// that cannot be put in place or removed takes the target back as it was.
FileResult PutPairInPlace(const std::filesystem::path& target, const CompanionChange& companion,
                          const PairPlaces& at, TPairTemporaries& temporaries, TSaveSteps* steps) {
  if (const int error = temporaries.Target.RenameTo(at.Destination)) {
    return WriteFailure(target, error);
  }
  Done(steps, SaveStep::TargetReplaced);
  int companionError = 0;
  if (at.ReplaceCompanion) {
    companionError = temporaries.Companion.RenameTo(at.CompanionDestination);
  } else if (::unlink(at.CompanionDestination.c_str()) != 0 && errno != ENOENT) {
    companionError = errno;
  }
  if (companionError != 0) {
    if (at.Restorable()) {
      (void)temporaries.Backup.RenameTo(at.Destination);
    } else if (!at.Old.Exists) {
      ::unlink(at.Destination.c_str());
    }
    Done(steps, SaveStep::TakenBack);
    temporaries.RemoveAll();
    SyncDirectory(at.Directory);
    return WriteFailure(companion.Target, companionError);
  }
  Done(steps, SaveStep::CompanionChanged);
  temporaries.RemoveAll();
  SyncDirectory(at.Directory);
  if (at.CompanionDirectory != at.Directory) SyncDirectory(at.CompanionDirectory);
  return FileResult::Success(target);
}

}  // namespace

FileResult WriteFileSafely(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           TSaveSteps* steps) {
  const std::filesystem::path destination = Destination(target);
  const std::filesystem::path directory = DirectoryOf(destination);

  OldFile old;
  if (const int error = ReplaceRefusal(destination, old)) return WriteFailure(target, error);

  // First, so that the room they take is free for this save.
  RemoveStaleTemporaries(directory);

  TTemporaryFile temporary;
  if (const int error = WriteTemporary(directory, old, bytes, temporary)) {
    return WriteFailure(target, error);
  }
  Done(steps, SaveStep::TemporaryWritten);
  if (const int error = temporary.RenameTo(destination)) {
    temporary.Remove();
    return WriteFailure(target, error);
  }
  Done(steps, SaveStep::TargetReplaced);
  SyncDirectory(directory);
  return FileResult::Success(target);
}

FileResult WriteFilePairSafely(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes,
                               const CompanionChange& companion, TSaveSteps* steps) {
  PairPlaces at;
  if (FileResult refused = PreparePair(target, companion, at); !refused) return refused;

  RemoveStaleTemporaries(at.Directory);
  if (at.ReplaceCompanion && at.CompanionDirectory != at.Directory) {
    RemoveStaleTemporaries(at.CompanionDirectory);
  }

  TPairTemporaries temporaries;
  if (FileResult failed = WritePairTemporaries(target, bytes, companion, at, temporaries, steps);
      !failed) {
    return failed;
  }
  return PutPairInPlace(target, companion, at, temporaries, steps);
}

FileResult WriteFileSafely(const std::filesystem::path& target, std::string_view text) {
  return WriteFileSafely(
      target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size()));
}

FileResult ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes,
                         std::vector<std::uint8_t>& bytes) {
  auto fail = [&](int error) {
    return FileResult::FromErrno(FileResult::Code::CannotRead, file, error);
  };
  bytes.clear();
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  // A pipe or device could block the program or never end.
  if (!S_ISREG(info.st_mode)) {
    return FileResult::Failure(FileResult::Code::CannotRead, file, "it is not a regular file");
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errno);

  // The size is a hint only: the file may change while it is read. One byte more lets
  // the end of the file show without growing the buffer.
  const std::size_t hint = static_cast<std::size_t>(info.st_size) + 1;
  bytes.resize(hint < maxBytes ? hint : maxBytes);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled >= maxBytes) break;
      bytes.resize(std::min(maxBytes, filled + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      bytes.clear();
      return fail(error);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(filled);
  return FileResult::Success(file);
}

bool IsMissingFile(const FileResult& result) {
  return result.Status == FileResult::Code::CannotRead && result.SystemError == ENOENT;
}
