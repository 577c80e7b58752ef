// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The calibration procedures of the calibration dialog and the reading and writing of its
// two number fields. Both procedures drive the modules directly (claimed by the caller) and
// change only the table they are given, the dialog's copy.
//
// Each procedure takes 1000 readings with a 0.5 ms wait before each and blocks until it is
// done (about half a second on the simulated modules, plus the 150 to 250 ms of settling
// delays). Plain C++ on the window's one thread.

#include <functional>
#include <string>
#include <string_view>

#include "calibration/calibration_table.h"
#include "drivers/modules.h"

// The dialog's texts: caption, progress line (field 107), messages.
inline constexpr const char* CalibrationCaption = "Capacitance calibration";
inline constexpr const char* ZeroingProgress = "Zeroing ...";
inline constexpr const char* RangeProgress = "Calibration";
inline constexpr const char* InvalidCapacitanceText = "Invalid value of capacitance";
// A measured capacitor that gives no gain in the sound range (it reads as nothing, or below
// the zero offset, or the typed capacitance is far from what it reads): the gain is kept.
inline constexpr const char* InvalidCalibrationText =
    "Invalid result of calibration; the gain is unchanged.";
// A zeroing whose offset lies beyond the converter's raw scale (only a zero reading outside
// that scale gives one): the offset is kept.
inline constexpr const char* InvalidZeroingText =
    "Invalid result of zeroing; the zero offset is unchanged.";
// Fewer than half of a procedure's readings answered (a converter that drops out or has
// gone away reads 0): nothing is measured, the table is kept.
inline constexpr const char* ConverterNoAnswerText =
    "The capacitance converter did not answer (most of its readings were 0); the calibration "
    "is unchanged.";
inline constexpr const char* SaveCalibrationQuestion = "Save the calibration file KAPMOD.CAL?";

inline constexpr int CalibrationReadings = 1000;

// The modules, all three present and claimed for the program.
struct CalibrationModules {
  TKapmod& Kapmod;
  TVoltan& Voltan;
  TTicklib& Ticklib;
};

// Called with the progress text before the first module call of a procedure, and with ""
// after its last one. The dialog shows it in field 107 and repaints.
using CalibrationProgress = std::function<void(std::string_view text)>;

enum class ZeroingOutcome {
  Done,           // ZeroOffsets[0] changed
  InvalidResult,  // the procedure ran, but the offset is not sound; nothing changed
  NoAnswer,       // fewer than half of the readings answered; nothing changed
};

// ZeroOffsets[0] of `table` = mean of 1000 raw readings less the zero reading, when that is
// a sound offset (SoundZeroOffset). The mean is over the readings that answered (not 0), and
// is taken only when at least half of them did.
ZeroingOutcome RunZeroing(CalibrationTable& table, const CalibrationModules& modules,
                          const CalibrationProgress& progress);

enum class RangeOutcome {
  Done,                // Gains[0] changed
  InvalidCapacitance,  // the text is no capacitance above 0; nothing ran, nothing changed
  InvalidResult,       // the procedure ran, but gives no sound gain (SoundGain); nothing changed
  NoAnswer,            // fewer than half of the readings answered; nothing changed
};

// Gains[0] of `table` so that the capacitor of `capacitanceText` nanofarads (a plain number)
// reads as that value with the present zero offset and gain; its readings are averaged as
// the zeroing's are.
RangeOutcome RunRangeCalibration(CalibrationTable& table, std::string_view capacitanceText,
                                 const CalibrationModules& modules,
                                 const CalibrationProgress& progress);

// The texts of fields 108 (ZeroOffsets[0], 2 decimals) and 109 (Gains[0], 6 decimals).
std::string ZeroOffsetText(const CalibrationTable& table);
std::string GainText(const CalibrationTable& table);

// Takes the typed fields 108 and 109 into the table. A text that is no number keeps the
// value it would have replaced, without a word. A number outside the sound range of its
// value (SoundZeroOffset, SoundGain) keeps it too, and is named in the text returned, which
// the dialog shows ("Invalid value of Cal: the gain must be from 0.000001 to 1000000 pF per
// raw unit."); empty when nothing typed was refused. So the dialog never holds, uses or
// saves a table the calibration file's reader would refuse.
[[nodiscard]] std::string TakeTypedValues(CalibrationTable& table, std::string_view zeroText,
                                          std::string_view gainText);
