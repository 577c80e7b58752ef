/*
 * Turns the calibration file into a table and back. Reading fetches the bytes, then hands them to
 * the parser; a failure at either step is reported in the result, not thrown from here, beside a
 * default table.
 */
#include "calibration/calibration_file.h"

#include <vector>

#include "files/safe_file.h"
#include "records/record_bytes.h"

CalibrationReadResult ParseCalibrationBytes(std::span<const std::uint8_t> bytes) {
  CalibrationReadResult r;
  r.Table = DefaultCalibrationTable();
  if (!RecordFromBytes(bytes, r.Table)) {
    r.Result = CalibrationReadResult::Outcome::Unusable;
    r.Problem = "the file is shorter than " + std::to_string(sizeof(CalibrationTable)) + " bytes";
    return r;
  }
  r.Result = CalibrationReadResult::Outcome::Loaded;
  return r;
}

CalibrationReadResult ReadCalibration(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / CalibrationFileName;
  std::vector<std::uint8_t> bytes;
  const FileResult read = ReadFileBytes(path, sizeof(CalibrationTable), bytes);
  CalibrationReadResult r;
  if (read) {
    r = ParseCalibrationBytes(bytes);
  } else {
    r.Table = DefaultCalibrationTable();
    // A missing file gets its own outcome and no Problem text; other read failures pass on the
    // reader's reason.
    if (IsMissingFile(read)) {
      r.Result = CalibrationReadResult::Outcome::Missing;
    } else {
      r.Result = CalibrationReadResult::Outcome::Unusable;
      r.Problem = read.Reason;
    }
  }
  // Set last, because the assignment from ParseCalibrationBytes replaces the whole result, whose
  // File is empty.
  r.File = path;
  return r;
}

FileResult WriteCalibration(const std::filesystem::path& directory, const CalibrationTable& table) {
  const auto image = RecordBytes(table);
  // The span only views the local image, which must therefore outlive the write.
  return WriteFileSafely(directory / CalibrationFileName, std::span<const std::uint8_t>(image));
}
