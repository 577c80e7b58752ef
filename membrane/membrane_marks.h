// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The events of the membrane analysis as event marks on the time line, with their kind
// (EventMarkKind, records/event_mark.h) and texts:
//
//   Formed   "Membrane formed"                 at the first point
//   Plateau  "Plateau 4.57 nF, 0.26 \xB5F/cm\xB2"     at the first point of the plateau; the
//            specific capacitance only when the aperture is known
//   Rupture  "Membrane broke"                  at the first point after the fall, or at the
//                                              stop on a break (after the last point)
//
// and the rule that keeps them in an experiment's marks: one mark of each kind at most, the
// user's marks never touched. Texts are Latin-1 ("\xB5" micro, "\xB2" squared).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "membrane/membrane_analysis.h"
#include "membrane/membrane_parameters.h"
#include "records/event_mark.h"

inline constexpr std::string_view FormedMarkText = "Membrane formed";
inline constexpr std::string_view RuptureMarkText = "Membrane broke";

// A mark the analysis makes (not the user's).
constexpr bool IsAutomaticMark(EventMarkKind kind) { return kind != EventMarkKind::User; }

// A capacitance in the unit of the program's table that suits it, with three significant
// digits: "4.57 nF", "45.7 pF", "457 pF", "1.20 uF".
std::string CapacitanceText(double picofarads);
// "0.51 \xB5F/cm\xB2" (two decimals).
std::string SpecificCapacitanceText(double microfaradsPerSquareCentimetre);
// "Plateau 4.57 nF" and, with a specific capacitance, ", 0.26 \xB5F/cm\xB2".
std::string PlateauMarkText(double meanPf, std::optional<double> specific);

// The marks of the events found, in time order (Formed, Plateau, Rupture), their times to
// the millisecond as the files keep them.
std::vector<EventMark> AutomaticMarks(const MembraneAnalysis& analysis,
                                      const MembraneParameters& parameters);

// The kinds of automatic marks the user has deleted: the analysis does not make them again
// for this experiment (a new run starts without any).
struct DismissedKinds {
  bool Formed = false;
  bool Plateau = false;
  bool Rupture = false;

  bool Has(EventMarkKind kind) const;
  void Add(EventMarkKind kind);  // a user mark's kind is ignored
  bool Empty() const { return !Formed && !Plateau && !Rupture; }
  friend bool operator==(const DismissedKinds&, const DismissedKinds&) = default;
};

// Brings the automatic marks in `marks` (in time order, the user's and the analysis' marks
// together) to `found` (AutomaticMarks): for each kind found and not dismissed, a mark of
// that kind already there is kept, or moved and given the new text when the event moved or
// its figures changed (a plateau that grew), and one that is missing is added; a mark of a
// kind that is no longer found (the settings changed), a second mark of one kind and a mark
// of a dismissed kind go. The user's marks are never changed. A mark that is added or moved
// takes its place in time after the marks of the same time. Returns true when `marks`
// changed, so that running it again on the same analysis changes nothing.
bool MergeAutomaticMarks(std::vector<EventMark>& marks, std::span<const EventMark> found,
                         const DismissedKinds& dismissed = {});
