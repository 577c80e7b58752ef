// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The calibration file reader on arbitrary bytes: a table it accepts is the first 192
// bytes, unchanged, with a sound zero offset and gain, and takes part in the formula without
// trouble; a table it refuses says why and leaves the neutral one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "calibration/calibration_file.h"
#include "records/record_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CalibrationReadResult r = ParseCalibrationBytes(std::span<const std::uint8_t>(data, size));
  if (r.Result != CalibrationReadResult::Outcome::Loaded) {
    if (r.Problem.empty()) std::abort();
    if (RecordBytes(r.Table) != RecordBytes(DefaultCalibrationTable())) std::abort();
    // A whole table is refused only for its values in use.
    if (size >= sizeof(CalibrationTable) && r.Problem.rfind("its ", 0) != 0) std::abort();
    return 0;
  }
  if (std::memcmp(RecordBytes(r.Table).data(), data, sizeof(CalibrationTable)) != 0) std::abort();
  if (!SoundZeroOffset(r.Table.ZeroOffsets[0].Get()) || !SoundGain(r.Table.Gains[0].Get())) {
    std::abort();
  }
  const double pf = CalibratedCapacitance(r.Table, 65535.0, 0.0, 0.0);
  if (!std::isfinite(pf) || !FitsReal6(pf)) std::abort();
  return 0;
}
