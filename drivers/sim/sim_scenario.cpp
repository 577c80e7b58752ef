#include "drivers/sim/sim_scenario.h"

namespace {

std::vector<SimScenario> MakeScenarios() {
  std::vector<SimScenario> list;
  SimScenario normal;
  normal.Name = "normal";
  normal.Description =
      "a membrane forms 5 s after the start and thins from about 1 nF to about 4 nF in a minute";
  list.push_back(normal);

  SimScenario broken = normal;
  broken.Name = "break";
  broken.Description =
      "as normal, but the membrane breaks 40 s after it formed; the next start forms a new one";
  broken.MembraneBreaksMs = 45000.0;
  list.push_back(broken);

  SimScenario none = normal;
  none.Name = "no-membrane";
  none.Description = "no membrane ever forms: readings stay near the zero reading, below 100";
  none.MembraneAppearsMs.reset();
  list.push_back(none);

  SimScenario notReady = normal;
  notReady.Name = "not-ready";
  notReady.Description = "the capacitance converter does not answer: not ready, readings 0";
  notReady.ConverterReady = false;
  list.push_back(notReady);

  SimScenario busy = normal;
  busy.Name = "busy";
  busy.Description = "the converter and the voltage module are held by another program";
  busy.ForeignOwner = "Other program";
  list.push_back(busy);

  SimScenario noThree = normal;
  noThree.Name = "no-3-electrodes";
  noThree.Description = "the converter has the 2- and 4-electrode configurations only";
  noThree.HasElectrodes3 = false;
  list.push_back(noThree);

  SimScenario reference = normal;
  reference.Name = "reference";
  reference.Description =
      "a 10 nF reference capacitor in place of the vessel, for the range calibration";
  reference.ReferencePf = 10000.0;
  list.push_back(reference);

  SimScenario timerStops = normal;
  timerStops.Name = "timer-stops";
  timerStops.Description =
      "the timer module is unplugged 20 s after the start: its clock stops, not ready";
  timerStops.TimerStopsMs = 20000.0;
  list.push_back(timerStops);

  SimScenario converterStops = normal;
  converterStops.Name = "converter-stops";
  converterStops.Description =
      "the converter stops answering 20 s after the start (readings 0) and answers again 30 s "
      "later";
  converterStops.ConverterStopsMs = 20000.0;
  converterStops.ConverterReturnsMs = 50000.0;
  list.push_back(converterStops);

  SimScenario timerWrap = normal;
  timerWrap.Name = "timer-wrap";
  timerWrap.Description =
      "the timer module's clock reaches 2^31 ms and wraps 20 s after the start, as after "
      "24.8 days of counting";
  timerWrap.TimerStartMs = (std::int64_t{1} << 31) - 20000;
  list.push_back(timerWrap);

  SimScenario flaky = normal;
  flaky.Name = "flaky-converter";
  flaky.Description =
      "the converter drops out for 3 ms every 400 readings (readings 0, not ready), inside "
      "averaging windows";
  flaky.ZeroBurstEveryReadings = 400;
  flaky.ZeroBurstMs = 3.0;
  list.push_back(flaky);

  SimScenario slowRead = normal;
  slowRead.Name = "slow-read";
  slowRead.Description = "one reading of the converter blocks for 3 s, 7 s after the start";
  slowRead.SlowReadAtMs = 7000.0;
  slowRead.SlowReadMs = 3000.0;
  list.push_back(slowRead);

  SimScenario unplug = normal;
  unplug.Name = "unplug-mid-window";
  unplug.Description =
      "the converter goes away in the middle of an averaging window 7 s after the start "
      "and stays away";
  unplug.ConverterStopsMs = 7000.0;
  unplug.ConverterStopsAfterReadings = 7;
  list.push_back(unplug);
  return list;
}

}  // namespace

const std::vector<SimScenario>& SimScenarios() {
  static const std::vector<SimScenario> list = MakeScenarios();
  return list;
}

std::optional<SimScenario> FindSimScenario(std::string_view name) {
  for (const SimScenario& s : SimScenarios()) {
    if (s.Name == name) return s;
  }
  return std::nullopt;
}
