#include "app/print_commands.h"

#include "app/main_window.h"

// The page setup dialog: frame size, margins, font and colours of the printout.
void TPrintCommands::PageSetup() {}

// Prints the graph and the header block on one page.
void TPrintCommands::Print() {}
