// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Experiment files (*.frm): the points of an experiment and its method, as a stream of
// typed objects. All integers are 16-bit little-endian, all reals Real6:
//
//   0        2    50, the collection
//   2        2    Count: items that follow (points + 1)
//   4        2    Limit: capacity of the collection when written (16100 for the program's)
//   6        2    Delta: its growth step (0 for the program's)
//   8        14N  N point items: 630, Time (s), Capacitance (pF)
//   8 + 14N  734  the method item: 631, the 732-byte MethodRecord; always the last item
//
// The file of an experiment without points is 742 bytes long.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "files/file_result.h"
#include "files/free_space.h"
#include "records/data_collection.h"
#include "records/method_record.h"

inline constexpr std::uint16_t CollectionObjectType = 50;
inline constexpr std::uint16_t PointObjectType = 630;   // TDataPoint
inline constexpr std::uint16_t MethodObjectType = 631;  // TMethodObject, the method carrier

inline constexpr std::size_t CollectionHeaderSize = 8;
inline constexpr std::size_t PointItemSize = 14;
inline constexpr std::size_t MethodItemSize = 734;
inline constexpr std::size_t EmptyExperimentFileSize = CollectionHeaderSize + MethodItemSize;
// Points a file can hold: the collection's item limit less the method item.
inline constexpr int MaxFilePoints = DataCollection::MaxCollectionSize - 1;
inline constexpr std::size_t MaxExperimentFileSize =
    EmptyExperimentFileSize + PointItemSize * static_cast<std::size_t>(MaxFilePoints);
// Free bytes a save asks for before it writes anything.
inline constexpr std::uint64_t ExperimentSaveFreeSpace = 736;

// The size of the file of an experiment with `points` points.
constexpr std::size_t ExperimentFileSize(std::size_t points) {
  return EmptyExperimentFileSize + PointItemSize * points;
}

// An experiment as read from a file.
struct ExperimentLoadResult {
  FileResult Result;    // Ok, CannotRead or Damaged (Reason names what is wrong)
  DataCollection Data;  // the file's points, Limit and Delta; empty unless Ok
  MethodRecord Method;  // the method of the file's last item; all zero unless Ok
  // The size and check sum of the bytes read (unless Ok: nothing read, zero): what the
  // marks file saved with this experiment names.
  FileIdentity Identity;
};

// The file image of the points and the method: what SaveExperimentFile writes.
std::vector<std::uint8_t> ExperimentFileBytes(const DataCollection& data,
                                              const MethodRecord& method);

// What a file that does not begin as an experiment file is, in the messages.
inline constexpr std::string_view NotAnExperimentFile = "not a Kestrom experiment file";

// Reads an experiment from the bytes of a whole file. A file that is not one is refused
// (Damaged, Reason NotAnExperimentFile: its first object is not the collection), and so is a
// damaged file, whole (Damaged, nothing else filled): it is longer than the largest
// experiment file, ends early, holds an empty (type 0) or unknown item, more than 16380
// items or none, a method item anywhere but last or no method item last, a Count that does
// not match its bytes, or bytes after the last item. The reasons speak of points and the
// method, as the user knows the file ("the file is cut short, in point 3 of 4"). The
// collection gets the file's Limit (raised to Count when smaller) and Delta. `file` only
// names the file in the result.
ExperimentLoadResult ParseExperimentBytes(std::span<const std::uint8_t> bytes,
                                          const std::filesystem::path& file = {});

// Reads the experiment file `file` (opened for reading only; a read-only file loads).
// Blocks while the file is read.
ExperimentLoadResult LoadExperimentFile(const std::filesystem::path& file);

// True when `file` is a regular file (or a link to one) that begins as the stream does,
// with the collection's type number: an experiment file, whole or damaged, whatever its
// name. Only its first two bytes are read.
bool IsExperimentFile(const std::filesystem::path& file);

// Writes the points and the method to `file` through the safe writer, replacing a file of
// that name. FullDisk when the file's directory has fewer than 736 bytes free (or its
// free space cannot be read); Refused when there are more points than a file can hold
// (MaxFilePoints); CannotWrite with the reason otherwise. On any failure the old file is
// unchanged. Blocks until the data is on the disk.
FileResult SaveExperimentFile(const std::filesystem::path& file, const DataCollection& data,
                              const MethodRecord& method, TFreeSpace& space = SystemFreeSpace());
