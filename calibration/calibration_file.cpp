#include "calibration/calibration_file.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "records/record_bytes.h"

CalibrationReadResult ReadCalibration(const std::filesystem::path& directory) {
  CalibrationReadResult r;
  r.Table = DefaultCalibrationTable();
  const std::filesystem::path path = directory / CalibrationFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return r;
  r.Result = CalibrationReadResult::Outcome::Unusable;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.Problem = "the file cannot be opened";
    return r;
  }
  std::vector<std::uint8_t> bytes(sizeof(CalibrationTable));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
    r.Problem = "the file is shorter than 192 bytes";
    return r;
  }
  RecordFromBytes(std::span<const std::uint8_t>(bytes), r.Table);
  r.Result = CalibrationReadResult::Outcome::Loaded;
  return r;
}
