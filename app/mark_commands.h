// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Event marks: the command "Mark event..." (208, key E) and the entry it opens. E notes the
// moment (run control's MarkMomentNow: the elapsed time on the run's time base and the
// latest point) and opens the entry where the window's layout puts it for the client's
// size (in the tool strip, clear of the "Simulated modules" label, or below the strip
// where the strip has no room; it follows the client's size), its field holding the elapsed time
// as field 902 writes it; Enter keeps the mark with the moment of E and the typed text,
// Escape drops it. The entry is not modal, so the run and its ticks go on while the user
// types, and keeping a mark costs no tick anything (no file is touched: the marks reach
// their file with the next save).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "acquisition/run_control.h"
#include "records/event_mark.h"

class QString;
class QWidget;
class TEventMarkEntry;
class TMainMenu;
class TWindowGraph;
struct Experiment;

class TMarkCommands {
 public:
  // Marks go into `experiment` and onto `graph`; `run` gives the moment; the entry is a
  // child of `client`, clear of `stripLabel` (a label on the tool strip, or nullptr) while
  // that shows; the item "Mark event..." is appended to the Work menu of `menu`.
  // Everything given must outlive this.
  TMarkCommands(Experiment& experiment, TRunControl& run, TWindowGraph& graph, QWidget& client,
                TMainMenu& menu, const QWidget* stripLabel);
  ~TMarkCommands();

  // 208: opens the entry for a mark at this moment (recording, paused, or stopped or
  // monitoring with points; without points nothing happens). While the entry is open, E
  // gives the field the focus back and keeps the first moment.
  void MarkEvent();

  // A mark with `text` (8-bit) at this moment, made without the entry: a command of the
  // remote view. Nothing without points; an open entry stays open.
  void MarkNow(std::string_view text);

  TEventMarkEntry& Entry() { return *EntryWidget; }

  // The client area is now `width` by `height` pixels: the entry takes its place there.
  void ClientResized(int width, int height);

 private:
  // The moment noted by E, and which points it was noted on.
  struct Pending {
    MarkMoment Moment;
    std::uint64_t Generation = 0;
  };

  void Place(int width, int height);
  void Keep(const QString& text);
  void Add(EventMark mark);
  void Drop();

  Experiment& Exp;
  TRunControl& Run;
  TWindowGraph& Graph;
  const QWidget* StripLabel;
  TEventMarkEntry* EntryWidget = nullptr;  // owned by the client area
  std::optional<Pending> Noted;
};
