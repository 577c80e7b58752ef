// kestrom-export: the text export or the printed page of an experiment file from the
// command line.
//
//   kestrom-export FILE.frm [OUT.txt]
//   kestrom-export --pdf OUT.pdf [--settings FILE] FILE.frm
//
// The event marks of FILE.marks, when there is one, go to OUT.marks.txt.
//
// The output is a script's: a regular file is replaced through the safe writer, unless it
// is an experiment or marks file, which is never replaced; a named pipe, a device and
// standard output (also as /dev/stdout) are written into, never replaced; "-" is standard
// output. A reader that stops reading early (head) ends the export quietly.
//
// Exit status: 0 done, 1 the experiment could not be read or the output not written,
// 2 wrong usage.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "experiment/opened_experiment.h"
#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/export_output.h"
#include "files/safe_file.h"
#include "files/settings_file.h"
#include "files/text_export.h"
#include "resources/licence_notice.h"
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

constexpr const char* Program = "kestrom-export";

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
               "OUT.pdf \"-\" is standard output.\n"
               "\n"
               "The output is never an experiment or event marks file: one of those (judged\n"
               "by its content) is left as it is, with exit status 1. Another regular file is\n"
               "replaced whole or not at all (a link to one: the file it names). A named\n"
               "pipe, a device such as /dev/null, and standard output under any of its names\n"
               "(/dev/stdout) are written into, never replaced, and get no marks file.\n"
               "A reader that stops early (| head) ends the export quietly, with status 0.\n"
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

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", Program, problem.c_str());
  std::fprintf(stderr, "Try '%s --help' for more information.\n", Program);
  return 2;
}

std::string Quoted(const AxisText& text) { return "\"" + text.Get() + "\""; }

// An axis whose texts do not parse: the experiment has the default one.
void WarnAxis(const std::string& file, const char* axis, const AxisTexts& texts,
              const AxisTexts& used) {
  std::fprintf(stderr, "%s: warning: %s: the %s axis %s .. %s cannot be read; using %s .. %s\n",
               Program, file.c_str(), axis, Quoted(texts.Min).c_str(), Quoted(texts.Max).c_str(),
               used.Min.Get().c_str(), used.Max.Get().c_str());
}

// What the window's Open would say of the experiment `input`, as warnings: the method's
// values out of range that were replaced, the axes whose texts do not parse, and what
// cannot be read of the event marks beside it (marks saved with another experiment are not
// read). The output is written all the same, with the marks that could be read.
void WarnAbout(const OpenedExperiment& opened, const std::string& input) {
  if (!opened.Replaced.empty()) {
    std::fprintf(stderr, "%s: warning: %s\n", Program, opened.ReplacedText().c_str());
  }
  const MethodRecord& method = opened.Exp.Method;
  const MethodRecord defaults = DefaultMethodRecord();
  if (!opened.Axes.Time) WarnAxis(input, "time", method.TimeTexts, defaults.TimeTexts);
  if (!opened.Axes.Capacitance) {
    WarnAxis(input, "capacitance", method.CapTexts, defaults.CapTexts);
  }
  if (opened.MarksRead.NeedsReport()) {
    std::fprintf(stderr, "%s: warning: %s\n", Program, opened.MarksRead.Report(1000).c_str());
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

int Fail(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "%s: %s: %s\n", Program, file.c_str(), reason.c_str());
  return 1;
}

// The checks before a regular file `output` is replaced by `what` ("text", "page"): never
// the experiment itself, nor any other file of ours, and a folder that is there. 0 when it
// may be written, else the exit status, the message given.
int RefusedFileOutput(const std::string& input, const std::string& output, const char* what) {
  if (SameFile(input, output)) {
    return Fail(output, std::string("the ") + what + " would replace the experiment file itself");
  }
  if (const std::string_view kind = OwnFileKind(output); !kind.empty()) {
    return Fail(output, "is " + std::string(kind) + "; it is not replaced by the " + what);
  }
  if (const FileResult folder = CheckOutputFolder(output); !folder) {
    return Fail(output, folder.Reason);
  }
  return 0;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes `bytes` into an output that is no regular file, as `target` says, under the name
// `shown`. A reader that went away (a pipe closed early, as by head) has taken what it
// wanted: the export ends there, quietly and with success.
int WriteStraight(const OutputTarget& target, const std::string& output,
                  std::span<const std::uint8_t> bytes, const std::string& shown) {
  const FileResult written = target.Kind == OutputKind::Descriptor
                                 ? WriteToDescriptor(target.Descriptor, bytes, shown)
                                 : WriteIntoStream(output, bytes);
  if (written || written.SystemError == EPIPE) return 0;
  return Fail(shown, written.Reason);
}

// The name of a straight output in messages.
std::string ShownName(const std::string& output) {
  return output == "-" ? "standard output" : output;
}

#ifdef KESTROM_EXPORT_PDF
// The options whose page setup the page is printed with: those of the settings file, as
// the program started in its directory would read them, or the defaults.
bool PageOptions(const std::string& settings, OptionsRecord& options) {
  SettingsReadResult read;
  if (settings.empty()) {
    read = ReadSettings(".");
  } else {
    std::vector<std::uint8_t> bytes;
    const FileResult r = ReadFileBytes(settings, sizeof(ConfigRecord), bytes);
    if (!r) {
      std::fprintf(stderr, "%s: %s: %s\n", Program, settings.c_str(), r.Reason.c_str());
      return false;
    }
    read = ParseSettingsBytes(bytes);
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
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s: %s\n", Program, text.toLocal8Bit().constData());
}

// The experiment's file name as the window's caption and printout show it (ANSI).
std::string TitleOf(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  const QByteArray ansi = QFile::decodeName(QByteArray::fromStdString(name)).toLatin1();
  return std::string(ansi.constData(), static_cast<std::size_t>(ansi.size()));
}

int WritePdf(char* program, const std::string& input, const std::string& output,
             const std::string& settings) {
  const OutputTarget target = FindOutputTarget(output);
  if (target.Kind == OutputKind::Folder) return Fail(output, std::strerror(EISDIR));
  if (target.Kind == OutputKind::File) {
    if (const int refused = RefusedFileOutput(input, output, "page")) return refused;
  }
  OpenedExperiment opened = OpenExperiment(input);
  if (!opened.Result) return Fail(input, opened.Result.Reason);
  Experiment& e = opened.Exp;
  if (!PageOptions(settings, e.Options)) return 1;
  WarnAbout(opened, input);

  // Fonts need the application object; the page needs no screen. The toolkit sees none of
  // the arguments, which name files.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(ToolkitMessage);
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  e.FileTitle = TitleOf(input);
  if (target.Kind != OutputKind::File) {
    const std::optional<QByteArray> page =
        RenderPdfReport(e, PrintRange::All, DefaultPdfPageLayout());
    if (!page) return Fail(ShownName(output), "the page could not be made");
    const auto* data = reinterpret_cast<const std::uint8_t*>(page->constData());
    return WriteStraight(target, output, std::span(data, static_cast<std::size_t>(page->size())),
                         ShownName(output));
  }
  const FileResult written = WritePdfReport(output, e, PrintRange::All);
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
  // A reader that closes its end early is a failed write to look at, not the end of the
  // program.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> operands;
  std::optional<std::string> pdf;
  std::optional<std::string> settings;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && (arg == "--pdf" || arg == "--settings")) {
      if (i + 1 == argc) return UsageError("option '" + std::string(arg) + "' needs a file");
      (arg == "--pdf" ? pdf : settings) = argv[++i];
    } else if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      PrintUsage(stdout);
      return 0;
    } else if (!optionsEnded && arg == "--version") {
      std::printf("%s (Kestrom) %s\n%s", Program, KESTROM_VERSION, LicenceNotice().c_str());
      return 0;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + std::string(arg) + "'");
    } else {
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
    std::fprintf(stderr, "%s: this build cannot write PDF files\n", Program);
    return 1;
#endif
  }
  if (operands.size() > 2) return UsageError("too many arguments");

  const std::string& input = operands[0];
  const std::string output = operands.size() == 1 ? "-" : operands[1];
  const OutputTarget target = FindOutputTarget(output);
  if (target.Kind == OutputKind::Folder) return Fail(output, std::strerror(EISDIR));
  if (target.Kind == OutputKind::File) {
    if (const int refused = RefusedFileOutput(input, output, "text")) return refused;
  }

  const OpenedExperiment opened = OpenExperiment(input);
  if (!opened.Result) return Fail(input, opened.Result.Reason);
  WarnAbout(opened, input);
  const Experiment& e = opened.Exp;
  const std::string marksInput = MarksFileFor(input).string();

  if (target.Kind != OutputKind::File) {
    // No file to put the marks beside (a file beside /dev/null would be in /dev).
    if (!e.Marks.empty()) {
      const std::string goesTo =
          output == "-" ? "standard output" : output + ", which is no regular file";
      std::fprintf(stderr, "%s: the %zu event marks of %s are not written: the text goes to %s\n",
                   Program, e.Marks.size(), marksInput.c_str(), goesTo.c_str());
    }
    const std::string text = ExportTextBytes(e.Data, e.Method, e.TimeAxis, e.CapacitanceAxis);
    return WriteStraight(target, output, BytesOf(text), ShownName(output));
  }

  if (opened.MarksRead.Present && SameFile(marksInput, output)) {
    return Fail(output, "the text would replace the experiment's marks file");
  }
  const std::string marksOutput = MarksTextFileFor(output).string();
  if (!e.Marks.empty()) {
    // The marks of an earlier export there are replaced; a file of ours reached otherwise
    // is not.
    std::error_code ec;
    if (IsExperimentFile(marksOutput)) {
      return Fail(marksOutput, "is an experiment file; it is not replaced by the event marks");
    }
    if (std::filesystem::is_symlink(marksOutput, ec) && IsEventMarksFile(marksOutput)) {
      return Fail(marksOutput,
                  "is a link to an event marks file; it is not replaced by the event marks");
    }
  }
  const bool staleMarks = e.Marks.empty() && IsEventMarksFile(marksOutput);
  const FileResult written =
      ExportTextWithMarks(output, e.Data, e.Method, e.TimeAxis, e.CapacitanceAxis, e.Marks);
  if (!written) {
    const std::string reason =
        written.Status == FileResult::Code::FullDisk ? FullDiskMessage : written.Reason;
    return Fail(written.File.string(), reason);
  }
  if (!e.Marks.empty()) {
    std::fprintf(stderr, "%s: wrote the %zu event marks of %s to %s\n", Program, e.Marks.size(),
                 marksInput.c_str(), marksOutput.c_str());
  } else if (staleMarks) {
    std::fprintf(stderr, "%s: removed %s: %s has no event marks\n", Program, marksOutput.c_str(),
                 input.c_str());
  }
  return 0;
}
