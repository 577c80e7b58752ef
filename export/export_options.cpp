// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "export/export_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <system_error>

namespace {

// How an option takes a value.
enum class Takes {
  // A value given all the same ("--csv=x") is refused by TakeValue.
  Nothing,
  Value,     // always
  PageFile,  // the page's file, unless an output folder is given
};

// Csv, Info, Pdf, Png and Svg choose the format through FormatOf; the others are handled in
// TakeOption's switch.
enum class Id { Csv, Info, Json, Pdf, Png, Svg, Settings, Dpi, OutputFolder, Help, Version };

// The views refer to string literals, so a name taken from here (Gathered::FormatOption) stays
// valid after the parsing loop has moved on.
struct OptionSpec {
  Id Option;
  std::string_view Long;   // "--name"
  std::string_view Short;  // "-x", or empty
  Takes Value;
  std::string_view Needs;  // what its value is, for "needs a ..."
};

// A new option needs its row here, the array's size raised, and its handling in FormatOf or in
// TakeOption, whose default case accepts an unhandled one without any effect.
constexpr std::array<OptionSpec, 11> Options = {{
    {Id::Csv, "--csv", "", Takes::Nothing, ""},
    {Id::Info, "--info", "", Takes::Nothing, ""},
    {Id::Json, "--json", "", Takes::Nothing, ""},
    {Id::Pdf, "--pdf", "", Takes::PageFile, "file"},
    {Id::Png, "--png", "", Takes::PageFile, "file"},
    {Id::Svg, "--svg", "", Takes::PageFile, "file"},
    {Id::Settings, "--settings", "", Takes::Value, "file"},
    {Id::Dpi, "--dpi", "", Takes::Value, "number"},
    {Id::OutputFolder, "--output-dir", "-o", Takes::Value, "folder"},
    {Id::Help, "--help", "-h", Takes::Nothing, ""},
    {Id::Version, "--version", "", Takes::Nothing, ""},
}};

// An argument that is an option: its name ("--pdf", "-o") and the value given with it
// ("--pdf=OUT", "-oDIR").
struct Split {
  std::string_view Name;
  // Absent and empty differ: "--pdf" has no value and lets TakeValue look at the next argument,
  // while "--pdf=" has an empty one, which is refused.
  std::optional<std::string_view> Value;
};

// A lone "-" (standard input or output) and an empty argument are operands. "--" counts as an
// option here, so both loops test for it themselves.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// A long option is cut at its first '=', so "--pdf=a=b.pdf" has the value "a=b.pdf". A short one
// is two characters, and whatever follows is its value: "-oDIR" gives "-o" and "DIR". Short
// options therefore cannot be bundled.
Split SplitOption(std::string_view arg) {
  if (arg.starts_with("--")) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
  }
  if (arg.size() > 2) return {arg.substr(0, 2), arg.substr(2)};
  return {arg, std::nullopt};
}

// Names must match exactly; a shortened long name is not found. The pointer leads into the
// constant table and stays valid. Null means unknown.
const OptionSpec* Find(std::string_view name) {
  for (const OptionSpec& o : Options) {
    if (name == o.Long || (!o.Short.empty() && name == o.Short)) return &o;
  }
  return nullptr;
}

// Whether the arguments give an output folder; the values of the options that always take
// one are passed over, so that "--settings -o" names a settings file.
bool GivesOutputFolder(std::span<const std::string_view> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // What follows "--" is an operand, even when it reads "-o".
    if (args[i] == "--") return false;
    if (!IsOption(args[i])) continue;
    const Split split = SplitOption(args[i]);
    const OptionSpec* spec = Find(split.Name);
    // Unknown options are passed over here; ParseExportOptions reports them in its own pass.
    if (!spec) continue;
    if (spec->Option == Id::OutputFolder) return true;
    // In "--dpi 300 -o out" this steps over 300. A page option's next argument is not stepped
    // over, since whether it is a file name depends on the answer being sought: in "--pdf -o out"
    // the -o is found.
    if (spec->Value == Takes::Value && !split.Value) ++i;
  }
  return false;
}

ExportOptions Failure(std::string problem) {
  ExportOptions o;
  o.Do = ExportOptions::Action::Fail;
  o.Problem = std::move(problem);
  return o;
}

// An argument in a message: in quotes, on one line (a control character as '?').
std::string Quoted(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "'" + text + "'";
}

// An empty result tells TakeOption that the option does not choose a format.
std::optional<ExportFormat> FormatOf(Id id) {
  switch (id) {
    case Id::Csv:
      return ExportFormat::Csv;
    case Id::Info:
      return ExportFormat::Info;
    case Id::Pdf:
      return ExportFormat::Pdf;
    case Id::Png:
      return ExportFormat::Png;
    case Id::Svg:
      return ExportFormat::Svg;
    default:
      return std::nullopt;
  }
}

}  // namespace

namespace {

// What the options' loop gathers, settled by SettleOptions.
struct Gathered {
  ExportOptions Options;
  std::vector<std::string> Operands;
  // A view of OptionSpec::Long, kept to tell a repeated format from two different ones.
  std::optional<std::string_view> FormatOption;  // the option that chose the format
  // Set only by a page option that took a file name, so it stays empty with an output folder.
  std::optional<std::string> PageFile;
  // Kept as text until SettleOptions, because --dpi may stand before the --png it belongs to.
  std::optional<std::string> Dpi;
};

// The value of option `spec` (its "=value" or the next argument, which `i` then passes), or
// nothing for an option without one. The problem, if any, goes into `problem`.
std::optional<std::string> TakeValue(const OptionSpec& spec, const Split& split,
                                     std::span<const std::string_view> args, std::size_t& i,
                                     bool toFolder, std::string& problem) {
  // Messages use the long name even when the short one was typed: a bare "-o" at the end is
  // reported as '--output-dir'.
  const std::string name = Quoted(spec.Long);
  // With an output folder a page option turns into one without a value, so the argument after it
  // is left to be read as an operand.
  const bool takesValue =
      spec.Value == Takes::Value || (spec.Value == Takes::PageFile && !toFolder);
  if (!takesValue) {
    if (split.Value) {
      problem = spec.Value == Takes::PageFile
                    ? "option " + name + " takes no file name with an output folder (-o)"
                    : "option " + name + " takes no value";
    }
    return std::nullopt;
  }
  std::optional<std::string> value;
  if (split.Value) {
    value = std::string(*split.Value);
  } else if (i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, even with a leading '-'. Advancing `i`
    // moves the caller's loop, which would otherwise read the value again as an operand or option.
    value = std::string(args[++i]);
  }
  // An option at the end of the line and one with an empty value end alike: both "--dpi" and
  // "--dpi=" need a number.
  if (!value || value->empty()) {
    problem = "option " + name + " needs a " + std::string(spec.Needs);
    return std::nullopt;
  }
  return value;
}

// Takes one option and its value into `g`. "" or the problem; a help or version request
// ends the reading with `done`.
std::string TakeOption(const OptionSpec& spec, std::optional<std::string> value, Gathered& g,
                       bool& done) {
  ExportOptions& o = g.Options;
  const std::string name = Quoted(spec.Long);
  const std::string twice = "option " + name + " given twice";
  // One format is allowed in a command line, however it is repeated: "--csv --csv" is reported as
  // given twice, "--csv --info" as excluding each other.
  if (const std::optional<ExportFormat> format = FormatOf(spec.Option)) {
    if (g.FormatOption) {
      if (*g.FormatOption == spec.Long) return twice;
      return "options " + Quoted(*g.FormatOption) + " and " + name + " exclude each other";
    }
    g.FormatOption = spec.Long;
    o.Format = *format;
    if (value) g.PageFile = value;
    return {};
  }
  // Fills an empty slot and returns false for a filled one. This works as a test for repetition
  // because TakeValue has already refused these options without a value, so `value` is set for
  // each option that gets here.
  const auto once = [&](std::optional<std::string>& slot) {
    if (slot) return false;
    slot = value;
    return true;
  };
  switch (spec.Option) {
    case Id::Help:
      o.Do = ExportOptions::Action::Help;
      // Reading stops at once, so later arguments and the checks of SettleOptions no longer count:
      // "--help --bogus" shows the help, while "--bogus --help" fails at its first argument.
      done = true;
      return {};
    case Id::Version:
      o.Do = ExportOptions::Action::Version;
      done = true;
      return {};
    case Id::Json:
      if (o.Json) return twice;
      o.Json = true;
      return {};
    case Id::Settings:
      return once(o.Settings) ? std::string() : twice;
    case Id::Dpi:
      return once(g.Dpi) ? std::string() : twice;
    case Id::OutputFolder:
      return once(o.OutputFolder) ? std::string() : twice;
    // Reached by no option of the table, as the format options have returned above.
    default:
      return {};
  }
}

// The checks of the whole command line once every option is read, and its inputs and
// output.
ExportOptions SettleOptions(Gathered g, bool toFolder) {
  // Checks that involve two options wait until here so that their order does not matter: "--json
  // --info" is as good as "--info --json". The first problem found is the one reported.
  ExportOptions& o = g.Options;
  std::vector<std::string>& operands = g.Operands;
  const bool page = IsPageFormat(o.Format);
  // The first look for -o passes over what follows "--"; an -o that a page option's file
  // name hid from it ("--svg -- -o DIR") would give an output file and a folder at once.
  if (o.OutputFolder.has_value() != toFolder) {
    return Failure("an output file (" + Quoted(g.PageFile.value_or("")) +
                   ") and an output folder (-o) cannot be given together");
  }
  if (o.Json && o.Format != ExportFormat::Info) {
    return Failure("option '--json' goes with '--info'");
  }
  if (o.Settings && !page) {
    return Failure("option '--settings' is for the printed page (--pdf, --png, --svg)");
  }
  if (const std::optional<std::string>& dpi = g.Dpi) {
    if (o.Format != ExportFormat::Png) return Failure("option '--dpi' is for '--png'");
    int n = 0;
    const auto [end, ec] = std::from_chars(dpi->data(), dpi->data() + dpi->size(), n);
    // The number must fill the whole text: "300x" and "72.5" stop early, " 300" and "+300" do not
    // parse, and a number too large for int sets `ec`. A negative number parses but fails the
    // range.
    if (ec != std::errc() || end != dpi->data() + dpi->size() || n < MinPngDpi || n > MaxPngDpi) {
      return Failure("option '--dpi' takes a whole number from " + std::to_string(MinPngDpi) +
                     " to " + std::to_string(MaxPngDpi));
    }
    o.Dpi = n;
  }
  if (operands.empty()) return Failure("no experiment file given");
  if (std::find(operands.begin(), operands.end(), "") != operands.end()) {
    return Failure("an empty argument is no file name");
  }
  if (toFolder) {
    // Each output in the folder is named after its input, see OutputInFolder.
    if (std::find(operands.begin(), operands.end(), "-") != operands.end()) {
      return Failure(
          "standard input ('-') has no name to give its output in the output folder; give an "
          "output file instead");
    }
    o.Inputs = std::move(operands);
    return o;
  }
  // A page has its output from its own option, which leaves one operand, the experiment. The other
  // formats take the output as an optional second operand.
  const std::size_t most = page ? 1 : 2;
  if (operands.size() > most) {
    return Failure("too many arguments (several experiment files go with -o DIR)");
  }
  o.Inputs = {operands[0]};
  if (page) {
    // Set whenever this is reached: without an output folder TakeValue accepts a page option only
    // with a file name.
    o.Output = *g.PageFile;
  } else {
    o.Output = operands.size() == 2 ? operands[1] : "-";
  }
  return o;
}

}  // namespace

// Reads the arguments twice: first for an output folder alone, then in order, gathering options
// and operands until a problem, a help or version request, or the end. Only the end leads to
// SettleOptions.
ExportOptions ParseExportOptions(std::span<const std::string_view> args) {
  // Has to be known before the loop, because an -o further on changes how an earlier option reads:
  // in "--pdf a.frm -o out", a.frm is the experiment and not the PDF to write.
  const bool toFolder = GivesOutputFolder(args);
  Gathered g;
  bool ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Options and operands may be mixed, so "a.frm --csv" equals "--csv a.frm". After "--"
    // everything is an operand.
    if (ended || !IsOption(arg)) {
      g.Operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      ended = true;
      continue;
    }
    const Split split = SplitOption(arg);
    const OptionSpec* spec = Find(split.Name);
    // An unknown long option is named without its value ("--foo=x" as '--foo'), a short one as
    // typed, since its two-character split may not be what was meant.
    if (!spec) return Failure("unknown option " + Quoted(arg.starts_with("--") ? split.Name : arg));
    std::string problem;
    std::optional<std::string> value = TakeValue(*spec, split, args, i, toFolder, problem);
    if (!problem.empty()) return Failure(std::move(problem));
    bool done = false;
    problem = TakeOption(*spec, std::move(value), g, done);
    if (!problem.empty()) return Failure(std::move(problem));
    if (done) return g.Options;
  }
  return SettleOptions(std::move(g), toFolder);
}

// `json` matters for Info alone. The return after the switch serves a value that no case names.
std::string_view OutputExtension(ExportFormat format, bool json) {
  switch (format) {
    case ExportFormat::Text:
      return ".txt";
    case ExportFormat::Csv:
      return ".csv";
    case ExportFormat::Info:
      return json ? ".info.json" : ".info.txt";
    case ExportFormat::Pdf:
      return ".pdf";
    case ExportFormat::Png:
      return ".png";
    case ExportFormat::Svg:
      return ".svg";
  }
  return ".txt";
}

std::filesystem::path OutputInFolder(const std::filesystem::path& folder,
                                     const std::filesystem::path& input, ExportFormat format,
                                     bool json) {
  std::string name = input.filename().string();
  // A name of just ".frm" is kept, as cutting it would leave nothing before the new extension: it
  // gives ".frm.txt".
  if (name.size() > 4) {
    std::string extension = name.substr(name.size() - 4);
    // tolower is undefined for negative values other than EOF, hence the unsigned char for bytes
    // above 0x7F.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".frm") name.resize(name.size() - 4);
  }
  // The extension is appended, not exchanged through replace_extension, which would cut at the
  // last dot: "run.1.FRM" as CSV becomes "run.1.csv", and "data.bin" becomes "data.bin.csv".
  return folder / (name + std::string(OutputExtension(format, json)));
}

// The text is written by hand beside the Options table, so a changed option must be changed here
// too. The same holds for the dpi range, which SettleOptions takes from MinPngDpi and MaxPngDpi.
std::string ExportHelpText() {
  return "Usage: kestrom-export FILE.frm [OUT.txt]\n"
         "       kestrom-export --csv FILE.frm [OUT.csv]\n"
         "       kestrom-export --info [--json] FILE.frm [OUT]\n"
         "       kestrom-export --pdf OUT.pdf [--settings FILE] FILE.frm\n"
         "       kestrom-export --png OUT.png [--dpi N] [--settings FILE] FILE.frm\n"
         "       kestrom-export --svg OUT.svg [--settings FILE] FILE.frm\n"
         "       kestrom-export [FORMAT] -o DIR FILE.frm...\n"
         "Writes a Kestrom experiment file for other programs, without starting Kestrom:\n"
         "its text export (the default), its points as CSV, a summary of it, or its\n"
         "printed page. FILE.frm \"-\" reads the experiment from standard input; OUT\n"
         "missing or \"-\" is standard output.\n"
         "\n"
         "The text export is the text of File > Save as \"Text file data\": the header\n"
         "texts, then one line per point in the units and decimals of the experiment's\n"
         "own axis texts; Latin-1, lines end with CR LF. When the experiment has event\n"
         "marks (FILE.marks beside it), they are written to OUT.marks.txt in the layout\n"
         "of the marks file.\n"
         "\n"
         "Formats:\n"
         "  --csv            the points as CSV (UTF-8, lines end with LF): the line\n"
         "                   time_s,capacitance_pF, then seconds and picofarads at the\n"
         "                   full precision of the file; the event marks in\n"
         "                   OUT.marks.csv (time_s,point,text)\n"
         "  --info           the experiment without its points, as \"key: value\" lines:\n"
         "                   points, first and last time, period, damping, the header\n"
         "                   texts, the axes and the event marks (UTF-8)\n"
         "  --json           with --info: the same as one JSON object\n"
         "  --pdf OUT.pdf    the printed page (File > Print) as a one-page A4 PDF\n"
         "  --png OUT.png    the printed page as a PNG image, 300 dpi unless --dpi says\n"
         "  --svg OUT.svg    the printed page as an SVG drawing\n"
         "The page has the page setup of the settings file tavrine.ini in the current\n"
         "directory (as for Kestrom started there), or the defaults when there is none.\n"
         "No display is needed.\n"
         "\n"
         "Options:\n"
         "  -o, --output-dir DIR\n"
         "                   write each FILE.frm to DIR/NAME.txt (.csv, .info.txt,\n"
         "                   .info.json, .pdf, .png, .svg), NAME its name without .frm;\n"
         "                   --pdf, --png and --svg then take no file name\n"
         "  --settings FILE  take the page setup from the settings file FILE\n"
         "  --dpi N          the resolution of --png, 72 to 600 (default 300)\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and exit\n"
         "  --               end of the options: a file name beginning with \"-\" follows\n"
         "A value follows its option or an \"=\" (--pdf=OUT.pdf, --output-dir=DIR, -oDIR).\n"
         "\n"
         "The output is never an experiment or event marks file: one of those (judged\n"
         "by its content) is left as it is, with exit status 1. Another regular file is\n"
         "replaced whole or not at all (a link to one: the file it names). A named\n"
         "pipe, a device such as /dev/null, and standard output under any of its names\n"
         "(/dev/stdout) are written into, never replaced, and get no marks file.\n"
         "A reader that stops early (| head) ends the export quietly, with status 0.\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be read or written (with several\n"
         "experiment files: any of them; the others are written), 2 wrong usage.\n"
         "\n"
         "Full documentation: man kestrom-export, and Kestrom's manual (F1), \"The\n"
         "command line and kestrom-export\".\n"
         "Report bugs to <kestrom@example.org>.\n";
}
