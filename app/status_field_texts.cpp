// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/status_field_texts.h"

#include <cmath>
#include <span>

#include "acquisition/run_control.h"
#include "app/file_commands.h"
#include "app/print_commands.h"
#include "files/save_types.h"
#include "graph/pick_cross.h"
#include "graph/slope_analysis.h"
#include "records/data_collection.h"
#include "resources/command_ids.h"
#include "units/axis_range.h"
#include "units/number_text.h"

namespace {

// Integer digits of a value an axis shows with that many decimals: the decimals follow the
// larger limit as written (below 1: 4, below 10: 3, below 100: 2, below 1000: 1, else 0),
// so an axis with decimals holds values up to that limit; one without holds any, taken
// here as five digits (an axis to 16000 s, a run of 16000 points a second apart).
constexpr int MaxDecimals = 4;
constexpr int IntegerDigits[MaxDecimals + 1] = {5, 3, 2, 1, 1};

// The widest value of `digits` integer digits and `decimals` decimals: all nines, negative.
double Widest(int digits, int decimals) {
  return -(std::pow(10.0, digits) - std::pow(10.0, -decimals));
}

// The values of a quantity in each unit of `units` with each number of decimals, as the
// status row writes them.
void AddValueTexts(std::span<const UnitEntry> units, std::vector<std::string>& texts) {
  for (const UnitEntry& unit : units) {
    for (int decimals = 0; decimals <= MaxDecimals; ++decimals) {
      AxisRange axis;
      axis.Decimals = static_cast<std::uint8_t>(decimals);
      axis.UnitFactor = 1;
      axis.UnitName = unit.Name;
      texts.push_back(ReadoutText(Widest(IntegerDigits[decimals], decimals), axis));
    }
  }
}

void AddTimeTexts(std::vector<std::string>& texts) { AddValueTexts(TimeUnits, texts); }
void AddCapacitanceTexts(std::vector<std::string>& texts) {
  AddValueTexts(CapacitanceUnits, texts);
}

}  // namespace

std::vector<std::string> LongestStatusTexts(int id) {
  std::vector<std::string> texts;
  switch (id) {
    case StatusState:
      texts = {std::string(MeasuringStateText), std::string(WaitingStateText),
               std::string(PauseStateText), LoadingStateText, PrintingStateText};
      for (const SaveType& type : SaveTypes()) texts.push_back(type.StateText);
      break;
    case StatusTime:
      // The elapsed time of a run, the time of a picked point.
      AddTimeTexts(texts);
      break;
    case StatusCapacitance:
      // The latest reading, or that it gave none; the capacitance of a picked point.
      AddCapacitanceTexts(texts);
      texts.emplace_back(NoAnswerText);
      break;
    case StatusCount:
      // The points stored (a continued run fills the whole collection), the index of a
      // picked point, the capacitance a Shift-click gave it.
      texts.push_back(FormatWhole(DataCollection::ProgramLimit));
      AddCapacitanceTexts(texts);
      break;
    case StatusReadout: {
      // The slope analysis, the points a run left out.
      SlopeFit fit;
      fit.Slope = Widest(5, 3);
      fit.MeanCapacitance = Widest(5, 4) * 1000;  // shown in nanofarads
      fit.MeanTime = Widest(5, 1);
      texts.push_back(SlopeText(fit));
      texts.push_back(PointsLeftOutText(DataCollection::ProgramLimit));
      break;
    }
    default:
      break;
  }
  return texts;
}
