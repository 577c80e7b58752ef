#pragma once
// Printing: the page setup dialog (105) and printing the experiment (106, key F5,
// button "Print"). The group keeps the printer settings from one print to the next.

#include <memory>

class QPrinter;
class TWindowPrompts;
struct Experiment;

class TPrintCommands {
 public:
  // Prints what the experiment holds; the dialogs belong to the window of `prompts`.
  // Both must outlive this.
  TPrintCommands(const Experiment& experiment, TWindowPrompts& prompts);
  ~TPrintCommands();

  void PageSetup();  // 105
  void Print();      // 106

  // The printer settings kept between prints, made at first use. Its print dialog offers
  // neither page numbers nor printing to a file.
  QPrinter& PrintSetup();

 private:
  [[maybe_unused]] const Experiment& Exp;
  [[maybe_unused]] TWindowPrompts& Prompts;
  std::unique_ptr<QPrinter> Printer;
};
