// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/window_texts.h"

#include <QWidget>

#include "app/control_row.h"
#include "app/program_info.h"
#include "graph/pick_context.h"
#include "resources/command_ids.h"
#include "ui/ansi_text.h"

// Converts between the program's ANSI texts and the toolkit's strings on the way to and from the
// widgets. The readout methods write through SetStatusText, so the conversion is done there for
// every status field. No text is kept here: StatusText reads it back from the controls.
TWindowTexts::TWindowTexts(QWidget& window, TControlRow& controls)
    : Window(window), Controls(controls) {}

void TWindowTexts::SetStatusText(int id, std::string_view text) {
  Controls.SetText(id, FromAnsi(text));
}

std::string TWindowTexts::StatusText(int id) const { return ToAnsi(Controls.Text(id)); }

void TWindowTexts::ShowReadout(const ReadoutUpdate& readout) {
  // A part that is present but empty still blanks its field; only an absent one leaves the old
  // text.
  if (readout.Time) SetStatusText(StatusTime, *readout.Time);
  if (readout.Capacitance) SetStatusText(StatusCapacitance, *readout.Capacitance);
  if (readout.Index) SetStatusText(StatusCount, *readout.Index);
  if (readout.Slope) SetStatusText(StatusReadout, *readout.Slope);
}

void TWindowTexts::ClearReadout() {
  // Relies on the four ids being consecutive; field 901 lies before the range and keeps its text.
  for (int id = StatusTime; id <= StatusReadout; ++id) SetStatusText(id, "");
}

void TWindowTexts::SetCaption(std::string_view caption) {
  Window.setWindowTitle(FromAnsi(caption));
}

std::string CaptionFor(std::string_view fileTitle) {
  std::string caption = ProgramName;
  if (!fileTitle.empty()) caption += " - [" + std::string(fileTitle) + "]";
  return caption;
}
