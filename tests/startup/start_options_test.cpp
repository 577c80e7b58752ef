// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The command line: module choice, the file to open, --help and --version, and errors with
// status 2.

#include "startup/start_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/sim/sim_scenario.h"

namespace {

// A readable test name from the arguments: "Case3_drivers_opt_lab".
std::string CaseName(std::size_t index, const std::vector<const char*>& args) {
  // The index alone makes each name unique, and an underscore goes in front of each argument, not
  // between the parts of one. Case 4, {"--drivers", "/opt/lab"}, becomes "Case4_drivers_optlab",
  // while case 5, {"--drivers=/opt/lab"}, becomes "Case5_driversoptlab".
  std::string name = "Case" + std::to_string(index);
  for (const char* arg : args) {
    name += '_';
    for (const char* c = arg; *c != '\0'; ++c) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so other
      // characters are dropped; {"--", "-"} at index 15 leaves "Case15__". The cast is needed
      // because std::isalnum is undefined for a negative char.
      if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
  }
  return name;
}

// Takes the vector by value because it puts the program name in front; the rows of the tables hold
// only what a user types after it.
StartOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kestrom");
  // The array has no null pointer at its end, unlike the argv of main, so the count is the
  // parser's only bound. The version given here is the one that the --version test expects back.
  return ParseStartOptions(static_cast<int>(args.size()), args.data(), "1.2.3");
}

// A command line that starts the program, with the options it must produce. File comes last and
// has a default, so rows that name no file can leave it out.
struct Accepted {
  std::vector<const char*> Args;
  const char* Directory;  // nullptr: none
  bool Simulate;
  const char* Scenario;
  const char* File = nullptr;  // the experiment file to open; nullptr: none
};

class AcceptedTest : public ::testing::TestWithParam<Accepted> {};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Accepted; without it a failure would show the raw bytes of the row.
void PrintTo(const Accepted& c, std::ostream* out) {
  for (const char* arg : c.Args) *out << arg << ' ';
}

TEST_P(AcceptedTest, ChoosesTheModulesAndTheFile) {
  const Accepted& c = GetParam();
  const StartOptions o = Parse(c.Args);
  // An unexpected refusal prints the parser's own message here.
  EXPECT_EQ(o.Action, StartAction::Run) << o.Text;
  EXPECT_EQ(o.ExitStatus, 0);
  // Presence is compared before the value. EXPECT_EQ does not end the test, so the next condition
  // checks the optional again and an absent directory is never dereferenced.
  EXPECT_EQ(o.DriverDirectory.has_value(), c.Directory != nullptr);
  if (c.Directory != nullptr && o.DriverDirectory) {
    EXPECT_EQ(*o.DriverDirectory, c.Directory);
  }
  EXPECT_EQ(o.Simulate, c.Simulate);
  // The rows expect "normal" also when Simulate is false, so the field has a value in every
  // accepted case.
  EXPECT_EQ(o.Scenario, c.Scenario);
  EXPECT_EQ(o.File.has_value(), c.File != nullptr);
  if (c.File != nullptr && o.File) {
    EXPECT_EQ(*o.File, c.File);
  }
}

// The word after --drivers is its value whatever it looks like: {"--drivers", "--simulate"} must
// give a directory named "--simulate" and no simulation.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AcceptedTest,
    ::testing::Values(Accepted{{}, nullptr, false, "normal"},
                      Accepted{{"--simulate"}, nullptr, true, "normal"},
                      Accepted{{"--simulate=break"}, nullptr, true, "break"},
                      Accepted{{"--simulate=no-3-electrodes"}, nullptr, true, "no-3-electrodes"},
                      Accepted{{"--drivers", "/opt/lab"}, "/opt/lab", false, "normal"},
                      Accepted{{"--drivers=/opt/lab"}, "/opt/lab", false, "normal"},
                      Accepted{{"--drivers", "relative dir"}, "relative dir", false, "normal"},
                      Accepted{{"--drivers", "--simulate"}, "--simulate", false, "normal"},
                      Accepted{{"file.frm"}, nullptr, false, "normal", "file.frm"},
                      Accepted{{"/data/run 7.frm"}, nullptr, false, "normal", "/data/run 7.frm"},
                      // Options before and after the file, as a desktop entry's %f puts it.
                      Accepted{{"--simulate=break", "a.frm"}, nullptr, true, "break", "a.frm"},
                      Accepted{
                          {"a.frm", "--drivers", "/opt/lab"}, "/opt/lab", false, "normal", "a.frm"},
                      // A word after --simulate is a file: the scenario is given with '='.
                      Accepted{{"--simulate", "busy"}, nullptr, true, "normal", "busy"},
                      // After "--" everything is the file, a name with a dash too.
                      Accepted{{"--", "-x.frm"}, nullptr, false, "normal", "-x.frm"},
                      Accepted{{"--simulate", "--", "--help"}, nullptr, true, "normal", "--help"},
                      Accepted{{"--", "-"}, nullptr, false, "normal", "-"}),
    [](const auto& info) { return CaseName(info.index, info.param.Args); });

// Message leaves out the "kestrom: " prefix and the closing hint, which the test adds for every
// row.
struct Refused {
  std::vector<const char*> Args;
  const char* Message;  // the first line of the error text
};

class RefusedTest : public ::testing::TestWithParam<Refused> {};
void PrintTo(const Refused& c, std::ostream* out) {
  for (const char* arg : c.Args) *out << arg << ' ';
}

TEST_P(RefusedTest, ExplainsOnStandardErrorWithStatus2) {
  const StartOptions o = Parse(GetParam().Args);
  EXPECT_EQ(o.Action, StartAction::Fail);
  EXPECT_EQ(o.ExitStatus, 2);
  // The whole text is compared, so a second complaint or a changed line end fails as well. For
  // {""} it must be "kestrom: an empty file name", then the hint on a line of its own.
  EXPECT_EQ(o.Text, "kestrom: " + std::string(GetParam().Message) +
                        "\nTry 'kestrom --help' for more information.\n");
}

// Where a bad word is followed by another, as in {"-platform", "offscreen"}, only the first is
// reported. Two rows spell out the scenario names in order, so a change to that list must be made
// in both.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RefusedTest,
    ::testing::Values(
        Refused{{"--frobnicate"}, "unknown option '--frobnicate'"},
        Refused{{"-platform", "offscreen"}, "unknown option '-platform'"},
        Refused{{"a.frm", "b.frm"}, "unexpected argument 'b.frm' (one experiment file at most)"},
        Refused{{"a.frm", "--", "b.frm"},
                "unexpected argument 'b.frm' (one experiment file at most)"},
        Refused{{"-"}, "an experiment cannot be read from standard input ('-'): name its file"},
        Refused{{""}, "an empty file name"},
        Refused{{"a.frm", "--bogus"}, "unknown option '--bogus'"},
        Refused{{"--simulate=nonsense"},
                "unknown scenario 'nonsense' (scenarios: normal, break, no-membrane, not-ready, "
                "busy, no-3-electrodes, reference, timer-stops, converter-stops, timer-wrap, "
                "flaky-converter, slow-read, unplug-mid-window)"},
        Refused{{"--simulate="},
                "unknown scenario '' (scenarios: normal, break, no-membrane, "
                "not-ready, busy, no-3-electrodes, reference, timer-stops, "
                "converter-stops, timer-wrap, flaky-converter, slow-read, "
                "unplug-mid-window)"},
        Refused{{"--drivers"}, "option '--drivers' needs a directory"},
        Refused{{"--drivers="}, "option '--drivers' needs a directory"},
        Refused{{"--drivers", "/a", "--drivers", "/b"}, "option '--drivers' given twice"},
        Refused{{"--simulate", "--simulate=break"}, "option '--simulate' given twice"},
        Refused{{"--drivers", "/a", "--simulate"},
                "options '--drivers' and '--simulate' exclude each other"},
        Refused{{"--helpme"}, "unknown option '--helpme'"},
        // After "--" nothing is an option, not even --help: a second name is a second file.
        Refused{{"--", "a.frm", "--help"},
                "unexpected argument '--help' (one experiment file at most)"}),
    [](const auto& info) { return CaseName(info.index, info.param.Args); });

TEST(StartOptionsTest, HelpAndVersionAnswerOnStandardOutput) {
  for (const char* flag : {"--help", "-h"}) {
    const StartOptions o = Parse({flag});
    EXPECT_EQ(o.Action, StartAction::Print);
    EXPECT_EQ(o.ExitStatus, 0);
    EXPECT_EQ(o.Text, StartHelpText());
  }
  const StartOptions v = Parse({"--version"});
  EXPECT_EQ(v.Action, StartAction::Print);
  EXPECT_EQ(v.ExitStatus, 0);
  // The name and version first, as before; then the copyright and the licence, as GNU
  // programs give them.
  EXPECT_EQ(v.Text,
            "Kestrom 1.2.3\n"
            "Copyright (C) 2026 The Kestrom developers\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  // The first word decides: help before a bad option answers, after it fails.
  EXPECT_EQ(Parse({"--help", "--bogus"}).Action, StartAction::Print);
  EXPECT_EQ(Parse({"--bogus", "--help"}).Action, StartAction::Fail);
}

TEST(StartOptionsTest, HelpNamesTheOptionsAndEveryScenarioWithin80Columns) {
  const std::string help = StartHelpText();
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(help.rfind("Usage: kestrom [OPTIONS] [FILE]\n", 0), 0u);
  for (const char* option : {"--drivers DIR", "--simulate[=NAME]", "--help", "--version", "FILE"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The names come from the simulation's own table, so a scenario added there without a help entry
  // fails here.
  for (const SimScenario& s : SimScenarios()) {
    // Two spaces at least before its description, or the description on the next line.
    EXPECT_TRUE(help.find("  " + s.Name + "  ") != std::string::npos ||
                help.find("  " + s.Name + "\n") != std::string::npos)
        << s.Name;
    // The description's last word is there too (word-wrapped, but complete).
    const std::string last = s.Description.substr(s.Description.rfind(' ') + 1);
    // For a description of one word rfind gives npos, and npos + 1 wraps to 0, so the whole
    // description is looked for.
    EXPECT_NE(help.find(last), std::string::npos) << s.Name;
  }
  // getline removes the line end, so the limit of 80 applies to the text alone; size() counts
  // bytes, so a character outside ASCII would count more than once.
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
  // The loop above cannot tell whether the last line is terminated, hence this separate check.
  EXPECT_EQ(help.back(), '\n');
}

// Calls the parser directly because Parse adds a program name and so never passes a count below 1.
// With a count of 0 there is not even a program name to skip.
TEST(StartOptionsTest, NoArgumentsAtAllIsAPlainStart) {
  const char* none[] = {nullptr};
  const StartOptions o = ParseStartOptions(0, none, "1.2.3");
  EXPECT_EQ(o.Action, StartAction::Run);
}

}  // namespace
