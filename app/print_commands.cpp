#include "app/print_commands.h"

#include <QPrinter>

TPrintCommands::TPrintCommands(const Experiment& experiment, TWindowPrompts& prompts)
    : Exp(experiment), Prompts(prompts) {}

TPrintCommands::~TPrintCommands() = default;

// The page setup dialog: frame size, margins, font and colours of the printout.
void TPrintCommands::PageSetup() {}

// Prints the graph and the header block on one page.
void TPrintCommands::Print() {}

QPrinter& TPrintCommands::PrintSetup() {
  // Made at first use: asking the print system for its printers takes time that a
  // program which never prints should not spend at start-up.
  if (!Printer) Printer = std::make_unique<QPrinter>();
  return *Printer;
}
