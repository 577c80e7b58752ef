// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The command line of kestrom-export as scripts write it: the formats, the one output or
// the output folder, the --opt=value forms, "--", and what is refused with status 2.

#include "export/export_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Taking a vector lets a test pass a braced list of words. The views point at string literals,
// which live as long as the program, so nothing dangles after the call.
ExportOptions Parse(const std::vector<std::string_view>& args) { return ParseExportOptions(args); }

// A readable test name from the arguments: "Case3_pdfoutpdf_runfrm".
std::string NameOf(std::size_t index, const std::vector<std::string_view>& args) {
  // gtest wants test names that are unique and made of letters, digits and underscores. The index
  // provides the uniqueness, since different command lines can look alike once their punctuation
  // is gone.
  std::string name = "Case" + std::to_string(index);
  for (const std::string_view arg : args) {
    // Added for an argument that has no letters or digits too: {"run.frm", "-"} at index 2 becomes
    // "Case2_runfrm_".
    name += '_';
    for (const char c : arg) {
      // The cast matters because std::isalnum is undefined for a negative char other than EOF.
      if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
  }
  return name;
}

// A command line and the options it must give, filled by position. Fields that the line does not
// touch are stated with their defaults, so a case also shows that an option changes nothing else.
struct AcceptedCase {
  std::vector<std::string_view> Args;
  ExportFormat Format;
  bool Json;
  std::vector<std::string> Inputs;
  // "-" is standard output, the default when neither a file nor a folder is named.
  std::string Output;  // "" with a folder
  // nullopt means that no folder was given, which is different from an empty name.
  std::optional<std::string> Folder;
  std::optional<std::string> Settings;
  // 300 unless --dpi says otherwise, also for the formats that have no use for it.
  int Dpi;
};
// gtest finds this by argument-dependent lookup and prints the command line of a failed case
// instead of the raw bytes of the struct.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
  for (const std::string_view a : c.Args) *os << a << ' ';
}

class ExportOptionsAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(ExportOptionsAccepted, GiveTheFormatTheInputsAndTheOutputs) {
  const AcceptedCase& c = GetParam();
  const ExportOptions o = Parse(c.Args);
  // Fatal, with the parser's own message: after a refusal the other fields would only add
  // misleading failures.
  ASSERT_EQ(o.Do, ExportOptions::Action::Export) << o.Problem;
  EXPECT_EQ(o.Format, c.Format);
  EXPECT_EQ(o.Json, c.Json);
  EXPECT_EQ(o.Inputs, c.Inputs);
  EXPECT_EQ(o.Output, c.Output);
  EXPECT_EQ(o.OutputFolder, c.Folder);
  EXPECT_EQ(o.Settings, c.Settings);
  EXPECT_EQ(o.Dpi, c.Dpi);
}

using F = ExportFormat;
using S = std::optional<std::string>;
// Short names for the table below, where a folder or settings file that is not given would
// otherwise be a long std::nullopt expression.
const S None = std::nullopt;

// Without a folder the second plain word is the output; with one, each plain word is an input. A
// folder also changes how --pdf is read: in {"--pdf", "a.frm", "-oout"} the word after --pdf is an
// input, though the folder comes last, so the parser must know of it before it gives --pdf a
// value. A value is split off at the first "=", so "--pdf=a=b.pdf" names "a=b.pdf". The
// resolutions 72 and 600 are the two ends of the range and are both accepted.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ExportOptionsAccepted,
    ::testing::Values(
        // The forms of before, as they were.
        AcceptedCase{{"run.frm"}, F::Text, false, {"run.frm"}, "-", None, None, 300},
        AcceptedCase{
            {"run.frm", "run.txt"}, F::Text, false, {"run.frm"}, "run.txt", None, None, 300},
        AcceptedCase{{"run.frm", "-"}, F::Text, false, {"run.frm"}, "-", None, None, 300},
        AcceptedCase{{"--pdf", "out.pdf", "run.frm"},
                     F::Pdf,
                     false,
                     {"run.frm"},
                     "out.pdf",
                     None,
                     None,
                     300},
        AcceptedCase{{"run.frm", "--pdf", "-", "--settings", "t.ini"},
                     F::Pdf,
                     false,
                     {"run.frm"},
                     "-",
                     None,
                     S("t.ini"),
                     300},
        // The formats.
        AcceptedCase{{"--csv", "run.frm"}, F::Csv, false, {"run.frm"}, "-", None, None, 300},
        AcceptedCase{{"--csv", "run.frm", "run.csv"},
                     F::Csv,
                     false,
                     {"run.frm"},
                     "run.csv",
                     None,
                     None,
                     300},
        AcceptedCase{{"--info", "run.frm"}, F::Info, false, {"run.frm"}, "-", None, None, 300},
        AcceptedCase{
            {"run.frm", "--json", "--info"}, F::Info, true, {"run.frm"}, "-", None, None, 300},
        AcceptedCase{
            {"--png", "p.png", "run.frm"}, F::Png, false, {"run.frm"}, "p.png", None, None, 300},
        AcceptedCase{{"--png", "p.png", "--dpi", "150", "run.frm"},
                     F::Png,
                     false,
                     {"run.frm"},
                     "p.png",
                     None,
                     None,
                     150},
        AcceptedCase{
            {"--svg", "p.svg", "run.frm"}, F::Svg, false, {"run.frm"}, "p.svg", None, None, 300},
        // Values after "=", and attached to a short option.
        AcceptedCase{{"--pdf=out.pdf", "--settings=t.ini", "run.frm"},
                     F::Pdf,
                     false,
                     {"run.frm"},
                     "out.pdf",
                     None,
                     S("t.ini"),
                     300},
        AcceptedCase{{"--png=p.png", "--dpi=72", "run.frm"},
                     F::Png,
                     false,
                     {"run.frm"},
                     "p.png",
                     None,
                     None,
                     72},
        AcceptedCase{
            {"--pdf=a=b.pdf", "run.frm"}, F::Pdf, false, {"run.frm"}, "a=b.pdf", None, None, 300},
        // Several inputs into a folder; the page formats then take no file.
        AcceptedCase{{"-o", "out", "a.frm", "b.frm"},
                     F::Text,
                     false,
                     {"a.frm", "b.frm"},
                     "",
                     S("out"),
                     None,
                     300},
        AcceptedCase{{"--csv", "--output-dir", "out", "a.frm"},
                     F::Csv,
                     false,
                     {"a.frm"},
                     "",
                     S("out"),
                     None,
                     300},
        AcceptedCase{{"--output-dir=out", "--pdf", "a.frm", "b.frm"},
                     F::Pdf,
                     false,
                     {"a.frm", "b.frm"},
                     "",
                     S("out"),
                     None,
                     300},
        AcceptedCase{
            {"--pdf", "a.frm", "-oout"}, F::Pdf, false, {"a.frm"}, "", S("out"), None, 300},
        AcceptedCase{{"--png", "--dpi", "600", "-o", "out", "a.frm"},
                     F::Png,
                     false,
                     {"a.frm"},
                     "",
                     S("out"),
                     None,
                     600},
        // A settings file named "-o" is no output folder.
        AcceptedCase{{"--pdf", "p.pdf", "--settings", "-o", "a.frm"},
                     F::Pdf,
                     false,
                     {"a.frm"},
                     "p.pdf",
                     None,
                     S("-o"),
                     300},
        // Standard input, and names that begin with "-" after "--".
        AcceptedCase{{"-"}, F::Text, false, {"-"}, "-", None, None, 300},
        AcceptedCase{{"--info", "-", "-"}, F::Info, false, {"-"}, "-", None, None, 300},
        AcceptedCase{{"--", "-run.frm", "--out.txt"},
                     F::Text,
                     false,
                     {"-run.frm"},
                     "--out.txt",
                     None,
                     None,
                     300},
        AcceptedCase{{"-o", "out", "--", "-o", "--csv"},
                     F::Text,
                     false,
                     {"-o", "--csv"},
                     "",
                     S("out"),
                     None,
                     300}),
    [](const auto& info) { return NameOf(info.index, info.param.Args); });

// A command line and the full message it must give. The texts carry no program name or "error:" in
// front, so a caller that wants one has to add it.
struct RefusedCase {
  std::vector<std::string_view> Args;
  const char* Problem;
};
// A separate overload, because the one for AcceptedCase does not fit this type.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  for (const std::string_view a : c.Args) *os << a << ' ';
}

class ExportOptionsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ExportOptionsRefused, SayWhatIsWrong) {
  const ExportOptions o = Parse(GetParam().Args);
  // Not fatal, so that a case accepted by mistake shows the empty or different Problem as well.
  EXPECT_EQ(o.Do, ExportOptions::Action::Fail);
  EXPECT_EQ(o.Problem, GetParam().Problem);
}

// Messages name the option and not the word as typed: "--frobnicate=3" is reported without its
// value and "-o" as '--output-dir'. A line break in a word is shown as "?", which keeps the
// message on one line. "--pdf=" counts as a missing file, not as an empty name. In {"a.frm",
// "--svg", "--", "-o", "pages"} the "--" is the value of --svg and does not end the options, so
// the -o after it still counts and clashes with the file.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ExportOptionsRefused,
    ::testing::Values(
        RefusedCase{{}, "no experiment file given"},
        RefusedCase{{"--frobnicate", "a.frm"}, "unknown option '--frobnicate'"},
        RefusedCase{{"--frobnicate=3", "a.frm"}, "unknown option '--frobnicate'"},
        RefusedCase{{"-platform", "a.frm"}, "unknown option '-platform'"},
        RefusedCase{{"--a\nb", "a.frm"}, "unknown option '--a?b'"},
        RefusedCase{{"a.frm", "b.txt", "c"},
                    "too many arguments (several experiment files go with -o DIR)"},
        RefusedCase{{"--pdf", "out.pdf", "a.frm", "b.frm"},
                    "too many arguments (several experiment files go with -o DIR)"},
        RefusedCase{{"a.frm", "--pdf"}, "option '--pdf' needs a file"},
        RefusedCase{{"--pdf=", "a.frm"}, "option '--pdf' needs a file"},
        RefusedCase{{"a.frm", "-o"}, "option '--output-dir' needs a folder"},
        RefusedCase{{"a.frm", "--dpi"}, "option '--dpi' needs a number"},
        RefusedCase{{"--csv=x", "a.frm"}, "option '--csv' takes no value"},
        RefusedCase{{"-o", "out", "--pdf=x.pdf", "a.frm"},
                    "option '--pdf' takes no file name with an output folder (-o)"},
        // A page file named "--" hides the -o after it from the first look for one (found by
        // the fuzzer).
        RefusedCase{{"a.frm", "--svg", "--", "-o", "pages"},
                    "an output file ('--') and an output folder (-o) cannot be given together"},
        RefusedCase{{"--csv", "--pdf", "p.pdf", "a.frm"},
                    "options '--csv' and '--pdf' exclude each other"},
        RefusedCase{{"--info", "--info", "a.frm"}, "option '--info' given twice"},
        RefusedCase{{"--info", "--json", "--json", "a.frm"}, "option '--json' given twice"},
        RefusedCase{{"-o", "a", "--output-dir", "b", "a.frm"}, "option '--output-dir' given twice"},
        RefusedCase{{"--json", "a.frm"}, "option '--json' goes with '--info'"},
        RefusedCase{{"--settings", "tavrine.ini", "a.frm"},
                    "option '--settings' is for the printed page (--pdf, --png, --svg)"},
        RefusedCase{{"--pdf", "p.pdf", "--dpi", "150", "a.frm"}, "option '--dpi' is for '--png'"},
        RefusedCase{{"--png", "p.png", "--dpi", "1200", "a.frm"},
                    "option '--dpi' takes a whole number from 72 to 600"},
        RefusedCase{{"--png", "p.png", "--dpi", "150dpi", "a.frm"},
                    "option '--dpi' takes a whole number from 72 to 600"},
        RefusedCase{{"a.frm", ""}, "an empty argument is no file name"},
        RefusedCase{{"-o", "out", "", "a.frm"}, "an empty argument is no file name"},
        RefusedCase{{"-o", "out", "a.frm", "-"},
                    "standard input ('-') has no name to give its output in the output folder; "
                    "give an output file instead"}),
    [](const auto& info) { return NameOf(info.index, info.param.Args); });

// The first word decides, as for the program: help before a bad option answers.
TEST(ExportOptions, HelpAndVersionAnswerAtOnce) {
  // The words are read from the left and --help ends the reading, so --bogus is not reached.
  EXPECT_EQ(Parse({"--help", "--bogus"}).Do, ExportOptions::Action::Help);
  EXPECT_EQ(Parse({"-h"}).Do, ExportOptions::Action::Help);
  // An input in front does not get in the way; only a mistake met earlier does.
  EXPECT_EQ(Parse({"a.frm", "--version"}).Do, ExportOptions::Action::Version);
  // The reverse order of the first check: the unknown option is met first and is refused.
  EXPECT_EQ(Parse({"--bogus", "--help"}).Do, ExportOptions::Action::Fail);
  // After "--" the word is the name of an input file, so this is an ordinary export.
  EXPECT_EQ(Parse({"--", "--help"}).Do, ExportOptions::Action::Export);
}

TEST(ExportOptions, HelpNamesEveryOptionTheManualPageAndWhereBugsGoWithin80Columns) {
  const std::string help = ExportHelpText();
  // rfind with position 0 can match at the very start only, so this tests for a prefix without
  // searching the rest of the text.
  EXPECT_EQ(help.rfind("Usage: kestrom-export FILE.frm [OUT.txt]\n", 0), 0u);
  // Options that take a value are looked up together with its placeholder, so the help must show
  // both side by side. The bare "--" has spaces around it because it would otherwise be found
  // inside any long option.
  for (const char* option : {"--csv", "--info", "--json", "--pdf OUT.pdf", "--png OUT.png",
                             "--svg OUT.svg", "-o, --output-dir DIR", "--settings FILE", "--dpi N",
                             "-h, --help", "--version", "  --  "}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.find("man kestrom-export"), std::string::npos);
  // Checks that an address is introduced at the start of a line, but not which one.
  EXPECT_NE(help.find("\nReport bugs to <"), std::string::npos);
  std::istringstream lines(help);
  // 79 characters leave the last of 80 columns free. std::getline removes the line break, so it is
  // not counted; size() counts bytes, which equals columns as long as the help is plain ASCII.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// An input and the path expected for it in the folder "out". Json matters for Info, where it
// selects between the two endings.
struct FolderCase {
  const char* Input;
  ExportFormat Format;
  bool Json;
  const char* Output;
};

TEST(ExportOptions, AnInputGoesIntoTheFolderUnderItsOwnName) {
  // The folders of the input are dropped: "archive/2024/run1.frm" becomes "out/run1.csv". The
  // extension is recognised in either case, while the rest keeps its spelling, as "RUN1.FRM"
  // shows. Info has a double ending, so its output does not overwrite the run1.txt of a text
  // export in the same folder. ".frm" is a whole name and not an extension, as std::filesystem
  // sees it too, so nothing is taken off.
  const FolderCase cases[] = {
      {"run1.frm", F::Text, false, "out/run1.txt"},
      {"archive/2024/run1.frm", F::Csv, false, "out/run1.csv"},
      {"RUN1.FRM", F::Info, false, "out/RUN1.info.txt"},
      {"run1.frm", F::Info, true, "out/run1.info.json"},
      {"run1.frm", F::Pdf, false, "out/run1.pdf"},
      {"run1.frm", F::Png, false, "out/run1.png"},
      {"run1.frm", F::Svg, false, "out/run1.svg"},
      // Only .frm goes: another extension is part of the name.
      {"run1.v2", F::Text, false, "out/run1.v2.txt"},
      {".frm", F::Text, false, "out/.frm.txt"},
  };
  for (const FolderCase& c : cases) {
    // Compared as paths and not as strings, so that a platform with another separator passes as
    // well. The input is printed because the cases share one test and a failure would not
    // otherwise tell which it was.
    EXPECT_EQ(OutputInFolder("out", c.Input, c.Format, c.Json), std::filesystem::path(c.Output))
        << c.Input;
  }
}

}  // namespace
