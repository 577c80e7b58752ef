#pragma once
// The one command table: every menu item, accelerator and button arrives as a command
// number and reaches its handler through this table (TMainWindow::Dispatch). Handlers
// live in the handler group of their subsystem (run_commands.h, file_commands.h...).

#include <span>

class TMainWindow;

// `command` is the number that arrived, so that one handler can serve a range.
using CommandHandler = void (*)(TMainWindow& window, int command);

struct CommandBinding {
  int First;  // the command numbers First..Last reach Handler
  int Last;
  CommandHandler Handler;
};

std::span<const CommandBinding> CommandTable();

// The binding of `command`, or nullptr for a number no item sends.
const CommandBinding* FindCommand(int command);
