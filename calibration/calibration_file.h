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

// Reads "kapmod.cal" from `directory`; a missing file or one that cannot be read whole
// gives the neutral table. Only the first 192 bytes of a longer file are read.
CalibrationReadResult ReadCalibration(const std::filesystem::path& directory);

// The same from the bytes of a file (at least its first 192 bytes); never Missing.
CalibrationReadResult ParseCalibrationBytes(std::span<const std::uint8_t> bytes);

// Writes the 192 bytes of `table` to "kapmod.cal" in `directory` through the safe writer,
// replacing the old file; on failure (CannotWrite with the reason) the old file is
// unchanged. Blocks until the data is on the disk.
FileResult WriteCalibration(const std::filesystem::path& directory, const CalibrationTable& table);
