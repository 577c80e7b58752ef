// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The free-space seam: how many bytes a write into a directory may still use. The program
// uses SystemFreeSpace(); tests install a TFixedFreeSpace to play a full disk.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "files/file_result.h"

class TFreeSpace {
 public:
  virtual ~TFreeSpace() = default;
  // Bytes available to this user in the file system holding `directory`, or nullopt when
  // that cannot be found out. May block briefly on a slow or network file system.
  virtual std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& directory) = 0;
};

// The real one: statvfs of the directory (available blocks times the fragment size).
TFreeSpace& SystemFreeSpace();

// A fixed answer; nullopt plays a file system whose free space cannot be read.
class TFixedFreeSpace : public TFreeSpace {
 public:
  explicit TFixedFreeSpace(std::optional<std::uint64_t> bytes) : Bytes(bytes) {}
  std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& directory) override {
    LastDirectory = directory;
    return Bytes;
  }

  std::optional<std::uint64_t> Bytes;
  std::filesystem::path LastDirectory;  // the directory of the latest question
};

// The directory a file is written into: its parent, or "." for a bare file name.
std::filesystem::path DirectoryOf(const std::filesystem::path& file);

// True when the directory of `file` has at least `needed` bytes available; false when it
// has fewer or its free space cannot be read.
bool HasFreeSpace(const std::filesystem::path& file, std::uint64_t needed, TFreeSpace& space);

// The folder a new `file` would be made in: Ok when it is a folder; otherwise CannotWrite
// naming `file`, with the reason naming the folder ("the folder out: No such file or
// directory"), so that a missing folder is not taken for a full disk.
FileResult CheckOutputFolder(const std::filesystem::path& file);

// The checks before a write of about `needed` bytes into `file`: its folder is there
// (CheckOutputFolder), then it has room (FullDisk, "the disk is full", otherwise).
FileResult RoomToWrite(const std::filesystem::path& file, std::uint64_t needed, TFreeSpace& space);
