// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Printing: the page setup dialog (105) and printing the experiment (106, key F5, button
// "Print"). The group keeps the printer settings from one print to the next.

#include <memory>
#include <optional>
#include <string>

// Status field 901 while the page is printed (the leading spaces are the text's).
inline constexpr const char* PrintingStateText = "  Printing";

class QPrinter;
class TFreeSpace;
class TWindowGraph;
class TWindowPrompts;
class TWindowTexts;
struct Experiment;

class TPrintCommands {
 public:
  // Prints what the experiment holds and edits its page setup; shows "  Printing" in the
  // status row of `texts`, repaints `graph` after the print dialog; the dialogs belong to the
  // window of `prompts`; a PDF file asks `space` for room first. All of them must outlive
  // this.
  TPrintCommands(Experiment& experiment, TWindowGraph& graph, TWindowTexts& texts,
                 TWindowPrompts& prompts, TFreeSpace& space);
  ~TPrintCommands();

  // The page setup dialog on the options' page setup; no repaint (the screen is not
  // affected).
  void PageSetup();  // 105
  // PrintGraph: the print dialog, then the one page (the curve alone for the print range
  // Selection) on the printer chosen, or into the PDF file when printing to a file. A page
  // that cannot be printed or written is reported; the status text is cleared in any case.
  // Blocks while the job is made.
  void Print();  // 106

  // The printer settings kept between prints, made at first use: the printer (or printing
  // to a file, with the file's name), its settings and the print range chosen last, at Qt's
  // high resolution (1200 dpi on a CUPS queue), document name "Kestrom".
  QPrinter& PrintSetup();

 private:
  // Prints on `printer` as the dialog left it; the message of a failure, or nothing.
  std::optional<std::string> PrintPage(QPrinter& printer);

  Experiment& Exp;
  TWindowGraph& Graph;
  TWindowTexts& Texts;
  TWindowPrompts& Prompts;
  TFreeSpace& Space;
  std::unique_ptr<QPrinter> Printer;
};
