// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the main window shows as text besides the graph: the five status fields (901..905)
// and the caption. The texts are 8-bit ANSI, as the records hold them. UI thread only;
// never blocks.

#include <string>
#include <string_view>

class QWidget;
class TControlRow;
struct ReadoutUpdate;

class TWindowTexts {
 public:
  // `window` gets the caption, `controls` holds the status fields; both must outlive this.
  TWindowTexts(QWidget& window, TControlRow& controls);

  // The field's text as shown, replaced as a whole; unknown ids are ignored (set) or read
  // as empty (get).
  void SetStatusText(int id, std::string_view text);
  std::string StatusText(int id) const;
  // The readout of examining a recording: its time, capacitance, index and slope go to the
  // fields 902, 903, 904 and 905, in that order; a part without a text leaves its field.
  void ShowReadout(const ReadoutUpdate& readout);
  // Empties the fields of the readout, 902 to 905.
  void ClearReadout();
  void SetCaption(std::string_view caption);

 private:
  QWidget& Window;
  TControlRow& Controls;
};

// The caption of an experiment file: "Kestrom" for an empty title, else
// "Kestrom - [" + title + "]".
std::string CaptionFor(std::string_view fileTitle);
