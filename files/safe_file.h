// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's only way to write a file, and its way to read one whole.
//
// WriteFileSafely writes into a temporary file in the target's directory, flushes it to
// the disk (fsync) and renames it over the target, so a failure never leaves a
// half-written or emptied target: the old file survives and the temporary file is
// removed. Both functions block until the disk has answered.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "files/file_result.h"

// The steps of a save, in their order. A save of one file: TemporaryWritten, TargetReplaced.
// A save of a pair (WriteFilePairSafely) also writes the companion's and the backup's
// temporary files, then changes the companion; when the companion cannot be changed, the
// target is taken back instead.
enum class SaveStep {
  TemporaryWritten,  // the target's new contents are in a temporary file, flushed
  CompanionWritten,  // the companion's new contents too (not when it is to be removed)
  BackupWritten,     // a copy of the old target too (when there is one)
  TargetReplaced,    // the target is renamed into place
  CompanionChanged,  // the companion is renamed into place, or removed: the save is whole
  TakenBack,         // the companion could not be changed: the old target is back in place
};

// Told of each step of a save once it is done, before the next begins: the seam through
// which a test stops a save, or kills it, between two steps. The program passes none.
class TSaveSteps {
 public:
  virtual ~TSaveSteps() = default;
  // May block; the save waits meanwhile.
  virtual void Done(SaveStep step) = 0;
};

// Replaces (or creates) `target` with `bytes`. A symbolic link is followed, so the link
// stays and the file it names is replaced. An existing target keeps its permission bits;
// a target this user may not write is refused as a plain write would be. Failures:
// CannotWrite with the strerror text.
//
// The temporary file is named ".kestrom-<pid>-<n>.tmp" and locked (an open file
// description lock) from its creation until it is renamed into place or removed. A save
// killed part way leaves it behind, a complete or partial copy of that save; before it
// writes, every save removes such leftovers from the directory it writes into: regular files
// of this user with exactly that name, whose process no longer exists and that no save holds
// locked. Links, directories, other names, other users' files and the files of living
// processes stay. The lock is what counts where the process id cannot tell (a save in
// another PID namespace, such as a container, or on another machine sharing the directory);
// where the file system has no locks, the process ids are all there is.
FileResult WriteFileSafely(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           TSaveSteps* steps = nullptr);
FileResult WriteFileSafely(const std::filesystem::path& target, std::string_view text);

// The second file of a pair written together: a file that belongs to the target (the
// event marks beside an experiment).
struct CompanionChange {
  std::filesystem::path Target;
  // Its new contents; nothing: the file is removed (a missing one is left missing).
  std::optional<std::span<const std::uint8_t>> Bytes;
};

// Replaces `target` with `bytes` and, in the same save, replaces or removes the companion,
// so that a failure at any step leaves both files as they were. Links, permissions and
// temporary files as for WriteFileSafely; a companion that is removed goes by its own name
// (a link goes, the file it names stays).
//
// The order: the new contents of both are written into temporary files and flushed, and a
// copy of the old target is kept in another; only then is the target renamed into place,
// then the companion renamed or removed. If the companion cannot be put in place or
// removed, the old target is put back (or the new one removed when there was none). So the
// disk can fail only before anything is replaced, and a save killed between the two steps
// leaves the new target beside the former companion: a companion must name the target it
// belongs to (the marks file names its experiment file's size and CRC-32). Failures: CannotWrite
// naming the file (target or companion) that failed, with the strerror text.
FileResult WriteFilePairSafely(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes,
                               const CompanionChange& companion, TSaveSteps* steps = nullptr);

// Reads the first `maxBytes` bytes of `file` (all of it when shorter) into `bytes`; the
// file is opened for reading only. Failures: CannotRead with the strerror text (a missing
// file gives "No such file or directory"; a directory or device is refused).
FileResult ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes,
                         std::vector<std::uint8_t>& bytes);

// True when ReadFileBytes failed because the file does not exist.
bool IsMissingFile(const FileResult& result);
