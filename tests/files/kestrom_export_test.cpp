// kestrom-export run as a separate program, as the user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/text_export.h"
#include "tests/files/file_test_support.h"
#include "units/axis_range.h"

extern char** environ;

namespace {

using namespace filetest;
namespace fs = std::filesystem;

struct ExportRun {
  int Status = -1;  // exit status
  std::string Out;
  std::string Err;
};

// Runs the exporter with its standard output and error in files of `dir` (or standard
// output into `stdoutFile`).
ExportRun RunExport(const TTempDir& dir, std::vector<std::string> args,
                    const fs::path& stdoutFile = {}) {
  const fs::path out = stdoutFile.empty() ? dir / "stdout.log" : stdoutFile;
  const fs::path err = dir / "stderr.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  args.insert(args.begin(), KESTROM_EXPORT_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ExportRun run;
  const int spawned =
      posix_spawn(&pid, KESTROM_EXPORT_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << KESTROM_EXPORT_PROGRAM;
    return run;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stdoutFile.empty()) {
    run.Out = ReadText(out);
    fs::remove(out);
  }
  run.Err = ReadText(err);
  fs::remove(err);
  return run;
}

class KestromExport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(KESTROM_EXPORT_PROGRAM)) GTEST_SKIP() << "kestrom-export is not built";
    Data.Add(TDataPoint(12.3, 4567));
    Data.Add(TDataPoint(90, -250));
    Method = DefaultMethodRecord();
    Method.NameText.Set("Export test");
  }

  // The experiment as a file in the test's directory.
  std::string Save(const char* name, const MethodRecord& method) {
    TFixedFreeSpace plenty(1u << 30);
    EXPECT_TRUE(SaveExperimentFile(Dir / name, Data, method, plenty));
    return (Dir / name).string();
  }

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
  EXPECT_NE(run.Out.find("   12.3\t    4.567\r\n"), std::string::npos);
  EXPECT_EQ(RunExport(Dir, {frm, "-"}).Out, run.Out);
}

TEST_F(KestromExport, WritesTheTextFileInTheExperimentsOwnUnits) {
  MethodRecord m = Method;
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
  EXPECT_NE(text.find("   1.50\t   -250.0\r\n"), std::string::npos);
}

TEST_F(KestromExport, AxisTextsThatDoNotParseGiveTheDefaultAxesAndAWarning) {
  MethodRecord m = Method;
  m.TimeMaxText().Set("100");  // no unit
  m.CapMinText().Set("5 mins");
  const std::string frm = Save("odd.frm", m);
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, Expected(m, "0", "100 s", "0", "5 nF"));
  EXPECT_NE(run.Err.find("warning: " + frm + ": the time axis \"0\" .. \"100\" cannot be read"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("the capacitance axis \"5 mins\" .. \"5 nF\" cannot be read"),
            std::string::npos)
      << run.Err;
}

TEST_F(KestromExport, ADamagedFileGivesAMessageAndNoOutputFile) {
  const fs::path frm = Dir / "bad.frm";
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
  fs::create_directory(Dir / "taken.txt");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "taken.txt").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + (Dir / "taken.txt").string() + ": Is a directory\n");
}

TEST_F(KestromExport, AStandardOutputThatCannotTakeTheTextIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string frm = Save("run.frm", Method);
  const ExportRun run = RunExport(Dir, {frm}, "/dev/full");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: standard output: No space left on device\n");
}

TEST_F(KestromExport, NeverWritesOverTheExperimentFile) {
  const std::string frm = Save("run.frm", Method);
  const Bytes before = ReadAll(frm);
  const ExportRun run = RunExport(Dir, {frm, frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadAll(frm), before);
}

TEST_F(KestromExport, AnswersHelpAndVersion) {
  const ExportRun help = RunExport(Dir, {"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: kestrom-export FILE.frm [OUT.txt]\n", 0), 0u) << help.Out;
  EXPECT_EQ(help.Err, "");
  const ExportRun version = RunExport(Dir, {"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("kestrom-export (Kestrom) ", 0), 0u) << version.Out;
}

struct UsageCase {
  const char* Name;
  std::vector<std::string> Args;
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportUsage : public KestromExport, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(KestromExportUsage, WrongUsageExitsWithTwo) {
  const ExportRun run = RunExport(Dir, GetParam().Args);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("Try 'kestrom-export --help'"), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(Files, KestromExportUsage,
                         ::testing::Values(UsageCase{"NoArguments", {}},
                                           UsageCase{"UnknownOption", {"--frobnicate", "a.frm"}},
                                           UsageCase{"TooManyArguments", {"a.frm", "b.txt", "c"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The event marks beside the experiment

class KestromExportMarks : public KestromExport {
 protected:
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
    b.Text = "K\xE4lte";
    Marks = {a, b};
  }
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
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"), ReadText(Dir / "run.marks"));
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"),
            "Kestrom event marks, version 1\n12.500\t0\tprotein added\n90.500\t1\tK\xC3\xA4lte\n");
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
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm", "run.marks"}));
}

TEST_F(KestromExportMarks, DamagedMarksAreWarnedAboutAndTheTextIsWrittenAllTheSame) {
  const std::string frm = SaveWithMarks();
  WriteAll(Dir / "run.marks", {'n', 'o', 't', 'e', 's', '\n'});
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "kestrom-export: warning: The event marks in \"run.marks\" were not read: it "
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
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"), "Kestrom event marks, version 1\n12.500\t0\tkept\n");
}

TEST_F(KestromExportMarks, MarksOfAnEarlierExportGoWhenTheExperimentHasNone) {
  const std::string frm = SaveWithMarks();
  ASSERT_EQ(RunExport(Dir, {frm, (Dir / "out.txt").string()}).Status, 0);
  fs::remove(Dir / "run.marks");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "kestrom-export: removed " + (Dir / "out.marks.txt").string() + ": " + frm +
                         " has no event marks\n");
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"out.txt", "run.frm"}));
}

TEST_F(KestromExportMarks, NeverWritesOverTheMarksFile) {
  const std::string frm = SaveWithMarks();
  const std::string before = ReadText(Dir / "run.marks");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "run.marks").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadText(Dir / "run.marks"), before);
}

}  // namespace
