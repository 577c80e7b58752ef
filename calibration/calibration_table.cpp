// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "calibration/calibration_table.h"

#include <cmath>

CalibrationTable DefaultCalibrationTable() {
  CalibrationTable t;
  // Offset 0 and gain 1 make CalibratedCapacitance return the mean less the zero reading and the
  // vessel's capacitance.
  for (int i = 0; i < 8; ++i) {
    t.AuxOffsets[i].Set(0.0);
    t.AuxGains[i].Set(1.0);
    t.ZeroOffsets[i].Set(0.0);
    t.Gains[i].Set(1.0);
  }
  return t;
}

bool SoundZeroOffset(double rawUnits) {
  // Judged as a Real6 will hold it, so a value that rounds onto a bound passes.
  const double stored = RoundReal6(rawUnits);
  return std::isfinite(rawUnits) && stored >= -MaxZeroOffset && stored <= MaxZeroOffset;
}

bool SoundGain(double picofaradsPerRawUnit) {
  const double stored = RoundReal6(picofaradsPerRawUnit);
  // The bounds are rounded too: 0.000001 has no exact binary form, and its stored value might
  // otherwise compare as below the minimum.
  return std::isfinite(picofaradsPerRawUnit) && stored >= RoundReal6(MinGain) &&
         stored <= RoundReal6(MaxGain);
}

double CalibratedCapacitance(const CalibrationTable& table, double meanRaw, double zeroRaw,
                             double vesselPicofarads) {
  // long double: the formula is evaluated wider than it is stored.
  const long double m = meanRaw;
  const long double z = zeroRaw;
  const long double offset = table.ZeroOffsets[0].Get();
  const long double gain = table.Gains[0].Get();
  // The vessel is subtracted after the gain, in picofarads: mean 1200, zero 100, offset 50, gain
  // 0.5 and vessel 25 give 1050 * 0.5 - 25 = 500.
  return static_cast<double>(((m - z) - offset) * gain - vesselPicofarads);
}
