// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/measuring_parameters.h"

#include <cmath>

#include "acquisition/run_timing.h"
#include "records/le_int.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"
#include "units/number_text.h"

namespace {

constexpr int MaxDampingPercent = 100;

const std::string& Field(const ParameterTexts& texts, int id) {
  return texts[static_cast<std::size_t>(id - ParameterFirstId)];
}

const char* YesNo(std::uint8_t flag) { return IsOn(flag) ? "yes" : "no"; }

struct SwitchField {
  int Id;
  std::uint8_t OptionsRecord::*Flag;
  int Command;
};

constexpr SwitchField Switches[] = {
    {ParametersWaitingId, &OptionsRecord::WaitForMembrane, CmWaitForMembrane},
    {ParametersStopIfBreakId, &OptionsRecord::StopOnBreak, CmStopOnBreak},
    {ParametersBeginBeepId, &OptionsRecord::BeginBeep, CmBeginBeep},
    {ParametersEndBeepId, &OptionsRecord::EndBeep, CmEndBeep},
    {ParametersStopIfMaxTimeId, &OptionsRecord::StopAtMaxTime, CmStopAtMaxTime},
};

}  // namespace

ParameterTexts ShowParameters(const MethodRecord& method, const OptionsRecord& options) {
  ParameterTexts t;
  t[0] = method.TimeMinText().Get();
  t[1] = method.TimeMaxText().Get();
  t[2] = method.CapMinText().Get();
  t[3] = method.CapMaxText().Get();
  t[4] = FormatWhole(method.Damping.Get());
  t[5] = FormatFixed(method.Period.Get(), 1);
  t[6] = FormatWhole(options.Electrodes);
  t[7] = FormatFixed(options.VesselCapacitance.Get(), 1);
  for (const SwitchField& s : Switches) {
    t[static_cast<std::size_t>(s.Id - ParameterFirstId)] = YesNo(options.*s.Flag);
  }
  return t;
}

namespace {

void MarkApplied(ParameterResult& r, ParameterGroup g) { r.Applied[static_cast<int>(g)] = true; }

// Steps 1 and 2: each axis takes its two texts, the range and the texts together or not at
// all.
void ApplyAxes(const ParameterTexts& texts, ParameterState& state, ParameterResult& r) {
  MethodRecord& method = state.Method;
  // 1. Time axis.
  const AxisTexts timeTexts =
      MakeAxisTexts(Field(texts, ParametersTimeMinId), Field(texts, ParametersTimeMaxId));
  if (ParseTimeText(state.TimeAxis, timeTexts)) {
    method.TimeTexts = timeTexts;
    MarkApplied(r, ParameterGroup::TimeAxis);
  } else {
    r.Messages.push_back(MsgInvalidTimeAxis);
  }

  // 2. Capacitance axis.
  const AxisTexts capTexts = MakeAxisTexts(Field(texts, ParametersCapacitanceMinId),
                                           Field(texts, ParametersCapacitanceMaxId));
  if (ParseCapacitanceText(state.CapacitanceAxis, capTexts)) {
    method.CapTexts = capTexts;
    MarkApplied(r, ParameterGroup::CapacitanceAxis);
  } else {
    r.Messages.push_back(MsgInvalidCapacitanceAxis);
  }
}

}  // namespace

ParameterResult ApplyParameters(const ParameterTexts& texts, ParameterState state,
                                RunStateCode runState, TKapmod* kapmod) {
  ParameterResult r;
  MethodRecord& method = state.Method;
  OptionsRecord& options = state.Options;
  auto applied = [&r](ParameterGroup g) { MarkApplied(r, g); };

  ApplyAxes(texts, state, r);

  // 3. Damping, rounded half to even; the averaging time uses the period not yet changed.
  const std::optional<double> damping = ReadRealText(Field(texts, ParametersDampingId));
  if (damping && *damping >= 0 && *damping <= MaxDampingPercent) {
    const std::int32_t percent = RoundToInt32(*damping);
    method.Damping.Set(static_cast<std::int16_t>(percent));
    r.AveragingTimeMs = AveragingTimeMs(percent, method.Period.Get());
    applied(ParameterGroup::Damping);
  } else {
    r.Messages.push_back(MsgInvalidDamping);
  }

  // 4. Period, as stored, never shorter than 0.055 s.
  const std::optional<double> period = ReadRealText(Field(texts, ParametersPeriodId));
  if (period && *period >= MinPeriodSeconds && *period <= MaxPeriodSeconds) {
    method.Period.Set(*period);
    if (method.Period.Get() < ShortestStoredPeriod) method.Period.Set(ShortestStoredPeriod);
    if (runState == RunStateCode::Recording) {
      r.RestartTimerMs = SamplingIntervalMs(method.Period.Get());
    }
    applied(ParameterGroup::Period);
  } else {
    r.Messages.push_back(MsgInvalidPeriod);
  }

  // 5. Electrodes: the low 8 bits of the whole number (no whole number counts as 0). Only
  // the three configurations the menu offers are taken, whatever a driver answers, so the
  // check mark can never land on another item.
  const auto n =
      static_cast<std::uint8_t>(ReadWholeText(Field(texts, ParametersElectrodesId)).value_or(0));
  if (n >= 2 && n <= 4 && kapmod && kapmod->KapmodHasElectrodes(n)) {
    options.Electrodes = n;
    for (int k = 2; k <= 4; ++k) r.MenuChecks.push_back({ElectrodeCommand(k), k == n});
    applied(ParameterGroup::Electrodes);
  } else {
    r.Messages.push_back(MsgInvalidElectrodes);
  }

  // 6. Vessel capacitance, any number the stored format holds; anything else is ignored
  // without a message.
  const std::optional<double> vessel = ReadRealText(Field(texts, ParametersVesselId));
  if (vessel && FitsReal6(*vessel)) {
    options.VesselCapacitance.Set(*vessel);
    applied(ParameterGroup::Vessel);
  }

  // 7. Switches: on only for exactly "yes".
  for (const SwitchField& s : Switches) {
    const bool on = Field(texts, s.Id) == "yes";
    options.*s.Flag = on ? 1 : 0;
    r.MenuChecks.push_back({s.Command, on});
  }
  applied(ParameterGroup::Switches);

  r.State = std::move(state);
  return r;
}
