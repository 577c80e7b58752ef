#pragma once
// The converter calibration: 192 bytes, four arrays of eight Real6, the content of the
// calibration file. Only ZeroOffsets[0] and Gains[0] take part in any computation; the
// other entries are carried along unchanged.

#include <cstddef>

#include "records/real6.h"

struct CalibrationTable {
  Real6 AuxOffsets[8];
  Real6 AuxGains[8];
  Real6 ZeroOffsets[8];  // raw converter units; entry 0 in use
  Real6 Gains[8];        // picofarads per raw unit; entry 0 in use
};
static_assert(sizeof(CalibrationTable) == 192);
static_assert(offsetof(CalibrationTable, ZeroOffsets) == 96);

// The neutral table: offsets 0, gains 1.0.
CalibrationTable DefaultCalibrationTable();

// ((mean - zero) - ZeroOffsets[0]) * Gains[0] - vessel, in double; the caller rounds
// where it stores.
double CalibratedCapacitance(const CalibrationTable& table, double meanRaw, double zeroRaw,
                             double vesselPicofarads);
