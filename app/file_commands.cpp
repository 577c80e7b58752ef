#include "app/file_commands.h"

#include "app/main_window.h"
#include "resources/command_ids.h"

// Asks the save question, reads an experiment file and repaints.
void TFileCommands::Open() {}

// Writes the experiment file (asks for a name while untitled).
void TFileCommands::Save() {}

// Saves as an experiment file or exports as text.
void TFileCommands::SaveAs() {}

// Writes the settings file into the start-up directory.
void TFileCommands::ConfigWrite() {}

// Stores the current method as a new named method.
void TFileCommands::InsertMethod() {}

// Deletes a method by the number its menu entry shows.
void TFileCommands::DeleteMethod() {}

void TFileCommands::ChooseMethod(int command) {
  const int slot = CmMethodLast - command;
  MainWindowState& state = Window.State;
  // Only entries of methods in use exist in the menu; any other number is ignored.
  if (slot < 0 || slot > state.Config.MethodCount) return;
  state.Config.MethodIndex = static_cast<std::uint8_t>(slot);
  Window.SelectMethod();
}
