// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "startup/start_options.h"

#include <vector>

#include "drivers/sim/sim_scenario.h"
#include "resources/licence_notice.h"

namespace {

// Turns the command line into a StartOptions value and builds the texts for help, version and
// errors. ParseStartOptions walks the arguments once and returns at the first error, help or
// version request, so what stands further right is then not examined. Failure builds each error
// result with exit status 2, and the caller does the printing and exiting. Scenario names come
// from SimScenarios(), so the error text and the help follow that list.
StartOptions Failure(const std::string& message) {
  StartOptions result;
  result.Action = StartAction::Fail;
  result.ExitStatus = 2;
  result.Text = "kestrom: " + message + "\nTry 'kestrom --help' for more information.\n";
  return result;
}

std::string ScenarioList() {
  std::string names;
  for (const SimScenario& s : SimScenarios()) {
    if (!names.empty()) names += ", ";
    names += s.Name;
  }
  return names;
}

}  // namespace

StartOptions ParseStartOptions(int argc, const char* const* argv, std::string_view version) {
  StartOptions result;
  // With argc 0 the range is empty and no program name is skipped. The views point into argv, so
  // its strings must outlive the parsing.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // This has to come before the general option handling, which would call "-" an unknown option.
    // After "--" it is an ordinary file name.
    if (arg == "-" && !optionsEnded) {
      return Failure("an experiment cannot be read from standard input ('-'): name its file");
    }
    // An empty argument does not start with "-", so it lands here and is refused instead of
    // becoming an empty path.
    if (optionsEnded || !arg.starts_with("-")) {
      if (arg.empty()) return Failure("an empty file name");
      if (result.File) {
        return Failure("unexpected argument '" + std::string(arg) +
                       "' (one experiment file at most)");
      }
      result.File = std::filesystem::path(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // The result is returned from inside the loop, so "--help --bogus" prints the help while
    // "--bogus --help" fails.
    if (arg == "--help" || arg == "-h") {
      result.Action = StartAction::Print;
      result.Text = StartHelpText();
      result.ExitStatus = 0;
      return result;
    }
    if (arg == "--version") {
      result.Action = StartAction::Print;
      result.Text = "Kestrom " + std::string(version) + "\n" + LicenceNotice();
      result.ExitStatus = 0;
      return result;
    }
    // The "=" is part of the prefix test, so a longer word such as "--driversX" ends up as an
    // unknown option.
    if (arg == "--drivers" || arg.starts_with("--drivers=")) {
      std::string_view directory;
      if (arg == "--drivers") {
        if (i + 1 >= args.size()) return Failure("option '--drivers' needs a directory");
        // Advancing i consumes the directory, which keeps the loop from taking it for the
        // experiment file.
        directory = args[++i];
      } else {
        // 10 is the length of "--drivers=", just as 11 below is that of "--simulate=".
        directory = arg.substr(10);
      }
      if (directory.empty()) return Failure("option '--drivers' needs a directory");
      if (result.DriverDirectory) return Failure("option '--drivers' given twice");
      result.DriverDirectory = std::filesystem::path(directory);
      continue;
    }
    if (arg == "--simulate" || arg.starts_with("--simulate=")) {
      if (result.Simulate) return Failure("option '--simulate' given twice");
      result.Simulate = true;
      if (arg != "--simulate") {
        const std::string_view name = arg.substr(11);
        // The name is checked here so that a misspelt scenario ends with an error; OpenModules
        // would silently take the first scenario instead.
        if (!FindSimScenario(name)) {
          return Failure("unknown scenario '" + std::string(name) +
                         "' (scenarios: " + ScenarioList() + ")");
        }
        result.Scenario = std::string(name);
      }
      continue;
    }
    return Failure("unknown option '" + std::string(arg) + "'");
  }
  // Tested after the loop, so the order of the two options does not matter.
  if (result.Simulate && result.DriverDirectory) {
    return Failure("options '--drivers' and '--simulate' exclude each other");
  }
  return result;
}

std::string StartHelpText() {
  std::string text =
      "Usage: kestrom [OPTIONS] [FILE]\n"
      "Records the capacitance of a lipid bilayer membrane against time.\n"
      "FILE, an experiment file (.frm), is opened once the window is up.\n"
      "\n"
      "Options:\n"
      "  --drivers DIR      use the module driver libraries libkapmod.so,\n"
      "                     libvoltan.so and libticklib.so in the directory DIR\n"
      "  --simulate[=NAME]  use the built-in simulated modules, in scenario NAME\n"
      "                     (default: normal)\n"
      "  -h, --help         show this help and exit\n"
      "  --version          show the version and exit\n"
      "  --                 end of the options: what follows is the file\n"
      "\n"
      "Without options the driver libraries are taken from the program's own\n"
      "directory, else from the system's library directories, never from the current\n"
      "directory. When none is installed the program runs on the simulated modules;\n"
      "when one cannot be used it says why and runs on the simulated modules. The\n"
      "window shows \"Simulated modules\" whenever it runs on them. Driver libraries\n"
      "named with --drivers that cannot be used end the program with status 2.\n"
      "\n"
      "Scenarios of the simulated modules:\n";
  // Descriptions start after 20 columns and lines end by column 79, which leaves 59 characters for
  // the text.
  constexpr std::size_t indent = 20;
  constexpr std::size_t width = 79;
  for (const SimScenario& s : SimScenarios()) {
    // With the two leading spaces, a name of up to 16 characters shares the line with its
    // description (2 + 16 + 2 = 20); one of 17 does not.
    std::string line = "  " + s.Name;
    // A name that leaves less than two spaces before its description gets a line of its own.
    if (line.size() + 2 > indent) {
      text += line + "\n";
      line.clear();
    }
    line.resize(indent, ' ');
    // Word-wrap the description under its indent.
    std::size_t start = 0;
    // True while the line holds no word yet. It suppresses the joining space and lets a word wider
    // than the line stand there without an empty line before it.
    bool first = true;
    while (start < s.Description.size()) {
      std::size_t end = s.Description.find(' ', start);
      if (end == std::string::npos) end = s.Description.size();
      // A number stays on the line of its unit ("4 nF", "20 s").
      const bool number =
          end > start && s.Description.find_first_not_of("0123456789.", start) >= end;
      // In "4 nF" the number ends at 1, so end moves on to 4 and both parts wrap as one word. Text
      // like "20," contains a comma and is not treated as a number.
      if (number && end < s.Description.size()) {
        end = s.Description.find(' ', end + 1);
        if (end == std::string::npos) end = s.Description.size();
      }
      const std::string word = s.Description.substr(start, end - start);
      if (!first && line.size() + 1 + word.size() > width) {
        text += line + "\n";
        line = std::string(indent, ' ');
        first = true;
      }
      line += (first ? "" : " ") + word;
      first = false;
      // Steps over the space; after the last word start passes the size and the loop ends.
      start = end + 1;
    }
    // Writes the last line, which the loop leaves pending because it only writes a line when the
    // next word does not fit.
    text += line + "\n";
  }
  return text;
}
