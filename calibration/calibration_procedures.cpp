#include "calibration/calibration_procedures.h"

#include <cmath>
#include <optional>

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

// The sum of 1000 readings, each after a 0.5 ms wait.
double SumOfReadings(const CalibrationModules& m) {
  const Real6 gap = WriteReal6(ReadingGapMs);
  double s = 0;
  for (int i = 0; i < CalibrationReadings; ++i) {
    m.Ticklib.TicklibDelay(gap);
    s += m.Kapmod.KapmodRead();
  }
  return s;
}

}  // namespace

void RunZeroing(CalibrationTable& table, const CalibrationModules& modules,
                const CalibrationProgress& progress) {
  if (progress) progress(ZeroingProgress);
  SetOutputs(modules);
  const double z = modules.Kapmod.KapmodZero().Get();
  Prepare(modules);
  const double s = SumOfReadings(modules);
  table.ZeroOffsets[0].Set(s / CalibrationReadings - z);
  if (progress) progress("");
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
  const double s = SumOfReadings(modules);
  // The capacitor in nanofarads as the present calibration reads it.
  const double gain = table.Gains[0].Get();
  const double t =
      RoundReal6(((s / CalibrationReadings - z) - table.ZeroOffsets[0].Get()) * 0.001 * gain);
  // t of 0 (the reading equals zero reading plus offset, or the gain is 0) would divide by
  // zero; a negative, overflowing or vanishing gain would turn every reading into nonsense.
  const double newGain = t != 0 ? gain * c / t : 0.0;
  const bool usable =
      std::isfinite(newGain) && newGain > 0 && FitsReal6(newGain) && RoundReal6(newGain) > 0;
  if (usable) table.Gains[0].Set(newGain);
  if (progress) progress("");
  return usable ? RangeOutcome::Done : RangeOutcome::InvalidResult;
}

std::string ZeroOffsetText(const CalibrationTable& table) {
  return FormatFixed(table.ZeroOffsets[0].Get(), 2);
}

std::string GainText(const CalibrationTable& table) { return FormatFixed(table.Gains[0].Get(), 6); }

void TakeTypedValues(CalibrationTable& table, std::string_view zeroText,
                     std::string_view gainText) {
  // A number the stored format would keep as its largest value is ignored, as a text that is
  // no number: it would turn every reading into nonsense.
  const auto take = [](Real6& value, std::string_view text) {
    const std::optional<double> typed = ReadRealText(text);
    if (typed && FitsReal6(*typed)) value.Set(*typed);
  };
  take(table.ZeroOffsets[0], zeroText);
  take(table.Gains[0], gainText);
}
