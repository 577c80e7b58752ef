#include "experiment/experiment.h"

bool Experiment::ParseAxes() {
  // Both are parsed whatever the first gives.
  const bool time = ParseTimeText(TimeAxis, Method.TimeTexts);
  const bool capacitance = ParseCapacitanceText(CapacitanceAxis, Method.CapTexts);
  return time && capacitance;
}
