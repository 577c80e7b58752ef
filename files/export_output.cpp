// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/export_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/free_space.h"

namespace {

// A decimal descriptor number, as the names in a descriptor folder are; -1 for any other.
int DescriptorNumber(const std::string& name) {
  // Nine digits at most keep the sum below the limit of a 32-bit int: the largest name taken gives
  // 999999999.
  if (name.empty() || name.size() > 9) return -1;
  int value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The folder of this process's descriptors, as the system resolves its names:
// /proc/<pid>/fd, or /proc/<pid>/task/<tid>/fd for a thread's.
bool IsOwnDescriptorFolder(const std::filesystem::path& folder) {
  const std::filesystem::path own = "/proc/" + std::to_string(::getpid());
  if (folder.filename() != "fd") return false;
  const std::filesystem::path above = folder.parent_path();
  // The second form has two more levels: for /proc/1234/task/1240/fd, `above` is
  // /proc/1234/task/1240 and its parent is /proc/1234/task.
  return above == own || above.parent_path() == own / "task";
}

FileResult WriteFailure(const std::filesystem::path& file, int error) {
  return FileResult::FromErrno(FileResult::Code::CannotWrite, file, error);
}

}  // namespace

int OwnDescriptorOf(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  // As many links as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    const std::filesystem::path parent =
        current.has_parent_path() ? current.parent_path() : std::filesystem::path(".");
    // Only the parent is resolved, never the last name. Resolving /proc/self/fd/1 whole would lead
    // on to whatever the descriptor has open, and the number would be lost.
    const std::filesystem::path folder = std::filesystem::canonical(parent, ec);
    if (ec) return -1;
    const std::string name = current.filename().string();
    if (IsOwnDescriptorFolder(folder)) return DescriptorNumber(name);
    const std::filesystem::path named = folder / name;
    struct stat info {};
    // A name that is missing or is no link ends the search, since only a link can still lead into
    // the descriptor folder. For example, /dev/stdout is a link to /proc/self/fd/1, so the next
    // round finds the folder and returns 1.
    if (name.empty() || ::lstat(named.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return -1;
    const std::filesystem::path target = std::filesystem::read_symlink(named, ec);
    if (ec) return -1;
    // A relative link counts from the folder that holds it, not from the working directory.
    current = target.is_absolute() ? target : folder / target;
  }
  return -1;
}

OutputTarget FindOutputTarget(const std::filesystem::path& output) {
  if (output == "-") return {OutputKind::Descriptor, STDOUT_FILENO};
  // This must come before the stat, which follows links: with standard output redirected to a
  // file, /dev/stdout would look like a regular file and be classed as File.
  if (const int fd = OwnDescriptorOf(output); fd >= 0) return {OutputKind::Descriptor, fd};
  struct stat info {};
  // Not there (a dangling link included), or not to be looked at: a new file, and the
  // writer tells what is wrong.
  if (::stat(output.c_str(), &info) != 0) return {OutputKind::File, -1};
  if (S_ISDIR(info.st_mode)) return {OutputKind::Folder, -1};
  if (S_ISREG(info.st_mode)) return {OutputKind::File, -1};
  return {OutputKind::Stream, -1};
}

FileResult WriteToDescriptor(int fd, std::span<const std::uint8_t> bytes,
                             const std::filesystem::path& name) {
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      // A signal arrived before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return WriteFailure(name, errno);
    }
    // A pipe may take only part: if 60 of 100 bytes go out, the next round writes the remaining
    // 40.
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return FileResult::Success(name);
}

FileResult WriteIntoStream(const std::filesystem::path& output,
                           std::span<const std::uint8_t> bytes) {
  int fd = -1;
  do {
    // Without O_CREAT a name that has vanished is an error, not a new file. O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    fd = ::open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return WriteFailure(output, errno);
  struct stat info {};
  // The type is asked of the open descriptor, because the name may have come to mean something
  // else since it was classified. If fstat fails, the zeroed `info` is not a regular file and the
  // saved error is reported below.
  if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
    const int error = errno;
    ::close(fd);
    if (S_ISREG(info.st_mode)) {
      return FileResult::Failure(FileResult::Code::CannotWrite, output,
                                 "it became a regular file while it was opened");
    }
    return WriteFailure(output, error);
  }
  FileResult written = WriteToDescriptor(fd, bytes, output);
  // A close error counts only when the writing succeeded, so the first failure is the one
  // reported.
  if (::close(fd) != 0 && written && errno != EINTR) written = WriteFailure(output, errno);
  return written;
}

std::string_view OwnFileKind(const std::filesystem::path& file) {
  if (IsExperimentFile(file)) return "an experiment file";
  if (IsEventMarksFile(file)) return "an event marks file";
  return {};
}
