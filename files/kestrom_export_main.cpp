// kestrom-export: the text export or the printed page of an experiment file from the
// command line.
//
//   kestrom-export FILE.frm [OUT.txt]
//   kestrom-export --pdf OUT.pdf [--settings FILE] FILE.frm
//
// The event marks of FILE.marks, when there is one, go to OUT.marks.txt.
//
// Exit status: 0 done, 1 the experiment could not be read or the output not written,
// 2 wrong usage.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/safe_file.h"
#include "files/settings_file.h"
#include "files/text_export.h"
#include "units/axis_range.h"

#ifdef KESTROM_EXPORT_PDF
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <memory>

#include "printing/print_job.h"
#endif

namespace {

// Turns one experiment file into a text export or a printed PDF page. The entry point sorts the
// arguments into operands and options, rejects wrong usage, and then follows one of the two paths.
// Both paths load the experiment, derive its two axes and read its event marks through the same
// helpers. These helpers only warn about what they cannot read, while a failed load or write ends
// the run with status 1. Standard output carries the export, help or version text, and every
// diagnostic goes to standard error.
constexpr const char* Program = "kestrom-export";

// The text is itself the format string, so a literal percent sign added to it must be doubled.
// Program is passed twice, once for each usage line.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: %s FILE.frm [OUT.txt]\n"
               "       %s --pdf OUT.pdf [--settings FILE] FILE.frm\n"
               "Writes the text export of the Kestrom experiment file FILE.frm to OUT.txt,\n"
               "or to standard output when OUT.txt is missing or \"-\". Times and\n"
               "capacitances are written in the units and decimals of the experiment's own\n"
               "axis texts; lines end with CR LF. When the experiment has event marks\n"
               "(FILE.marks beside it), they are written to OUT.marks.txt in the same layout.\n"
               "\n"
               "With --pdf, writes the printed page of the experiment instead: the page that\n"
               "File > Print makes (its event marks listed below the header), as a one-page\n"
               "A4 PDF drawn at 300 dpi. Frame, margins, font and colours are the page setup\n"
               "of the settings file tavrine.ini in the current directory (as for Kestrom\n"
               "started there), or the defaults when there is none. No display is needed.\n"
               "\n"
               "Options:\n"
               "  --pdf OUT.pdf    write the printed page to OUT.pdf\n"
               "  --settings FILE  take the page setup from the settings file FILE\n"
               "  -h, --help       show this help and exit\n"
               "  --version        show the version and exit\n"
               "\n"
               "Exit status: 0 done, 1 the file could not be read or written, 2 wrong usage.\n",
               Program, Program);
}

// Returns the exit status for wrong usage, so that a caller can report and leave in one return
// statement. The problem text may quote an argument and is therefore passed as a value, not as the
// format.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", Program, problem.c_str());
  std::fprintf(stderr, "Try '%s --help' for more information.\n", Program);
  return 2;
}

std::string Quoted(const AxisText& text) { return "\"" + text.Get() + "\""; }

// The axis as Open parses it; the default axis, with a warning, where the texts do not
// parse.
AxisRange TimeAxisOf(const MethodRecord& method, const std::string& file) {
  AxisRange axis;
  if (ParseTimeText(axis, method.TimeTexts)) return axis;
  std::fprintf(stderr, "%s: warning: %s: the time axis %s .. %s cannot be read; using 0 .. 100 s\n",
               Program, file.c_str(), Quoted(method.TimeMinText()).c_str(),
               Quoted(method.TimeMaxText()).c_str());
  // The fallback goes through the same parser as the experiment's own texts, so the axis is filled
  // in the same way in both cases.
  ParseTimeText(axis, MakeAxisTexts("0", "100 s"));
  return axis;
}

// Works like TimeAxisOf but independently of it: one unreadable axis gets its default while the
// other keeps the experiment's own range.
AxisRange CapacitanceAxisOf(const MethodRecord& method, const std::string& file) {
  AxisRange axis;
  if (ParseCapacitanceText(axis, method.CapTexts)) return axis;
  std::fprintf(stderr,
               "%s: warning: %s: the capacitance axis %s .. %s cannot be read; using 0 .. 5 nF\n",
               Program, file.c_str(), Quoted(method.CapMinText()).c_str(),
               Quoted(method.CapMaxText()).c_str());
  ParseCapacitanceText(axis, MakeAxisTexts("0", "5 nF"));
  return axis;
}

// Compares the files themselves and not the spelling of their paths, so "a.frm" and "./a.frm"
// count as the same, and so do two hard links to one file. An output that does not exist yet gives
// false, which lets the export create it.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The event marks beside the experiment `input`, read as `loaded`, with a warning for what
// cannot be read (marks saved with another experiment are not read): the output is written
// all the same, with the marks that could be read.
EventMarksReadResult ReadMarksOf(const std::string& input, const ExperimentLoadResult& loaded) {
  EventMarksReadResult marks =
      ReadEventMarksFile(MarksFileFor(input), loaded.Data, loaded.Identity);
  if (marks.NeedsReport()) {
    std::fprintf(stderr, "%s: warning: %s\n", Program, marks.Report(1000).c_str());
  }
  return marks;
}

#ifdef KESTROM_EXPORT_PDF
// The options whose page setup the page is printed with: those of the settings file, as
// the program started in its directory would read them, or the defaults.
bool PageOptions(const std::string& settings, OptionsRecord& options) {
  // Returns false only when a settings file named by the user cannot be read. Unusable or partly
  // replaced settings give a warning and the run continues.
  SettingsReadResult read;
  if (settings.empty()) {
    read = ReadSettings(".");
  } else {
    std::vector<std::uint8_t> bytes;
    // The limit is the size of the settings record: ReadFileBytes stops there and still reports
    // success, so a longer file is parsed from its first bytes only.
    const FileResult r = ReadFileBytes(settings, sizeof(ConfigRecord), bytes);
    if (!r) {
      std::fprintf(stderr, "%s: %s: %s\n", Program, settings.c_str(), r.Reason.c_str());
      return false;
    }
    read = ParseSettingsBytes(bytes);
    // The parser is given bytes without a name, so the name is filled in here for the warnings
    // below.
    read.File = settings;
  }
  if (read.Result == SettingsReadResult::Outcome::Unusable) {
    std::fprintf(stderr, "%s: warning: %s: %s; using the default page setup\n", Program,
                 read.File.string().c_str(), read.Problem.c_str());
  } else if (!read.Replaced.empty()) {
    std::fprintf(stderr, "%s: warning: %s: values out of range replaced by their defaults: %s\n",
                 Program, read.File.string().c_str(),
                 ReplacedFieldsText(read.Config, read.Replaced).c_str());
  }
  options = read.Options;
  return true;
}

// The toolkit's notes (a missing runtime directory, font substitutions) are no output of
// this program; its errors are.
void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // Qt ends the program once the handler returns from a fatal message, so this line is the last
  // the user sees of it. The converted text is a temporary that lives until the call is over.
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s: %s\n", Program, text.toLocal8Bit().constData());
}

// The experiment's file name as the window's caption and printout show it (ANSI).
std::string TitleOf(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  // Latin-1 has one byte per character: under a UTF-8 locale the 12 bytes of "Prüfung.frm" become
  // 11. A character outside Latin-1 is replaced by a question mark.
  const QByteArray ansi = QFile::decodeName(QByteArray::fromStdString(name)).toLatin1();
  return std::string(ansi.constData(), static_cast<std::size_t>(ansi.size()));
}

// Returns the exit status of the program. The checks, the load and the page options come before
// the toolkit is started, so their failures need no application object.
int WritePdf(char* program, const std::string& input, const std::string& output,
             const std::string& settings) {
  // Tested before anything is written, because the page would otherwise overwrite the data it is
  // made from.
  if (SameFile(input, output)) {
    std::fprintf(stderr, "%s: %s: the page would replace the experiment file itself\n", Program,
                 output.c_str());
    return 1;
  }
  const ExperimentLoadResult loaded = LoadExperimentFile(input);
  if (!loaded.Result) {
    std::fprintf(stderr, "%s: %s: %s\n", Program, input.c_str(), loaded.Result.Reason.c_str());
    return 1;
  }
  OptionsRecord options;
  if (!PageOptions(settings, options)) return 1;
  const AxisRange timeAxis = TimeAxisOf(loaded.Method, input);
  const AxisRange capacitanceAxis = CapacitanceAxisOf(loaded.Method, input);

  // Fonts need the application object; the page needs no screen. The toolkit sees none of
  // the arguments, which name files.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Installed before the application object is constructed, so that messages from its start-up are
  // filtered too.
  qInstallMessageHandler(ToolkitMessage);
  // QGuiApplication keeps a reference to the count and uses the array for as long as it lives, so
  // both are locals that outlast it.
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  const std::string title = TitleOf(input);
  const EventMarksReadResult marks = ReadMarksOf(input, loaded);
  const PrintInputs in{loaded.Method, options, timeAxis, capacitanceAxis,
                       loaded.Data,   title,   false,    marks.Marks};
  const FileResult written = WritePdfReport(output, in, PrintRange::All);
  if (!written) {
    const std::string reason =
        written.Status == FileResult::Code::FullDisk ? FullDiskMessage : written.Reason;
    std::fprintf(stderr, "%s: %s: %s\n", Program, output.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
#endif
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> operands;
  std::optional<std::string> pdf;
  std::optional<std::string> settings;
  // Set by "--", after which every argument is an operand. This allows a file name with a leading
  // dash, as in "kestrom-export -- -x.frm".
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && (arg == "--pdf" || arg == "--settings")) {
      // The next argument is taken as the file whatever it looks like, so "--pdf --help" names an
      // output called "--help". When an option is repeated, the last one counts.
      if (i + 1 == argc) return UsageError("option '" + std::string(arg) + "' needs a file");
      (arg == "--pdf" ? pdf : settings) = argv[++i];
    } else if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      // Help and version act as soon as they are reached: a wrong option before them is still an
      // error, and whatever follows them is not looked at.
      PrintUsage(stdout);
      return 0;
    } else if (!optionsEnded && arg == "--version") {
      std::printf("%s (Kestrom) %s\n", Program, KESTROM_VERSION);
      return 0;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + std::string(arg) + "'");
    } else {
      // A lone "-" also ends up here, because the option test above asks for more than one
      // character. As the second operand it stands for standard output.
      operands.emplace_back(arg);
    }
  }
  if (operands.empty()) return UsageError("no experiment file given");
  if (pdf || settings) {
    if (!pdf) return UsageError("--settings is for the printed page (--pdf)");
    if (operands.size() > 1) return UsageError("too many arguments");
#ifdef KESTROM_EXPORT_PDF
    return WritePdf(argv[0], operands[0], *pdf, settings.value_or(""));
#else
    // Reached only after the usage checks, so a wrong command line gives status 2 in builds with
    // and without PDF support alike.
    std::fprintf(stderr, "%s: this build cannot write PDF files\n", Program);
    return 1;
#endif
  }
  if (operands.size() > 2) return UsageError("too many arguments");

  const std::string& input = operands[0];
  const bool toStandardOutput = operands.size() == 1 || operands[1] == "-";
  if (!toStandardOutput && SameFile(input, operands[1])) {
    std::fprintf(stderr, "%s: %s: the text would replace the experiment file itself\n", Program,
                 operands[1].c_str());
    return 1;
  }

  const ExperimentLoadResult loaded = LoadExperimentFile(input);
  if (!loaded.Result) {
    std::fprintf(stderr, "%s: %s: %s\n", Program, input.c_str(), loaded.Result.Reason.c_str());
    return 1;
  }
  const AxisRange timeAxis = TimeAxisOf(loaded.Method, input);
  const AxisRange capacitanceAxis = CapacitanceAxisOf(loaded.Method, input);
  const std::string marksInput = MarksFileFor(input).string();
  const EventMarksReadResult marks = ReadMarksOf(input, loaded);

  if (toStandardOutput) {
    // Standard output takes only the export text, so the user is told that the marks are left out.
    if (!marks.Marks.empty()) {
      std::fprintf(stderr,
                   "%s: the %zu event marks of %s are not written: the text goes to standard "
                   "output\n",
                   Program, marks.Marks.size(), marksInput.c_str());
    }
    const std::string text = ExportTextBytes(loaded.Data, loaded.Method, timeAxis, capacitanceAxis);
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
    // Output is buffered, so a full disk or a closed pipe may show only when the buffer is
    // flushed. Both results must be good before success is reported.
    if (written != text.size() || std::fflush(stdout) != 0) {
      std::perror((std::string(Program) + ": standard output").c_str());
      return 1;
    }
    return 0;
  }
  const std::string& output = operands[1];
  // Guards the second input as well: "kestrom-export a.frm a.marks" would otherwise write the text
  // over the marks.
  if (marks.Present && SameFile(marksInput, output)) {
    std::fprintf(stderr, "%s: %s: the text would replace the experiment's marks file\n", Program,
                 output.c_str());
    return 1;
  }
  const std::string marksOutput = MarksTextFileFor(output).string();
  // Must be asked before the export, since the message below speaks of the file as removed and it
  // could no longer be examined then.
  const bool staleMarks = marks.Marks.empty() && IsEventMarksFile(marksOutput);
  const FileResult written = ExportTextWithMarks(output, loaded.Data, loaded.Method, timeAxis,
                                                 capacitanceAxis, marks.Marks);
  if (!written) {
    const std::string reason =
        written.Status == FileResult::Code::FullDisk ? FullDiskMessage : written.Reason;
    // The save covers the text and its marks file, so the name comes from the result, which tells
    // the file that failed.
    const std::string failed = written.File.string();
    std::fprintf(stderr, "%s: %s: %s\n", Program, failed.c_str(), reason.c_str());
    return 1;
  }
  if (!marks.Marks.empty()) {
    std::fprintf(stderr, "%s: wrote the %zu event marks of %s to %s\n", Program, marks.Marks.size(),
                 marksInput.c_str(), marksOutput.c_str());
  } else if (staleMarks) {
    std::fprintf(stderr, "%s: removed %s: %s has no event marks\n", Program, marksOutput.c_str(),
                 input.c_str());
  }
  return 0;
}
