// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "drivers/sim/sim_scenario.h"

namespace {

// The scenario of a membrane that forms and thins, on modules that work.
SimScenario Normal() {
  // The defaults of SimScenario already describe this run. 60 s after forming, the capacitance is
  // 4200 - 3300 * exp(-60/18), about 4082 pF, which is the 4 nF of the description.
  SimScenario normal;
  normal.Name = "normal";
  normal.Description =
      "a membrane forms 5 s after the start and thins from about 1 nF to about 4 nF in a minute";
  return normal;
}

// The normal scenario under another name, with `change` made to it.
SimScenario Variant(const char* name, const char* description, void (*change)(SimScenario&)) {
  // Each variant starts from a fresh copy, so a change cannot leak into another scenario. `change`
  // is a plain function pointer: the lambdas passed to it must not capture anything.
  SimScenario s = Normal();
  s.Name = name;
  s.Description = description;
  change(s);
  return s;
}

// In the order --help lists them.
std::vector<SimScenario> MakeScenarios() {
  // Event times count from the timeline origin, not from one another: the break is set to 45000
  // because the membrane forms at 5000 and lasts 40000 ms.
  return {
      Normal(),
      Variant(
          "break",
          "as normal, but the membrane breaks 40 s after it formed; the next start forms a new one",
          [](SimScenario& s) { s.MembraneBreaksMs = 45000.0; }),
      Variant("no-membrane",
              "no membrane ever forms: readings stay near the zero reading, below 100",
              [](SimScenario& s) { s.MembraneAppearsMs.reset(); }),
      Variant("not-ready", "the capacitance converter does not answer: not ready, readings 0",
              [](SimScenario& s) { s.ConverterReady = false; }),
      Variant("busy", "the converter and the voltage module are held by another program",
              [](SimScenario& s) { s.ForeignOwner = "Other program"; }),
      Variant("no-3-electrodes", "the converter has the 2- and 4-electrode configurations only",
              [](SimScenario& s) { s.HasElectrodes3 = false; }),
      Variant("reference",
              "a 10 nF reference capacitor in place of the vessel, for the range calibration",
              [](SimScenario& s) { s.ReferencePf = 10000.0; }),
      Variant("timer-stops",
              "the timer module is unplugged 20 s after the start: its clock stops, not ready",
              [](SimScenario& s) { s.TimerStopsMs = 20000.0; }),
      Variant("converter-stops",
              "the converter stops answering 20 s after the start (readings 0) and answers again "
              "30 s later",
              [](SimScenario& s) {
                // The stop covers 20000 up to but not including 50000 ms, so a reading at exactly
                // 50000 is answered again.
                s.ConverterStopsMs = 20000.0;
                s.ConverterReturnsMs = 50000.0;
              }),
      Variant("timer-wrap",
              "the timer module's clock reaches 2^31 ms and wraps 20 s after the start, as after "
              "24.8 days of counting",
              [](SimScenario& s) { s.TimerStartMs = (std::int64_t{1} << 31) - 20000; }),
      Variant("flaky-converter",
              "the converter drops out for 3 ms every 400 readings (readings 0, not ready), inside "
              "averaging windows",
              [](SimScenario& s) {
                // At 0.1 ms per reading on virtual time, the drop begun by reading 400 makes
                // readings 400 to 429 zero; reading 430 falls exactly on its end and is answered.
                s.ZeroBurstEveryReadings = 400;
                s.ZeroBurstMs = 3.0;
              }),
      Variant("slow-read", "one reading of the converter blocks for 3 s, 7 s after the start",
              [](SimScenario& s) {
                s.SlowReadAtMs = 7000.0;
                s.SlowReadMs = 3000.0;
              }),
      Variant("unplug-mid-window",
              "the converter goes away in the middle of an averaging window 7 s after the start "
              "and stays away",
              [](SimScenario& s) {
                // No return time is set, so the stop has no end. Seven readings from 7000 ms on
                // are still answered and the eighth gives 0.
                s.ConverterStopsMs = 7000.0;
                s.ConverterStopsAfterReadings = 7;
              }),
  };
}

}  // namespace

const std::vector<SimScenario>& SimScenarios() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<SimScenario> list = MakeScenarios();
  return list;
}

std::optional<SimScenario> FindSimScenario(std::string_view name) {
  // The match is exact, including case. The caller gets a copy and may alter it without changing
  // the list.
  for (const SimScenario& s : SimScenarios()) {
    if (s.Name == name) return s;
  }
  return std::nullopt;
}
