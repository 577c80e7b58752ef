// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The measuring parameters dialog's data: what its thirteen fields show and how its OK
// applies them. The fields are applied group by group in a fixed order (time axis,
// capacitance axis, damping, period, electrodes, vessel capacitance, switches); an invalid
// group keeps its old values and gives its message while the others still apply.
//
// ApplyParameters works on copies and returns everything the window has to do afterwards,
// so the window only writes the records back, shows the messages, moves the menu checks,
// sets the averaging time and restarts its timer. Plain C++; the electrode check asks the
// converter through its contract.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/run_state.h"
#include "drivers/modules.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "resources/dialog_templates.h"
#include "units/axis_range.h"

// The fields of "PARAMETERS" in id order (index = id - ParameterFirstId), as ANSI text.
inline constexpr int ParameterFirstId = ParametersTimeMinId;
inline constexpr int ParameterFieldCount = ParametersStopIfMaxTimeId - ParameterFirstId + 1;
using ParameterTexts = std::array<std::string, ParameterFieldCount>;

// The period is stored at least this long (seconds): periods from 0.05 are accepted.
inline constexpr double ShortestStoredPeriod = 0.055;
inline constexpr double MinPeriodSeconds = 0.05;
inline constexpr double MaxPeriodSeconds = 100.0;

// What the fields show: the axis texts as stored, damping and electrodes as whole numbers,
// period and vessel capacitance with one decimal, the switches as "yes" or "no".
ParameterTexts ShowParameters(const MethodRecord& method, const OptionsRecord& options);

// The records and parsed axes the dialog changes.
struct ParameterState {
  MethodRecord Method;
  OptionsRecord Options;
  AxisRange TimeAxis;
  AxisRange CapacitanceAxis;
};

// The groups of fields, in the order they are applied.
enum class ParameterGroup {
  TimeAxis,         // 101, 102
  CapacitanceAxis,  // 103, 104
  Damping,          // 105
  Period,           // 106
  Electrodes,       // 107
  Vessel,           // 108
  Switches,         // 109 to 113
};
inline constexpr int ParameterGroupCount = 7;

struct MenuCheck {
  int Command;
  bool Checked;
  friend bool operator==(const MenuCheck&, const MenuCheck&) = default;
};

struct ParameterResult {
  ParameterState State;  // the copies with every valid group applied
  // Codes of the message table to show, one box each, in this order: 6 time axis, 5
  // capacitance axis, 7 damping, 8 period, 9 electrodes.
  std::vector<int> Messages;
  std::array<bool, ParameterGroupCount> Applied = {};
  // The damping applied: the averaging time of the ticks from now on (milliseconds),
  // computed with the period in force before this OK. A new period reaches the averaging
  // time only at the next Run, Continue or resume.
  std::optional<std::int32_t> AveragingTimeMs;
  // The period applied while recording: restart the sampling timer now at this interval.
  std::optional<std::int32_t> RestartTimerMs;
  // Menu check marks to set, in order: the electrode items 401 to 403 when the electrodes
  // were applied (the converter is switched by the next tick), then the switches 404 to 408.
  std::vector<MenuCheck> MenuChecks;

  bool WasApplied(ParameterGroup group) const { return Applied[static_cast<int>(group)]; }
};

// Applies the typed fields to `state`. runState: the run state when OK was pressed.
// kapmod: the converter that decides which electrode configurations exist (nullptr: none
// does). Only KapmodHasElectrodes is called; it does not block.
ParameterResult ApplyParameters(const ParameterTexts& texts, ParameterState state,
                                RunStateCode runState, TKapmod* kapmod);
