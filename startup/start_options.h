// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's command line: which modules to use, the experiment file to open, and the
// answers to --help and --version. Parsed before anything else starts, so that --help
// works without a display.
//
//   kestrom [OPTIONS] [FILE]   FILE: an experiment file, opened once the window is up
//   kestrom --drivers DIR      the driver libraries in DIR (also --drivers=DIR)
//   kestrom --simulate[=NAME]  the simulated modules, scenario NAME (default "normal")
//   kestrom --help | -h        usage on standard output, exit status 0
//   kestrom --version          name and version, then the copyright and the licence, on
//                              standard output, exit status 0
//   kestrom -- FILE            everything after "--" is a file, even when it starts with "-"
// Anything else (an unknown option, a second file) is an error: a message on standard
// error, exit status 2.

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
  std::optional<std::filesystem::path> File;             // the experiment file, as given
  std::string Text;                                      // for Print and Fail
  int ExitStatus = 0;
};

// argv[0] is the program's name; version goes into the --version answer.
StartOptions ParseStartOptions(int argc, const char* const* argv, std::string_view version);

// The --help text: options, the file, where the driver libraries are looked for, the
// scenarios.
std::string StartHelpText();
