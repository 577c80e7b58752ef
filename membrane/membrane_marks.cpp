// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "membrane/membrane_marks.h"

#include <algorithm>
#include <cmath>

#include "membrane/membrane_formulas.h"
#include "units/axis_range.h"
#include "units/number_text.h"

namespace {

EventMark MarkAt(const MembraneMoment& moment, std::string text, EventMarkKind kind) {
  EventMark mark;
  // To the millisecond, as the files keep a mark's time: the mark read back from its file is
  // the mark the analysis makes again.
  mark.Time = WriteReal6(std::round(moment.Seconds * 1000.0) / 1000.0);
  mark.PointIndex = moment.Index;
  mark.Text = EventMarkText(text);
  mark.Kind = kind;
  return mark;
}

// Where a mark at `time` goes: after every mark at or before it.
void InsertInTime(std::vector<EventMark>& marks, EventMark mark) {
  const double time = mark.Time.Get();
  const auto at = std::upper_bound(marks.begin(), marks.end(), time,
                                   [](double t, const EventMark& m) { return t < m.Time.Get(); });
  marks.insert(at, std::move(mark));
}

}  // namespace

std::string CapacitanceText(double picofarads) {
  // The program's units from picofarads up (pF, nF, uF, mF, F by size), the first in which
  // the value, rounded to three digits, is below 1000.
  static constexpr int BySize[] = {1, 2, 3, 4, 0};  // indexes into CapacitanceUnits
  const double magnitude = std::fabs(picofarads);
  for (const int entry : BySize) {
    const UnitEntry& unit = CapacitanceUnits[entry];
    const double value = magnitude / unit.Multiplier;
    if (value >= 999.5 && entry != 0) continue;
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return FormatFixed(picofarads / unit.Multiplier, decimals) + " " + unit.Name;
  }
  return FormatFixed(picofarads, 0) + " pF";  // not reached: F takes any size
}

std::string SpecificCapacitanceText(double microfaradsPerSquareCentimetre) {
  return FormatFixed(microfaradsPerSquareCentimetre, 2) +
         " \xB5"
         "F/cm\xB2";
}

std::string PlateauMarkText(double meanPf, std::optional<double> specific) {
  std::string text = "Plateau " + CapacitanceText(meanPf);
  if (specific) text += ", " + SpecificCapacitanceText(*specific);
  return text;
}

std::vector<EventMark> AutomaticMarks(const MembraneAnalysis& analysis,
                                      const MembraneParameters& parameters) {
  std::vector<EventMark> marks;
  if (analysis.Formed) {
    marks.push_back(MarkAt(*analysis.Formed, std::string(FormedMarkText), EventMarkKind::Formed));
  }
  if (analysis.Plateau) {
    std::optional<double> specific;
    if (const std::optional<double> area = parameters.Aperture.AreaMm2()) {
      specific = SpecificCapacitance(analysis.Plateau->MeanPf, *area);
    }
    marks.push_back(MarkAt(analysis.Plateau->Start,
                           PlateauMarkText(analysis.Plateau->MeanPf, specific),
                           EventMarkKind::Plateau));
  }
  if (analysis.Rupture) {
    marks.push_back(
        MarkAt(analysis.Rupture->At, std::string(RuptureMarkText), EventMarkKind::Rupture));
  }
  return marks;
}

bool DismissedKinds::Has(EventMarkKind kind) const {
  switch (kind) {
    case EventMarkKind::Formed:
      return Formed;
    case EventMarkKind::Plateau:
      return Plateau;
    case EventMarkKind::Rupture:
      return Rupture;
    case EventMarkKind::User:
      break;
  }
  return false;
}

void DismissedKinds::Add(EventMarkKind kind) {
  switch (kind) {
    case EventMarkKind::Formed:
      Formed = true;
      break;
    case EventMarkKind::Plateau:
      Plateau = true;
      break;
    case EventMarkKind::Rupture:
      Rupture = true;
      break;
    case EventMarkKind::User:
      break;
  }
}

bool MergeAutomaticMarks(std::vector<EventMark>& marks, std::span<const EventMark> found,
                         const DismissedKinds& dismissed) {
  auto wanted = [&](EventMarkKind kind) -> const EventMark* {
    if (dismissed.Has(kind)) return nullptr;
    for (const EventMark& mark : found) {
      if (mark.Kind == kind) return &mark;
    }
    return nullptr;
  };
  bool changed = false;
  for (const EventMarkKind kind :
       {EventMarkKind::Formed, EventMarkKind::Plateau, EventMarkKind::Rupture}) {
    const EventMark* target = wanted(kind);
    bool kept = false;
    for (std::size_t i = 0; i < marks.size();) {
      if (marks[i].Kind != kind) {
        ++i;
        continue;
      }
      if (target && !kept && marks[i] == *target) {
        kept = true;
        ++i;
        continue;
      }
      // Moved, changed, a second one, or no longer wanted: it goes (and comes back below).
      marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
    if (target && !kept) {
      InsertInTime(marks, *target);
      changed = true;
    }
  }
  return changed;
}
