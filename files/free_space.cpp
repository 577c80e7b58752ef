// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/free_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace {

class TSystemFreeSpace : public TFreeSpace {
 public:
  std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& directory) override {
    struct statvfs s {};
    if (::statvfs(directory.c_str(), &s) != 0) return std::nullopt;
    // Both factors are widened before multiplying, so the product is not cut off where the
    // system's types are 32 bits wide. f_bavail leaves out blocks reserved for privileged users.
    return static_cast<std::uint64_t>(s.f_bavail) * static_cast<std::uint64_t>(s.f_frsize);
  }
};

}  // namespace

TFreeSpace& SystemFreeSpace() {
  // Built on the first call and kept until the program ends, so the reference stays valid for
  // callers that hold it.
  static TSystemFreeSpace space;
  return space;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

bool HasFreeSpace(const std::filesystem::path& file, std::uint64_t needed, TFreeSpace& space) {
  const std::optional<std::uint64_t> available = space.AvailableBytes(DirectoryOf(file));
  // An unknown amount counts as no room; exactly `needed` bytes is enough.
  return available && *available >= needed;
}

FileResult CheckOutputFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = DirectoryOf(file);
  struct stat info {};
  int error = 0;
  if (::stat(folder.c_str(), &info) != 0) {
    error = errno;
  } else if (!S_ISDIR(info.st_mode)) {
    // Here stat succeeded and set no errno, so the fitting error is supplied by hand.
    error = ENOTDIR;
  }
  if (error == 0) return FileResult::Success(file);
  FileResult result = FileResult::FromErrno(FileResult::Code::CannotWrite, file, error);
  // Only the text gains the folder's name; SystemError keeps the number.
  result.Reason = "the folder " + folder.string() + ": " + result.Reason;
  return result;
}

FileResult RoomToWrite(const std::filesystem::path& file, std::uint64_t needed, TFreeSpace& space) {
  // The folder comes first because the space query also fails for a missing folder, and any failed
  // query ends as FullDisk below.
  if (FileResult folder = CheckOutputFolder(file); !folder) return folder;
  if (!HasFreeSpace(file, needed, space)) {
    return FileResult::Failure(FileResult::Code::FullDisk, file, "the disk is full");
  }
  return FileResult::Success(file);
}
