// kestrom-export run as a separate program, as the user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/settings_file.h"
#include "files/text_export.h"
#include "tests/files/file_test_support.h"
#include "units/axis_range.h"

// Starts the built exporter as a child process and checks what a user would see: exit status, both
// output streams and the files left behind. The test fixtures save a small experiment into a
// temporary directory, pass its path to RunExport, which starts the program through Spawn, and
// compare the collected ExportRun with expected texts. Expected values come partly from the export
// library called in-process and partly from literals that pin the format down. The PDF tests run
// the poppler tools through the same Spawn and read back text, page data or a rendered bitmap.
// Exit status 0 stands for success, also with warnings, 1 for a file that cannot be used or
// written, and 2 for wrong usage.
extern char** environ;

namespace {

using namespace filetest;
namespace fs = std::filesystem;

struct ExportRun {
  // Stays -1 when the program could not be started or was ended by a signal, so a crash never
  // matches an expected 0, 1 or 2.
  int Status = -1;  // exit status
  std::string Out;
  std::string Err;
};

// The environment of the exporter: the test's own, without any display, which the
// exporter never needs.
std::vector<std::string> EnvironmentWithoutDisplay() {
  std::vector<std::string> env;
  // environ ends with a null pointer. The entries are copied into strings because Spawn later
  // needs writable, owned buffers for envp.
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    // The "=" belongs to each prefix, so only the exact variable is dropped: QT_QPA_PLATFORM=xcb
    // goes, while QT_QPA_PLATFORM_PLUGIN_PATH=... stays.
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
        entry.starts_with("QT_QPA_PLATFORM="))
      continue;
    env.emplace_back(entry);
  }
  return env;
}

// Runs `program` with its standard output and error in the files given, in the directory
// `cwd` (the test's own when empty), without a display.
int Spawn(const char* program, std::vector<std::string> args, const fs::path& out,
          const fs::path& err, const fs::path& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the child in the order they are added. Both opens come before the change
  // of directory, so relative log paths are still resolved from the test's own directory. O_TRUNC
  // drops what an earlier run left in the same file.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // By convention argv[0] is the program itself; callers pass only the real arguments.
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // argv holds pointers into the strings of args, so args must not be changed or resized from here
  // until posix_spawn has returned. The same holds for env and envp below.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so program must be a path. It returns an error number
  // instead of setting errno, and 0 means that a child exists and has to be waited for.
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Waiting first makes the output files complete before the caller reads them. Only a normal exit
  // yields a status; death by a signal becomes -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the exporter with its standard output and error in files of `dir` (or standard
// output into `stdoutFile`), in the directory `cwd` (the test's own when empty).
ExportRun RunExport(const TTempDir& dir, std::vector<std::string> args,
                    const fs::path& stdoutFile = {}, const fs::path& cwd = {}) {
  // The logs lie in the test's directory, but both are read and removed before returning, so tests
  // that compare Dir.Names() see just the experiment's and the exporter's own files.
  const fs::path out = stdoutFile.empty() ? dir / "stdout.log" : stdoutFile;
  const fs::path err = dir / "stderr.log";
  ExportRun run;
  run.Status = Spawn(KESTROM_EXPORT_PROGRAM, std::move(args), out, err, cwd);
  // A caller's own stdoutFile is neither read nor removed. This matters for /dev/full: reading it
  // yields zero bytes without end, and it is a device that must not be deleted.
  if (stdoutFile.empty()) {
    run.Out = ReadText(out);
    fs::remove(out);
  }
  run.Err = ReadText(err);
  fs::remove(err);
  return run;
}

// Common ground of the exporter tests: two data points and a method record in memory, which Save
// turns into a file and Expected into the text the exporter should produce. Both use Data as it is
// at the time of the call, so a test that adds points must save again before it compares.
class KestromExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from this function only. A derived SetUp therefore has to ask IsSkipped()
    // after calling this one.
    if (!fs::exists(KESTROM_EXPORT_PROGRAM)) GTEST_SKIP() << "kestrom-export is not built";
    // Times are in seconds and capacitances in pF: this point is exported as 12.3 and 4.567 on the
    // default axes in s and nF.
    Data.Add(TDataPoint(12.3, 4567));
    Data.Add(TDataPoint(90, -250));
    Method = DefaultMethodRecord();
    Method.NameText.Set("Export test");
  }

  // The experiment as a file in the test's directory.
  std::string Save(const char* name, const MethodRecord& method) {
    TFixedFreeSpace plenty(1u << 30);
    // EXPECT rather than ASSERT, because the fatal form needs a function returning void. After a
    // failed save the path is still returned and the test goes on, already marked as failed.
    EXPECT_TRUE(SaveExperimentFile(Dir / name, Data, method, plenty));
    return (Dir / name).string();
  }

  // Builds the expected text with the same library calls in this process. That shows that the
  // program passes on the right data and axes, but not that the number format is right; the tests
  // add literal rows for that.
  std::string Expected(const MethodRecord& method, const char* timeMin, const char* timeMax,
                       const char* capMin, const char* capMax) {
    AxisRange t, c;
    EXPECT_TRUE(ParseTimeText(t, MakeAxisTexts(timeMin, timeMax)));
    EXPECT_TRUE(ParseCapacitanceText(c, MakeAxisTexts(capMin, capMax)));
    return ExportTextBytes(Data, method, t, c);
  }

  TTempDir Dir;
  DataCollection Data;
  MethodRecord Method;
};

TEST_F(KestromExport, WritesTheTextToStandardOutput) {
  const std::string frm = Save("run.frm", Method);
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out, Expected(Method, "0", "100 s", "0", "5 nF"));
  // A literal row, independent of ExportTextBytes: 12.3 s and 4567 pF, the latter divided by 1000
  // for the nF axis, with a tab between the columns and CR LF at the end.
  EXPECT_NE(run.Out.find("   12.3\t    4.567\r\n"), std::string::npos);
  // An output name of "-" must give the same text as leaving the name out.
  EXPECT_EQ(RunExport(Dir, {frm, "-"}).Out, run.Out);
}

TEST_F(KestromExport, WritesTheTextFileInTheExperimentsOwnUnits) {
  MethodRecord m = Method;
  // Only the upper limits change; the lower ones stay "0". The units of the axis texts decide the
  // units of the exported columns.
  m.TimeMaxText().Set("30 min");
  m.CapMaxText().Set("900 pF");
  const std::string frm = Save("run.frm", m);
  const ExportRun run = RunExport(Dir, {frm, (Dir / "run.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
  const std::string text = ReadText(Dir / "run.txt");
  EXPECT_EQ(text, Expected(m, "0", "30 min", "0", "900 pF"));
  EXPECT_NE(text.find("[min]\t[pF]\r\n"), std::string::npos);
  // The second point in the units of the changed axes: 90 s / 60 = 1.50 min, and -250 pF stays
  // -250.0 since the axis is already in pF.
  EXPECT_NE(text.find("   1.50\t   -250.0\r\n"), std::string::npos);
}

TEST_F(KestromExport, AxisTextsThatDoNotParseGiveTheDefaultAxesAndAWarning) {
  MethodRecord m = Method;
  m.TimeMaxText().Set("100");  // no unit
  m.CapMinText().Set("5 mins");
  const std::string frm = Save("odd.frm", m);
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  // One unreadable limit discards the whole axis, not just that limit: "5 mins" .. "5 nF" becomes
  // 0 .. 5 nF. The method passed is still m with its odd texts, so just the axes differ from what
  // the file says.
  EXPECT_EQ(run.Out, Expected(m, "0", "100 s", "0", "5 nF"));
  // The warning quotes both limits as stored, including the readable "0".
  EXPECT_NE(run.Err.find("warning: " + frm + ": the time axis \"0\" .. \"100\" cannot be read"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("the capacitance axis \"5 mins\" .. \"5 nF\" cannot be read"),
            std::string::npos)
      << run.Err;
}

TEST_F(KestromExport, ADamagedFileGivesAMessageAndNoOutputFile) {
  const fs::path frm = Dir / "bad.frm";
  // Little-endian words: 0x0032 = 50 for the collection, a count of 2, a limit of 0x3EE4 = 16100
  // and a delta of 0. Then comes a zero where the first item's type is due, which gives "item 1 of
  // 2 is empty (type 0)".
  WriteAll(frm, {0x32, 0x00, 0x02, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x00, 0x00});
  const ExportRun run = RunExport(Dir, {frm.string(), (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "kestrom-export: " + frm.string() + ": item 1 of 2 is empty (type 0)\n");
  EXPECT_FALSE(fs::exists(Dir / "out.txt"));
}

TEST_F(KestromExport, AMissingFileGivesAMessage) {
  const std::string frm = (Dir / "none.frm").string();
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "kestrom-export: " + frm + ": No such file or directory\n");
}

TEST_F(KestromExport, AnOutputFileThatCannotBeWrittenGivesAMessage) {
  const std::string frm = Save("run.frm", Method);
  // A directory of the output's name makes opening the file for writing fail, whatever rights the
  // user running the test has.
  fs::create_directory(Dir / "taken.txt");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "taken.txt").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + (Dir / "taken.txt").string() + ": Is a directory\n");
}

TEST_F(KestromExport, AStandardOutputThatCannotTakeTheTextIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string frm = Save("run.frm", Method);
  // /dev/full can be opened, but writes to it fail with ENOSPC. The exporter has to notice a
  // failure that may show up only when buffered output is flushed.
  const ExportRun run = RunExport(Dir, {frm}, "/dev/full");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: standard output: No space left on device\n");
}

TEST_F(KestromExport, NeverWritesOverTheExperimentFile) {
  const std::string frm = Save("run.frm", Method);
  // Taken before the run, so the comparison below finds a truncated or partly rewritten experiment
  // as well as a replaced one.
  const Bytes before = ReadAll(frm);
  const ExportRun run = RunExport(Dir, {frm, frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadAll(frm), before);
}

TEST_F(KestromExport, AnswersHelpAndVersion) {
  const ExportRun help = RunExport(Dir, {"--help"});
  EXPECT_EQ(help.Status, 0);
  // rfind with position 0 can match only at the start, so this is a "starts with" test, and the
  // rest of the help text may change freely. The version check works the same way, leaving the
  // version number open.
  EXPECT_EQ(help.Out.rfind("Usage: kestrom-export FILE.frm [OUT.txt]\n", 0), 0u) << help.Out;
  EXPECT_EQ(help.Err, "");
  const ExportRun version = RunExport(Dir, {"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("kestrom-export (Kestrom) ", 0), 0u) << version.Out;
}

// Name also becomes the suffix of the test's name, so it must be unique within the list and made
// of letters and digits.
struct UsageCase {
  const char* Name;
  std::vector<std::string> Args;
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.Name; }
};

// WithParamInterface adds the parameter alone. TestWithParam would bring a second ::testing::Test
// base beside the one of KestromExport.
class KestromExportUsage : public KestromExport, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(KestromExportUsage, WrongUsageExitsWithTwo) {
  // The files named in the cases are not created by the test. Status 2 instead of 1 shows that the
  // arguments were refused as such, not that a file was missing.
  const ExportRun run = RunExport(Dir, GetParam().Args);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("Try 'kestrom-export --help'"), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, KestromExportUsage,
    ::testing::Values(UsageCase{"NoArguments", {}},
                      UsageCase{"UnknownOption", {"--frobnicate", "a.frm"}},
                      UsageCase{"TooManyArguments", {"a.frm", "b.txt", "c"}},
                      UsageCase{"PdfWithoutItsFile", {"a.frm", "--pdf"}},
                      UsageCase{"SettingsWithoutPdf", {"--settings", "tavrine.ini", "a.frm"}},
                      UsageCase{"PdfOfTwoExperiments", {"--pdf", "out.pdf", "a.frm", "b.frm"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- the printed page (--pdf)

// A page rendered in grey at 300 dpi without smoothing, from pdftoppm's PGM file.
struct GreyPage {
  // Pixels are stored row by row from the top, one byte each, with 0 for black and 255 for white.
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  bool Dark(int x, int y) const {
    // The index is y * Width + x, calculated in size_t. There is no range check, so x and y must
    // lie on the page.
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)] < 128;
  }
  // The first dark column of row y, or -1.
  int FirstDark(int y) const {
    // On an empty page, as Render returns after a failure, Width is 0, so no pixel is read and the
    // result is -1.
    for (int x = 0; x < Width; ++x)
      if (Dark(x, y)) return x;
    return -1;
  }
};

// Adds what the PDF tests need: a check that PDF output was built in and that the poppler tools
// exist, Tool to run one of them and get its output, and Render to turn a page into pixels.
class KestromExportPdf : public KestromExport {
 protected:
  void SetUp() override {
    KestromExport::SetUp();
    // A skip in the base SetUp does not stop this function; without this line the tool checks
    // would still run and could turn a skipped test into a failed one.
    if (IsSkipped()) return;
#ifndef KESTROM_EXPORT_PDF
    GTEST_SKIP() << "kestrom-export is built without PDF output (no user interface)";
#endif
    // Missing tools are a failure and not a skip, so a machine without them does not pass
    // unnoticed.
    for (const char* tool : {PDFINFO_PROGRAM, PDFTOTEXT_PROGRAM, PDFTOPPM_PROGRAM})
      ASSERT_TRUE(fs::exists(tool)) << tool << " missing: scripts/setup.sh installs poppler-utils";
  }

  std::string Tool(const char* program, std::vector<std::string> args) {
    const fs::path out = Dir / "tool.out";
    EXPECT_EQ(Spawn(program, std::move(args), out, Dir / "tool.err", {}), 0) << program;
    const std::string text = ReadText(out);
    // tool.out is removed after reading, while tool.err stays in the directory, so a test using
    // Tool cannot compare Dir.Names() with the exporter's files alone.
    fs::remove(out);
    return text;
  }

  GreyPage Render(const fs::path& pdf) {
    const fs::path prefix = Dir / "page";
    // With -singlefile pdftoppm adds no page number, so the result is exactly prefix + ".pgm".
    // Smoothing is off for text and vectors to keep edges sharp, which makes the first dark column
    // an exact number.
    Tool(PDFTOPPM_PROGRAM, {"-r", "300", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile",
                            pdf.string(), prefix.string()});
    const Bytes bytes = ReadAll(prefix.string() + ".pgm");
    GreyPage page;
    // "P5", width, height and 255, each after white space, one white space, the pixels.
    std::size_t at = 2;
    // Reads the next decimal number and leaves `at` just behind it. For "P5\n12 7\n255\n" three
    // calls give 12, 7 and 255. At the end of the bytes it gives 0 instead of reading on.
    const auto field = [&] {
      while (at < bytes.size() && std::isspace(bytes[at])) ++at;
      int value = 0;
      while (at < bytes.size() && std::isdigit(bytes[at])) value = value * 10 + (bytes[at++] - '0');
      return value;
    };
    page.Width = field();
    page.Height = field();
    EXPECT_EQ(field(), 255);
    // Exactly one white space byte follows the 255. Skipping more could swallow pixels, since grey
    // values such as 10 or 32 look like white space.
    ++at;
    // The signature is checked only after the parsing, which is possible because field() stays
    // within the bytes. The last condition keeps the start of the pixels from lying behind the end
    // of the buffer.
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5' || at > bytes.size()) {
      ADD_FAILURE() << "not a grey page";
      return {};
    }
    page.Pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    EXPECT_EQ(page.Pixels.size(),
              static_cast<std::size_t>(page.Width) * static_cast<std::size_t>(page.Height));
    return page;
  }
};

TEST_F(KestromExportPdf, WritesTheOnePagePrintoutWithoutADisplay) {
  const std::string frm = Save("run 1.frm", Method);
  const fs::path pdf = Dir / "run 1.pdf";
  // Runs in the test's directory because the exporter takes tavrine.ini from the current one; a
  // settings file elsewhere could otherwise change the page.
  const ExportRun run = RunExport(Dir, {"--pdf", pdf.string(), frm}, {}, Dir.Path);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");

  const std::string info = Tool(PDFINFO_PROGRAM, {pdf.string()});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Kestrom\n"), std::string::npos) << info;
  // The file's name on the first line (the tool gives back single spaces).
  const std::string text = Tool(PDFTOTEXT_PROGRAM, {"-raw", pdf.string(), "-"});
  // The space in "run 1.frm" checks that the name reaches the page whole. Date and Time are
  // expected without values, and the name is the one set in the fixture.
  EXPECT_EQ(text.rfind("Kestrom\nFile: run 1.frm\nDate:\nTime:\nName: Export test\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("Y Axis: 0 .. 5 nF\n"), std::string::npos) << text;
}

TEST_F(KestromExportPdf, ThePageListsTheEventMarksBesideTheExperiment) {
  const std::string frm = Save("run.frm", Method);
  // Version 1 has no line that binds the marks to a file, so they can be written here without the
  // size and check sum of run.frm. Each mark is time, point index and text, separated by tabs.
  const std::string marks = "Kestrom event marks, version 1\n12.500\t0\tprotein added\n";
  WriteAll(Dir / "run.marks", Bytes(marks.begin(), marks.end()));
  const fs::path pdf = Dir / "run.pdf";
  const ExportRun run = RunExport(Dir, {"--pdf", pdf.string(), frm}, {}, Dir.Path);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  const std::string text = Tool(PDFTOTEXT_PROGRAM, {"-raw", pdf.string(), "-"});
  EXPECT_NE(text.find("Y Axis: 0 .. 5 nF\nMark 12.5 s: protein added\n"), std::string::npos)
      << text;
}

// The margins are in centimetres: at 300 dpi a margin of m takes m * 300 / 2.54 pixels, so 5 gives
// 591 and 3 gives 354. The 236 of the defaults corresponds to 2 cm.
struct PageSetupCase {
  const char* Name;
  double CurrentDirectoryMargin;  // left margin of tavrine.ini in the current directory; 0: none
  double NamedMargin;             // of the file given with --settings; 0: not given
  int FrameColumn;                // the frame's left edge on the page at 300 dpi
  friend void PrintTo(const PageSetupCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportPageSetup : public KestromExportPdf,
                               public ::testing::WithParamInterface<PageSetupCase> {};

// The printable area begins 42 pixels in: Qt's margins of 10 points.
TEST_P(KestromExportPageSetup, TakesThePageSetupOfTheSettingsFile) {
  const PageSetupCase& c = GetParam();
  // Writes a settings file that differs from the defaults in the left margin alone. The ASSERT
  // leaves just this lambda, so after a failed write the test still runs on to the exporter.
  const auto settings = [](const fs::path& directory, double leftMargin) {
    ConfigRecord config = DefaultConfigRecord();
    config.StoredOptions.LeftMargin.Set(leftMargin);
    ASSERT_TRUE(WriteSettings(directory, config));
  };
  if (c.CurrentDirectoryMargin != 0) settings(Dir.Path, c.CurrentDirectoryMargin);
  std::vector<std::string> args = {"--pdf", (Dir / "out.pdf").string()};
  // WriteSettings takes a directory and uses a fixed file name, so the named file needs a
  // directory of its own to exist beside the one in the current directory.
  if (c.NamedMargin != 0) {
    fs::create_directory(Dir / "other");
    settings(Dir / "other", c.NamedMargin);
    args.insert(args.end(), {"--settings", (Dir / "other" / SettingsFileName).string()});
  }
  args.push_back(Save("run.frm", Method));
  const ExportRun run = RunExport(Dir, args, {}, Dir.Path);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const GreyPage page = Render(Dir / "out.pdf");
  // Row 1000 lies 1000 / 300 = 3.3 inches below the top edge. The first dark pixel there is
  // expected to be the left edge of the frame, so nothing may be printed to the left of it at that
  // height.
  EXPECT_EQ(page.FirstDark(1000), c.FrameColumn);
}

// The 42 is 10 points at 300 dpi: 10 * 300 / 72 = 41.7, rounded. In the last case both files
// exist, and 354 instead of 591 shows that --settings wins over the current directory.
INSTANTIATE_TEST_SUITE_P(Files, KestromExportPageSetup,
                         ::testing::Values(PageSetupCase{"Defaults", 0, 0, 42 + 236},
                                           PageSetupCase{"CurrentDirectory", 5, 0, 42 + 591},
                                           PageSetupCase{"NamedFileFirst", 5, 3, 42 + 354}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The event marks beside the experiment

class KestromExportMarks : public KestromExport {
 protected:
  // Adds two marks whose indices 0 and 1 are the two points of Data.
  void SetUp() override {
    KestromExport::SetUp();
    if (IsSkipped()) return;
    EventMark a;
    a.Time = WriteReal6(12.5);
    a.PointIndex = 0;
    a.Text = "protein added";
    EventMark b;
    b.Time = WriteReal6(90.5);
    b.PointIndex = 1;
    // In memory the umlaut is the single byte 0xE4; the marks files hold it in UTF-8 as C3 A4,
    // which the tests expect. The escape ends before the "l" because that is no hexadecimal digit.
    b.Text = "K\xE4lte";
    Marks = {a, b};
  }
  // Writes run.frm and, beside it, run.marks, from the current Data. The name is fixed, so a
  // second call replaces both files.
  std::string SaveWithMarks() {
    TFixedFreeSpace plenty(1u << 30);
    EXPECT_TRUE(SaveExperimentWithMarks(Dir / "run.frm", Data, Method, Marks, plenty));
    return (Dir / "run.frm").string();
  }
  std::vector<EventMark> Marks;
};

TEST_F(KestromExportMarks, WritesTheMarksBesideTheTextAndSaysSo) {
  const std::string frm = SaveWithMarks();
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(ReadText(Dir / "out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  // The marks of the experiment, bound to the text.
  const std::string lines = "12.500\t0\tprotein added\n90.500\t1\tK\xC3\xA4lte\n";
  // The two marks files share the same mark lines but differ in their second line: this one
  // carries size and CRC-32 of run.frm, the other those of out.txt. Both are worked out from the
  // bytes on disk after the run.
  EXPECT_EQ(ReadText(Dir / "run.marks"), "Kestrom event marks, version 2\n" +
                                             MarksOwnerLine("run.frm", ReadAll(Dir / "run.frm")) +
                                             lines);
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"),
            "Kestrom event marks, version 2\n" +
                MarksOwnerLine("out.txt", ReadAll(Dir / "out.txt")) + lines);
  EXPECT_EQ(run.Err, "kestrom-export: wrote the 2 event marks of " + (Dir / "run.marks").string() +
                         " to " + (Dir / "out.marks.txt").string() + "\n");
}

TEST_F(KestromExportMarks, ToStandardOutputTheMarksAreNotWrittenAndThatIsSaid) {
  const std::string frm = SaveWithMarks();
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_EQ(run.Err, "kestrom-export: the 2 event marks of " + (Dir / "run.marks").string() +
                         " are not written: the text goes to standard output\n");
  // The complete listing shows that no marks file was made under another name.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm", "run.marks"}));
}

TEST_F(KestromExportMarks, DamagedMarksAreWarnedAboutAndTheTextIsWrittenAllTheSame) {
  const std::string frm = SaveWithMarks();
  WriteAll(Dir / "run.marks", {'n', 'o', 't', 'e', 's', '\n'});
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err,
            "kestrom-export: warning: The event marks in \"run.marks\" were not read: it "
            "is not an event marks file.\n");
  EXPECT_EQ(ReadText(Dir / "out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_FALSE(fs::exists(Dir / "out.marks.txt"));
  // A line that is refused leaves the others.
  const std::string text = "Kestrom event marks, version 1\n12.500\t0\tkept\n12.500\t7\tgone\n";
  WriteAll(Dir / "run.marks", Bytes(text.begin(), text.end()));
  const ExportRun partly = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(partly.Status, 0);
  EXPECT_NE(partly.Err.find("line 3: point 7 is not in the experiment"), std::string::npos)
      << partly.Err;
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"),
            "Kestrom event marks, version 2\n" +
                MarksOwnerLine("out.txt", ReadAll(Dir / "out.txt")) + "12.500\t0\tkept\n");
}

// The marks of a former experiment of that name (a save killed between its two renames
// leaves them beside the new one) are not the experiment's: warned about, not written.
TEST_F(KestromExportMarks, MarksOfAnotherExperimentAreWarnedAboutAndNotWritten) {
  // Saves once to get marks bound to the two-point experiment, then adds a third point and saves
  // again. Putting the former marks back leaves a run.marks whose size and check sum do not fit
  // the new run.frm.
  SaveWithMarks();
  const Bytes former = ReadAll(Dir / "run.marks");
  Data.Add(TDataPoint(95, 1500));
  const std::string frm = SaveWithMarks();
  WriteAll(Dir / "run.marks", former);
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  // The expected text stops before the size of the former file, which the message goes on to name.
  EXPECT_NE(run.Err.find("kestrom-export: warning: The event marks in \"run.marks\" were not "
                         "read: they belong to another experiment (they were saved with "
                         "\"run.frm\" of "),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(ReadText(Dir / "out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_FALSE(fs::exists(Dir / "out.marks.txt"));
}

TEST_F(KestromExportMarks, MarksOfAnEarlierExportGoWhenTheExperimentHasNone) {
  const std::string frm = SaveWithMarks();
  // ASSERT, because the second run means something only if this one left an out.marks.txt behind
  // to be removed.
  ASSERT_EQ(RunExport(Dir, {frm, (Dir / "out.txt").string()}).Status, 0);
  fs::remove(Dir / "run.marks");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "kestrom-export: removed " + (Dir / "out.marks.txt").string() + ": " + frm +
                         " has no event marks\n");
  // out.marks.txt must go: it is bound to the earlier text and would otherwise stand beside the
  // new out.txt as if its marks belonged there.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"out.txt", "run.frm"}));
}

TEST_F(KestromExportMarks, NeverWritesOverTheMarksFile) {
  const std::string frm = SaveWithMarks();
  const std::string before = ReadText(Dir / "run.marks");
  // The output here is not the experiment itself but its marks file, which the exporter must
  // protect in the same way.
  const ExportRun run = RunExport(Dir, {frm, (Dir / "run.marks").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadText(Dir / "run.marks"), before);
}

TEST_F(KestromExportPdf, AnOutputThatCannotBeWrittenGivesAMessageAndExitStatusOne) {
  const std::string frm = Save("run.frm", Method);
  // The parent directory does not exist, and the exporter is expected to report that instead of
  // creating it.
  const fs::path missing = Dir / "no such directory" / "run.pdf";
  ExportRun run = RunExport(Dir, {"--pdf", missing.string(), frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + missing.string() + ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(missing));

  fs::create_directory(Dir / "taken.pdf");
  run = RunExport(Dir, {"--pdf", (Dir / "taken.pdf").string(), frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + (Dir / "taken.pdf").string() + ": Is a directory\n");
}

TEST_F(KestromExportPdf, ADamagedExperimentOrSettingsFileGivesAMessageAndNoPage) {
  const fs::path frm = Dir / "bad.frm";
  // The same bytes as in the text export's test of a damaged file, and the same message: the
  // experiment is refused before a page is made.
  WriteAll(frm, {0x32, 0x00, 0x02, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x00, 0x00});
  ExportRun run = RunExport(Dir, {"--pdf", (Dir / "out.pdf").string(), frm.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + frm.string() + ": item 1 of 2 is empty (type 0)\n");
  EXPECT_FALSE(fs::exists(Dir / "out.pdf"));

  // A settings file that is too short is not used: the defaults, with a warning.
  WriteAll(Dir / "short.ini", {1, 2, 3});
  // A settings file that exists but cannot be used costs just the page setup, so the page is still
  // written. One that was named but is not there, below, ends the run with status 1.
  run = RunExport(Dir, {"--pdf", (Dir / "out.pdf").string(), "--settings",
                        (Dir / "short.ini").string(), Save("run.frm", Method)});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Err.find("kestrom-export: warning: " + (Dir / "short.ini").string()),
            std::string::npos)
      << run.Err;
  EXPECT_TRUE(fs::exists(Dir / "out.pdf"));
  // A settings file that is not there is an error.
  run = RunExport(Dir, {"--pdf", (Dir / "out2.pdf").string(), "--settings",
                        (Dir / "none.ini").string(), Save("run.frm", Method)});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "kestrom-export: " + (Dir / "none.ini").string() + ": No such file or directory\n");
}

TEST_F(KestromExportPdf, NeverWritesOverTheExperimentFile) {
  const std::string frm = Save("run.frm", Method);
  const Bytes before = ReadAll(frm);
  // The experiment is given as its own PDF output; the run must fail and leave each byte in place.
  const ExportRun run = RunExport(Dir, {"--pdf", frm, frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadAll(frm), before);
}

}  // namespace
