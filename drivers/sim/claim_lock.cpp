// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/claim_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "files/whole_file_lock.h"

namespace {

constexpr std::size_t OwnerMax = 255;

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteOwner(int fd, const std::string& text) {
  if (ftruncate(fd, 0) != 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReadOwner(int fd) {
  char buffer[OwnerMax];
  ssize_t n;
  do {
    n = pread(fd, buffer, sizeof buffer, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return {};
  // The file is outside our control: stop at a NUL and never beyond 255 bytes.
  const std::size_t length = strnlen(buffer, static_cast<std::size_t>(n));
  return std::string(buffer, length);
}

}  // namespace

TClaimLock::TClaimLock(std::filesystem::path file) : File(std::move(file)) {}

TClaimLock::~TClaimLock() { Release(); }

void TClaimLock::Claim(std::string_view owner) {
  if (owner.empty()) {
    Release();
    return;
  }
  const std::string text(owner.substr(0, OwnerMax));
  if (HeldHere) {
    OwnText = text;
    if (Fd >= 0 && !WriteOwner(Fd, text)) LastProblem = ErrnoText("cannot write", File);
    return;
  }
  if (File.empty()) {
    HeldHere = true;
    OwnText = text;
    return;
  }
  const int fd = open(File.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Without the file the claim still works for this program; others just cannot see it.
    LastProblem = ErrnoText("cannot open", File);
    HeldHere = true;
    OwnText = text;
    return;
  }
  if (!LockWholeFile(fd, F_WRLCK)) {
    const bool busy = WholeFileLockBusy(errno);
    if (!busy) LastProblem = ErrnoText("cannot lock", File);
    close(fd);
    if (!busy) {
      HeldHere = true;
      OwnText = text;
    }
    return;  // held by someone else: the claim does not change hands
  }
  LastProblem.clear();
  if (!WriteOwner(fd, text)) LastProblem = ErrnoText("cannot write", File);
  Fd = fd;
  HeldHere = true;
  OwnText = text;
}

std::string TClaimLock::Owner() {
  if (HeldHere) return OwnText;
  if (File.empty()) return {};
  const int fd = open(File.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};  // never claimed on this machine
  std::string owner;
  // A holder writes its text right after taking the lock: give it a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (!WholeFileLockedElsewhere(fd).value_or(false)) break;
    owner = ReadOwner(fd);
    if (!owner.empty()) break;
    if (attempt == 49) owner = "unknown program";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  close(fd);
  return owner;
}

void TClaimLock::Release() {
  if (Fd >= 0) {
    // Empty the text first so that a reader never takes a stale name for a live claim.
    if (ftruncate(Fd, 0) != 0) LastProblem = ErrnoText("cannot empty", File);
    close(Fd);  // drops the lock
    Fd = -1;
  }
  HeldHere = false;
  OwnText.clear();
}

std::filesystem::path DefaultLockDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  // A variable left over from another session may name a directory that is gone.
  if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime, error)) {
    return std::filesystem::path(runtime) / "kestrom";
  }
  return std::filesystem::path("/tmp") / ("kestrom-" + std::to_string(getuid()));
}

std::string PrepareLockDirectory(const std::filesystem::path& directory) {
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    return ErrnoText("cannot create", directory);
  }
  struct stat info {};
  if (lstat(directory.c_str(), &info) != 0) return ErrnoText("cannot examine", directory);
  if (!S_ISDIR(info.st_mode)) return directory.string() + " is not a directory";
  if (info.st_uid != getuid()) return directory.string() + " belongs to another user";
  if ((info.st_mode & 077) != 0) return directory.string() + " is open to other users";
  return {};
}
