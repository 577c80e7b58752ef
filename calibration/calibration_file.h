// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The calibration file "kapmod.cal": exactly one 192-byte CalibrationTable, read at
// start-up from the current directory and written from the calibration dialog into the
// start-up directory.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "calibration/calibration_table.h"
#include "files/file_result.h"

inline constexpr const char* CalibrationFileName = "kapmod.cal";

struct CalibrationReadResult {
  enum class Outcome { Missing, Loaded, Unusable };
  Outcome Result = Outcome::Missing;
  std::string Problem;  // for Unusable: why the file was not used
  CalibrationTable Table;
  std::filesystem::path File;  // the file that was looked for
};

// Reads "kapmod.cal" from `directory`; a missing file, one that cannot be read whole, or
// one whose zero offset or gain in use is outside its sound range (SoundZeroOffset,
// SoundGain) gives the neutral table, and for the last two Unusable with the reason. Only
// the first 192 bytes of a longer file are read; the entries that take no part in the
// formula are not judged.
CalibrationReadResult ReadCalibration(const std::filesystem::path& directory);

// The same from the bytes of a file (at least its first 192 bytes); never Missing.
// `bytes` may be of any length.
CalibrationReadResult ParseCalibrationBytes(std::span<const std::uint8_t> bytes);

// Why the zero offset or the gain in use of `table` is outside its sound range, as the
// reader says it ("its gain of 0 pF per raw unit is outside 0.000001 to 1000000"); empty
// when both are sound.
std::string UnsoundCalibrationText(const CalibrationTable& table);

// The sound ranges as the messages write them: "-65536 to 65536", "0.000001 to 1000000".
std::string ZeroOffsetRangeText();
std::string GainRangeText();

// Writes the 192 bytes of `table` to "kapmod.cal" in `directory` through the safe writer,
// replacing the old file; on failure (CannotWrite with the reason) the old file is
// unchanged. Blocks until the data is on the disk.
FileResult WriteCalibration(const std::filesystem::path& directory, const CalibrationTable& table);
