#pragma once
// The calibration file "kapmod.cal": exactly one 192-byte CalibrationTable.

#include <filesystem>
#include <string>

#include "calibration/calibration_table.h"

inline constexpr const char* CalibrationFileName = "kapmod.cal";

struct CalibrationReadResult {
  enum class Outcome { Missing, Loaded, Unusable };
  Outcome Result = Outcome::Missing;
  std::string Problem;  // for Unusable: why the file was not used
  CalibrationTable Table;
};

// Reads "kapmod.cal" from `directory`; a missing file or one that cannot be read whole
// gives the neutral table.
CalibrationReadResult ReadCalibration(const std::filesystem::path& directory);
