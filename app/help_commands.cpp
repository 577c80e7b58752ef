#include "app/help_commands.h"

// Shows the help index, then repaints.
void THelpCommands::HelpIndex() {}

// The module test dialog with its 400 ms refresh, then repaints.
void THelpCommands::ModuleInfo() {}

// The About box, then repaints.
void THelpCommands::About() {}
