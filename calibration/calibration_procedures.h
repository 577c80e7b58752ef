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
// A measured capacitor that gives no usable gain (it reads as nothing, or below the zero
// offset, or the gain in use is 0): the gain is kept.
inline constexpr const char* InvalidCalibrationText =
    "Invalid result of calibration; the gain is unchanged.";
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

// ZeroOffsets[0] of `table` = mean of 1000 raw readings less the zero reading.
void RunZeroing(CalibrationTable& table, const CalibrationModules& modules,
                const CalibrationProgress& progress);

enum class RangeOutcome {
  Done,                // Gains[0] changed
  InvalidCapacitance,  // the text is no capacitance above 0; nothing ran, nothing changed
  InvalidResult,       // the procedure ran, but gives no finite positive gain; nothing changed
};

// Gains[0] of `table` so that the capacitor of `capacitanceText` nanofarads (a plain number)
// reads as that value with the present zero offset and gain.
RangeOutcome RunRangeCalibration(CalibrationTable& table, std::string_view capacitanceText,
                                 const CalibrationModules& modules,
                                 const CalibrationProgress& progress);

// The texts of fields 108 (ZeroOffsets[0], 2 decimals) and 109 (Gains[0], 6 decimals).
std::string ZeroOffsetText(const CalibrationTable& table);
std::string GainText(const CalibrationTable& table);

// Takes the typed fields 108 and 109 into the table; a text that is no number, or a number
// beyond the stored format's range, keeps the value it would have replaced. No message.
void TakeTypedValues(CalibrationTable& table, std::string_view zeroText, std::string_view gainText);
