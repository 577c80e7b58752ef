// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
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

// The sound range of the two values in use; beyond it a table turns every reading into
// nonsense (a gain of 0 or below records nothing or negative capacitances, one of 1.7e38
// gives 1.7e38 pF). The zero offset is a mean reading less the zero reading, so it lies
// within the converter's raw scale of 16 bits either way; the gain covers twelve decades
// around the neutral 1 pF per raw unit (a 16-bit reading then spans 0.07 pF to 65 uF).
// The calibration file's reader refuses a table outside, and the calibration dialog never
// makes one.
inline constexpr double MaxZeroOffset = 65536.0;  // raw units, either sign
inline constexpr double MinGain = 1e-6;           // picofarads per raw unit
inline constexpr double MaxGain = 1e6;

// Whether a value, as it is stored (rounded to Real6), lies in its sound range. The bounds
// are compared as stored too, so that a typed 0.000001 counts as MinGain.
bool SoundZeroOffset(double rawUnits);
bool SoundGain(double picofaradsPerRawUnit);

// ((mean - zero) - ZeroOffsets[0]) * Gains[0] - vessel, in double; the caller rounds
// where it stores.
double CalibratedCapacitance(const CalibrationTable& table, double meanRaw, double zeroRaw,
                             double vesselPicofarads);
