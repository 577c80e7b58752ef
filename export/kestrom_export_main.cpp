// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// kestrom-export: experiment files for other programs, from the command line: the text
// export, the points as CSV, a summary, or the printed page (export_options.h has the
// command line).
//
// Each output is a script's: a regular file is replaced through the safe writer, unless it
// is an experiment or marks file, which is never replaced; a named pipe, a device and
// standard output (also as /dev/stdout) are written into, never replaced; "-" is standard
// output. A reader that stops reading early (head) ends the export quietly. The event
// marks of FILE.marks go beside a text (OUT.marks.txt) or a CSV (OUT.marks.csv).
//
// Exit status: 0 done, 1 an experiment could not be read or an output not written (with
// several inputs: any of them; the others are written all the same), 2 wrong usage.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "experiment/opened_experiment.h"
#include "export/experiment_summary.h"
#include "export/export_options.h"
#include "files/csv_export.h"
#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/export_output.h"
#include "files/safe_file.h"
#include "files/settings_file.h"
#include "files/text_export.h"
#include "resources/licence_notice.h"
#include "units/axis_range.h"

#ifdef KESTROM_EXPORT_PAGE
#include "export/page_export.h"
#include "printing/print_layout.h"
#endif

namespace {

constexpr const char* Program = "kestrom-export";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", Program, problem.c_str());
  std::fprintf(stderr, "Try '%s --help' for more information.\n", Program);
  return 2;
}

int Fail(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "%s: %s: %s\n", Program, file.c_str(), reason.c_str());
  return 1;
}

void Warn(const std::string& text) {
  std::fprintf(stderr, "%s: warning: %s\n", Program, text.c_str());
}

// "the event mark", "the 2 event marks": what the messages about marks begin with.
std::string TheMarks(std::size_t n) {
  return n == 1 ? "the event mark" : "the " + std::to_string(n) + " event marks";
}

// One experiment to export: a file, or "-", standard input.
struct Input {
  std::string Path;
  bool FromStandardInput() const { return Path == "-"; }
  // As the messages name it.
  std::string Shown() const { return FromStandardInput() ? "standard input" : Path; }
};

std::string Quoted(const AxisText& text) { return "\"" + text.Get() + "\""; }

// An axis whose texts do not parse: the experiment has the default one.
void WarnAxis(const Input& input, const char* axis, const AxisTexts& texts, const AxisTexts& used) {
  Warn(input.Shown() + ": the " + axis + " axis " + Quoted(texts.Min) + " .. " + Quoted(texts.Max) +
       " cannot be read; using " + used.Min.Get() + " .. " + used.Max.Get());
}

// What the window's Open would say of the experiment, as warnings: the method's values out
// of range that were replaced, the axes whose texts do not parse, and what cannot be read
// of the event marks beside it (marks saved with another experiment are not read). The
// output is written all the same, with the marks that could be read.
void WarnAbout(const OpenedExperiment& opened, const Input& input) {
  if (!opened.Replaced.empty()) {
    Warn(input.FromStandardInput()
             ? ValuesReplacedText("the experiment on standard input", opened.Replaced)
             : opened.ReplacedText());
  }
  const MethodRecord& method = opened.Exp.Method;
  const MethodRecord defaults = DefaultMethodRecord();
  if (!opened.Axes.Time) WarnAxis(input, "time", method.TimeTexts, defaults.TimeTexts);
  if (!opened.Axes.Capacitance) {
    WarnAxis(input, "capacitance", method.CapTexts, defaults.CapTexts);
  }
  if (opened.MarksRead.NeedsReport()) Warn(opened.MarksRead.Report(1000));
}

// The bytes of standard input, as many as an experiment file can have and one more (which
// tells a longer input).
FileResult ReadStandardInput(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::uint8_t buffer[65536];
  while (bytes.size() <= MaxExperimentFileSize) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileResult::FromErrno(FileResult::Code::CannotRead, "standard input", errno);
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return FileResult::Success("standard input");
}

OpenedExperiment OpenInput(const Input& input) {
  if (!input.FromStandardInput()) return OpenExperiment(input.Path);
  std::vector<std::uint8_t> bytes;
  if (FileResult read = ReadStandardInput(bytes); !read) {
    OpenedExperiment failed;
    failed.Result = read;
    return failed;
  }
  return OpenExperimentBytes(bytes, input.Path);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The checks before a regular file `output` is replaced by `what` ("text", "page"): never
// the experiment itself, nor any other file of ours, and a folder that is there. 0 when it
// may be written, else the exit status, the message given.
int RefusedFileOutput(const Input& input, const std::string& output, const char* what) {
  if (!input.FromStandardInput() && SameFile(input.Path, output)) {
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

// The name of a straight output in messages.
std::string ShownName(const std::string& output) {
  return output == "-" ? "standard output" : output;
}

// Writes `bytes` into an output that is no regular file, as `target` says. A reader that
// went away (a pipe closed early, as by head) has taken what it wanted: the export ends
// there, quietly and with success.
int WriteStraight(const OutputTarget& target, const std::string& output,
                  std::span<const std::uint8_t> bytes) {
  const FileResult written = target.Kind == OutputKind::Descriptor
                                 ? WriteToDescriptor(target.Descriptor, bytes, ShownName(output))
                                 : WriteIntoStream(output, bytes);
  if (written || written.SystemError == EPIPE) return 0;
  return Fail(ShownName(output), written.Reason);
}

int FailedWrite(const FileResult& written) {
  return Fail(written.File.string(),
              written.Status == FileResult::Code::FullDisk ? FullDiskMessage : written.Reason);
}

// A regular file replaced by `bytes` whole: refused before anything is written when the
// folder is known to have less room (a free space that cannot be read is no refusal: the
// writer then says what is wrong).
int WriteWhole(const std::string& output, std::span<const std::uint8_t> bytes) {
  const std::optional<std::uint64_t> room = SystemFreeSpace().AvailableBytes(DirectoryOf(output));
  if (room && *room < bytes.size()) {
    return FailedWrite(FileResult::Failure(FileResult::Code::FullDisk, output, ""));
  }
  const FileResult written = WriteFileSafely(output, bytes);
  return written ? 0 : FailedWrite(written);
}

int WriteOutput(const OutputTarget& target, const std::string& output,
                std::span<const std::uint8_t> bytes) {
  if (target.Kind != OutputKind::File) return WriteStraight(target, output, bytes);
  return WriteWhole(output, bytes);
}

// What goes where for one format: the word the messages use for the output, and for the
// formats with marks beside them the marks file's name and whether a file there is the
// marks of an earlier export of that format.
struct FormatRules {
  const char* What;
  std::filesystem::path (*MarksFor)(const std::filesystem::path&) = nullptr;
  bool (*IsEarlierMarks)(const std::filesystem::path&) = nullptr;
};

FormatRules RulesOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Text:
      return {"text", MarksTextFileFor, IsEventMarksFile};
    case ExportFormat::Csv:
      return {"CSV", CsvMarksFileFor, IsCsvMarksFile};
    case ExportFormat::Info:
      return {"summary"};
    default:
      return {"page"};
  }
}

// The text or the CSV into a regular file, and the experiment's marks beside it.
int WriteWithMarks(const ExportOptions& options, const FormatRules& rules,
                   const OpenedExperiment& opened, const Input& input, const std::string& output) {
  const Experiment& e = opened.Exp;
  const std::string marksInput = MarksFileFor(input.Path).string();
  if (opened.MarksRead.Present && SameFile(marksInput, output)) {
    return Fail(output,
                std::string("the ") + rules.What + " would replace the experiment's marks file");
  }
  const std::string marksOutput = rules.MarksFor(output).string();
  if (!e.Marks.empty()) {
    // The marks of an earlier export there are replaced; a file of ours reached otherwise
    // is not.
    if (IsExperimentFile(marksOutput)) {
      return Fail(marksOutput, "is an experiment file; it is not replaced by the event marks");
    }
    std::error_code ec;
    if (IsEventMarksFile(marksOutput)) {
      if (options.Format != ExportFormat::Text) {
        return Fail(marksOutput, "is an event marks file; it is not replaced by the event marks");
      }
      if (std::filesystem::is_symlink(marksOutput, ec)) {
        return Fail(marksOutput,
                    "is a link to an event marks file; it is not replaced by the event marks");
      }
    }
  }
  const bool earlierMarks = e.Marks.empty() && rules.IsEarlierMarks(marksOutput);
  const FileResult written =
      options.Format == ExportFormat::Text
          ? ExportTextWithMarks(output, e.Data, e.Method, e.TimeAxis, e.CapacitanceAxis, e.Marks)
          : ExportCsvWithMarks(output, e.Data, e.Marks);
  if (!written) return FailedWrite(written);
  if (!e.Marks.empty()) {
    std::fprintf(stderr, "%s: wrote %s of %s to %s\n", Program, TheMarks(e.Marks.size()).c_str(),
                 marksInput.c_str(), marksOutput.c_str());
  } else if (earlierMarks) {
    std::fprintf(stderr, "%s: removed %s: %s has no event marks\n", Program, marksOutput.c_str(),
                 input.Shown().c_str());
  }
  return 0;
}

// What every input shares: the command line and the page setup.
struct ExportJob {
  const ExportOptions& Options;
  OptionsRecord PageOptions;
};

int ExportOne(const ExportJob& job, const Input& input, const std::string& output) {
  const ExportOptions& options = job.Options;
  const FormatRules rules = RulesOf(options.Format);
  const OutputTarget target = FindOutputTarget(output);
  if (target.Kind == OutputKind::Folder) return Fail(output, std::strerror(EISDIR));
  if (target.Kind == OutputKind::File) {
    if (const int refused = RefusedFileOutput(input, output, rules.What)) return refused;
  }

  OpenedExperiment opened = OpenInput(input);
  if (!opened.Result) return Fail(input.Shown(), opened.Result.Reason);
  WarnAbout(opened, input);
  Experiment& e = opened.Exp;

  switch (options.Format) {
    case ExportFormat::Text:
    case ExportFormat::Csv: {
      if (target.Kind == OutputKind::File)
        return WriteWithMarks(options, rules, opened, input, output);
      // No file to put the marks beside (a file beside /dev/null would be in /dev).
      if (!e.Marks.empty()) {
        const std::string goesTo =
            output == "-" ? "standard output" : output + ", which is no regular file";
        std::fprintf(stderr, "%s: %s of %s %s not written: the %s goes to %s\n", Program,
                     TheMarks(e.Marks.size()).c_str(), MarksFileFor(input.Path).c_str(),
                     e.Marks.size() == 1 ? "is" : "are", rules.What, goesTo.c_str());
      }
      const std::string text =
          options.Format == ExportFormat::Text
              ? ExportTextBytes(e.Data, e.Method, e.TimeAxis, e.CapacitanceAxis)
              : CsvPointsText(e.Data);
      return WriteStraight(target, output, BytesOf(text));
    }
    case ExportFormat::Info: {
      const std::string text =
          options.Json ? SummaryJson(e, input.Path) : SummaryText(e, input.Path);
      return WriteOutput(target, output, BytesOf(text));
    }
    case ExportFormat::Pdf:
    case ExportFormat::Png:
    case ExportFormat::Svg: {
#ifdef KESTROM_EXPORT_PAGE
      e.Options = job.PageOptions;
      // Standard input has no name: the page's first line reads "File:" alone.
      e.Untitled = input.FromStandardInput();
      e.FileTitle = e.Untitled ? std::string() : PageFileTitle(input.Path);
      const std::optional<std::vector<std::uint8_t>> page =
          PageFileBytes(options.Format, e, options.Dpi);
      if (!page) return Fail(ShownName(output), "the page could not be made");
      return WriteOutput(target, output, *page);
#else
      return 1;
#endif
    }
  }
  return 1;
}

// The options whose page setup the page is printed with: those of the settings file, as
// the program started in its directory would read them, or the defaults. False (the
// message given) when a settings file named cannot be read.
bool ReadPageOptions(const std::optional<std::string>& settings, OptionsRecord& options) {
  SettingsReadResult read;
  if (!settings) {
    read = ReadSettings(".");
  } else {
    std::vector<std::uint8_t> bytes;
    const FileResult r = ReadFileBytes(*settings, sizeof(ConfigRecord), bytes);
    if (!r) {
      Fail(*settings, r.Reason);
      return false;
    }
    read = ParseSettingsBytes(bytes);
    read.File = *settings;
  }
  if (read.Result == SettingsReadResult::Outcome::Unusable) {
    Warn(read.File.string() + ": " + read.Problem + "; using the default page setup");
  } else if (!read.Replaced.empty()) {
    Warn(read.File.string() + ": values out of range replaced by their defaults: " +
         ReplacedFieldsText(read.Config, read.Replaced));
  }
  options = read.Options;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that closes its end early is a failed write to look at, not the end of the
  // program.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ExportOptions options = ParseExportOptions(args);
  switch (options.Do) {
    case ExportOptions::Action::Help:
      std::fputs(ExportHelpText().c_str(), stdout);
      return 0;
    case ExportOptions::Action::Version:
      std::printf("%s (Kestrom) %s\n%s", Program, KESTROM_VERSION, LicenceNotice().c_str());
      return 0;
    case ExportOptions::Action::Fail:
      return UsageError(options.Problem);
    case ExportOptions::Action::Export:
      break;
  }

  if (options.OutputFolder) {
    // A folder that is not there is named before anything is read.
    const FileResult folder = CheckOutputFolder(std::filesystem::path(*options.OutputFolder) / "x");
    if (!folder) {
      std::fprintf(stderr, "%s: %s\n", Program, folder.Reason.c_str());
      return 1;
    }
  }
  ExportJob job{options, {}};
#ifdef KESTROM_EXPORT_PAGE
  std::optional<TPageToolkit> toolkit;
  if (IsPageFormat(options.Format)) {
    if (!ReadPageOptions(options.Settings, job.PageOptions)) return 1;
    toolkit.emplace(argv[0]);
  }
#else
  if (IsPageFormat(options.Format)) {
    std::fprintf(stderr, "%s: this build cannot write the printed page\n", Program);
    return 1;
  }
#endif

  int status = 0;
  // In an output folder, two inputs of the same name would write the same file: the first
  // one is written, the others are refused.
  std::set<std::filesystem::path> written;
  for (const std::string& path : options.Inputs) {
    const Input input{path};
    std::string output = options.Output;
    if (options.OutputFolder) {
      const std::filesystem::path out =
          OutputInFolder(*options.OutputFolder, path, options.Format, options.Json);
      if (!written.insert(out.lexically_normal()).second) {
        status = Fail(path, "its output " + out.string() +
                                " is that of an experiment file of the same name before it; "
                                "not written");
        continue;
      }
      output = out.string();
    }
    if (ExportOne(job, input, output) != 0) status = 1;
  }
  return status;
}
