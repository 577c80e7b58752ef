#pragma once
// The program's command line: which modules to use, and the answers to --help and
// --version. Parsed before anything else starts, so that --help works without a display.
//
//   kestrom                    driver libraries if installed, else the simulated modules
//   kestrom --drivers DIR      the driver libraries in DIR (also --drivers=DIR)
//   kestrom --simulate[=NAME]  the simulated modules, scenario NAME (default "normal")
//   kestrom --help | -h        usage on standard output, exit status 0
//   kestrom --version          name and version on standard output, exit status 0
//   kestrom ... --             "--" ends the options
// Anything else is an error: a message on standard error, exit status 2.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class StartAction {
  Run,    // start the program
  Print,  // write Text to standard output and end with ExitStatus (0)
  Fail,   // write Text to standard error and end with ExitStatus (2)
};

struct StartOptions {
  StartAction Action = StartAction::Run;
  std::optional<std::filesystem::path> DriverDirectory;  // --drivers DIR, as given
  bool Simulate = false;                                 // --simulate given
  std::string Scenario = "normal";                       // the scenario when simulating
  std::string Text;                                      // for Print and Fail
  int ExitStatus = 0;
};

// argv[0] is the program's name; version goes into the --version answer.
StartOptions ParseStartOptions(int argc, const char* const* argv, std::string_view version);

// The --help text: options, where the driver libraries are looked for, the scenarios.
std::string StartHelpText();
