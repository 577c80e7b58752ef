// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "calibration/calibration_procedures.h"

#include <cmath>
#include <optional>

#include "calibration/calibration_file.h"
#include "records/real6.h"
#include "units/number_text.h"

namespace {

constexpr double OutputALevel = 0.05;  // volts during a calibration
constexpr double SettleMs = 50.0;
constexpr double PrepareMs = 100.0;
constexpr double ReadingGapMs = 0.5;
constexpr std::uint8_t CalibrationElectrodes = 2;

// The outputs set and the first settling delay: common start of both procedures.
void SetOutputs(const CalibrationModules& m) {
  m.Voltan.VoltanSetOutputA(WriteReal6(OutputALevel));
  m.Voltan.VoltanSetOutputB(WriteReal6(0.0));
  m.Ticklib.TicklibDelay(WriteReal6(SettleMs));
}

void Prepare(const CalibrationModules& m) {
  m.Kapmod.KapmodSetElectrodes(CalibrationElectrodes);
  m.Kapmod.KapmodPrepare();
  m.Ticklib.TicklibDelay(WriteReal6(PrepareMs));
}

// The mean of 1000 readings, each after a 0.5 ms wait, over those that answered; nothing
// when fewer than half answered (a converter that drops out or has gone away reads 0, and
// a mean that mixed those in would calibrate every later point wrong).
std::optional<double> MeanOfReadings(const CalibrationModules& m) {
  const Real6 gap = WriteReal6(ReadingGapMs);
  double s = 0;
  std::int32_t answered = 0;
  for (int i = 0; i < CalibrationReadings; ++i) {
    m.Ticklib.TicklibDelay(gap);
    const std::uint16_t reading = m.Kapmod.KapmodRead();
    if (!ReadingAnswered(reading)) continue;
    s += reading;
    ++answered;
  }
  if (!EnoughAnswered(answered, CalibrationReadings)) return std::nullopt;
  return s / answered;
}

}  // namespace

ZeroingOutcome RunZeroing(CalibrationTable& table, const CalibrationModules& modules,
                          const CalibrationProgress& progress) {
  if (progress) progress(ZeroingProgress);
  SetOutputs(modules);
  const double z = modules.Kapmod.KapmodZero().Get();
  Prepare(modules);
  const std::optional<double> mean = MeanOfReadings(modules);
  if (progress) progress("");
  if (!mean) return ZeroingOutcome::NoAnswer;
  // The mean lies within the raw scale; a zero reading beyond it (a driver outside its
  // contract) would give an offset that makes nonsense of every reading.
  const double offset = *mean - z;
  const bool usable = SoundZeroOffset(offset);
  if (usable) table.ZeroOffsets[0].Set(offset);
  return usable ? ZeroingOutcome::Done : ZeroingOutcome::InvalidResult;
}

RangeOutcome RunRangeCalibration(CalibrationTable& table, std::string_view capacitanceText,
                                 const CalibrationModules& modules,
                                 const CalibrationProgress& progress) {
  // A text that is no number counts as 0; an overflowing one is no capacitance either.
  const double c = ReadRealText(capacitanceText).value_or(0.0);
  if (!(c > 0) || !std::isfinite(c)) return RangeOutcome::InvalidCapacitance;

  if (progress) progress(RangeProgress);
  SetOutputs(modules);
  const double z = modules.Kapmod.KapmodZero().Get();
  modules.Ticklib.TicklibDelay(WriteReal6(PrepareMs));
  Prepare(modules);
  const std::optional<double> mean = MeanOfReadings(modules);
  if (!mean) {
    if (progress) progress("");
    return RangeOutcome::NoAnswer;
  }
  // The capacitor in nanofarads as the present calibration reads it.
  const double gain = table.Gains[0].Get();
  const double t = RoundReal6(((*mean - z) - table.ZeroOffsets[0].Get()) * 0.001 * gain);
  // t of 0 (the reading equals zero reading plus offset) would divide by zero; a negative,
  // overflowing or vanishing gain would turn every reading into nonsense.
  const double newGain = t != 0 ? gain * c / t : 0.0;
  const bool usable = SoundGain(newGain);
  if (usable) table.Gains[0].Set(newGain);
  if (progress) progress("");
  return usable ? RangeOutcome::Done : RangeOutcome::InvalidResult;
}

std::string ZeroOffsetText(const CalibrationTable& table) {
  return FormatFixed(table.ZeroOffsets[0].Get(), 2);
}

std::string GainText(const CalibrationTable& table) { return FormatFixed(table.Gains[0].Get(), 6); }

std::string TakeTypedValues(CalibrationTable& table, std::string_view zeroText,
                            std::string_view gainText) {
  std::string refused;
  const auto take = [&refused](Real6& value, std::string_view text, bool (*sound)(double),
                               const std::string& why) {
    const std::optional<double> typed = ReadRealText(text);
    if (!typed) return;
    if (sound(*typed)) {
      value.Set(*typed);
      return;
    }
    if (!refused.empty()) refused += "\n";
    refused += why;
  };
  take(table.ZeroOffsets[0], zeroText, SoundZeroOffset,
       "Invalid value of Zero: the zero offset must be from " + ZeroOffsetRangeText() +
           " raw units.");
  take(table.Gains[0], gainText, SoundGain,
       "Invalid value of Cal: the gain must be from " + GainRangeText() + " pF per raw unit.");
  return refused;
}
