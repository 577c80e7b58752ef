// The calibration file reader on arbitrary bytes: a table it accepts is the first 192
// bytes, unchanged, and takes part in the formula without trouble.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "calibration/calibration_file.h"
#include "records/record_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CalibrationReadResult r = ParseCalibrationBytes(std::span<const std::uint8_t>(data, size));
  if (r.Result != CalibrationReadResult::Outcome::Loaded) {
    if (size >= sizeof(CalibrationTable) || r.Problem.empty()) std::abort();
    return 0;
  }
  if (std::memcmp(RecordBytes(r.Table).data(), data, sizeof(CalibrationTable)) != 0) std::abort();
  volatile double pf = CalibratedCapacitance(r.Table, 1234.5, 17.0, 3.0);
  (void)pf;
  return 0;
}
