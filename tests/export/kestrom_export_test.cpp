// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// kestrom-export run as a separate program, as the user runs it.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export_run.h"
#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/settings_file.h"
#include "files/text_export.h"
#include "tests/files/file_test_support.h"
#include "units/axis_range.h"

namespace {

using namespace filetest;
using namespace exporttest;
namespace fs = std::filesystem;

// Checks the exporter from the outside: a test puts files into its own directory Dir, starts the
// program through RunExport, Spawn or SpawnAs, and then compares exit status, both output streams
// and the files left behind. Status 0 covers success, with or without warnings, 1 a run that
// failed, and 2 a wrong command line. Messages go to standard error, since standard output may
// carry the exported text itself. The fixtures supply the points in Data and the settings in
// Method, from which Expected builds the text to compare with, so a test that changes them must do
// so before it saves. Parameterized suites repeat one test body over a table of cases whose Name
// becomes part of the test's name.
TEST_F(KestromExport, WritesTheTextToStandardOutput) {
  const std::string frm = Save("run.frm", Method);
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out, Expected(Method, "0", "100 s", "0", "5 nF"));
  // A fixed sample line beside the comparison with Expected: it pins the column widths, the tab
  // and the CR LF line end as literals, so that a mistake shared by the exporter and Expected
  // would still show.
  EXPECT_NE(run.Out.find("   12.3\t    4.567\r\n"), std::string::npos);
  // Naming "-" as the output must give the same bytes as leaving the output out.
  EXPECT_EQ(RunExport(Dir, {frm, "-"}).Out, run.Out);
}

// The axis texts choose the units of the columns: a time axis ending in "min" and a capacitance
// axis ending in "pF" must change both the headings and the numbers under them.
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
  // The numbers are converted along with the headings: 1.50 min is 90 s, and -250.0 pF is -0.25
  // nF.
  EXPECT_NE(text.find("   1.50\t   -250.0\r\n"), std::string::npos);
}

// An axis is read as a pair. One end that cannot be read puts both ends back to the defaults, and
// the run still counts as a success, with one warning for each axis.
TEST_F(KestromExport, AxisTextsThatDoNotParseGiveTheDefaultAxesAndAWarning) {
  MethodRecord m = Method;
  m.TimeMaxText().Set("100");  // no unit
  // A capacitance end with a unit that is no capacitance. The other end, "5 nF", is good, so this
  // checks that a single bad end is enough.
  m.CapMinText().Set("5 mins");
  const std::string frm = Save("odd.frm", m);
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, Expected(m, "0", "100 s", "0", "5 nF"));
  // The warning quotes both ends as the file holds them, not the defaults that took their place,
  // so that the user can find the text to correct.
  EXPECT_NE(run.Err.find("warning: " + frm + ": the time axis \"0\" .. \"100\" cannot be read"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("the capacitance axis \"5 mins\" .. \"5 nF\" cannot be read"),
            std::string::npos)
      << run.Err;
}

// A damping and a period the dialogs would refuse are replaced by the defaults, as Open
// replaces them, and said as the window's message says it; every other byte of the method
// is written as the file holds it.
TEST_F(KestromExport, MethodValuesOutOfRangeAreReplacedAsOpenReplacesThem) {
  MethodRecord m = Method;
  m.Damping.Set(500);
  // Two values out of range in one file, to show that they are gathered into a single warning.
  m.Period.Set(0);
  const std::string frm = Save("odd.frm", m);
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 0);
  // Compared with the unchanged Method, not with m: once the two values are replaced, nothing in
  // the text may differ from an export of the good experiment.
  EXPECT_EQ(run.Out, Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_NE(run.Out.find("Damping:  20\r\nPeriod:   0.1\r\n"), std::string::npos) << run.Out;
  // The whole of standard error is compared, so a second warning, or the names in another order,
  // would fail here.
  EXPECT_EQ(run.Err, "kestrom-export: warning: Values out of range in the experiment file \"" +
                         frm + "\" were replaced by their defaults: Damping, Period.\n");
}

// The experiment is read and checked before the output is opened. If the output were created
// first, a damaged input would leave an empty or partial out.txt behind.
TEST_F(KestromExport, ADamagedFileGivesAMessageAndNoOutputFile) {
  const fs::path frm = Dir / "bad.frm";
  WriteAll(frm, {0x32, 0x00, 0x02, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x00, 0x00});
  const ExportRun run = RunExport(Dir, {frm.string(), (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  // An error has no "warning:" after the program's name, unlike the messages of runs that go on
  // and end with status 0.
  EXPECT_EQ(run.Err,
            "kestrom-export: " + frm.string() + ": the file is damaged: point 1 of 1 is empty\n");
  EXPECT_FALSE(fs::exists(Dir / "out.txt"));
}

TEST_F(KestromExport, AMissingFileGivesAMessage) {
  const std::string frm = (Dir / "none.frm").string();
  const ExportRun run = RunExport(Dir, {frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  // The end of the message is the system's own text for ENOENT, after the path as it was given.
  EXPECT_EQ(run.Err, "kestrom-export: " + frm + ": No such file or directory\n");
}

// A directory that already has the output's name makes the write fail whoever runs the test. File
// permissions would not do here, because root passes them.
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
  // Writes to /dev/full fail with ENOSPC. With buffered output that may come to light only when
  // the buffer is flushed, so the exporter has to check the stream at the end before it can report
  // success.
  const ExportRun run = RunExport(Dir, {frm}, "/dev/full");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: standard output: No space left on device\n");
}

// Input and output are the same path. The bytes are read before the run, because afterwards there
// would be nothing left to compare with if the file had been replaced.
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
  // Searching backwards from position 0 can match only at position 0, so this asks whether the
  // text starts with the usage line, and the rest of the help is free to change.
  EXPECT_EQ(help.Out.rfind("Usage: kestrom-export FILE.frm [OUT.txt]\n", 0), 0u) << help.Out;
  EXPECT_EQ(help.Err, "");
  const ExportRun version = RunExport(Dir, {"--version"});
  EXPECT_EQ(version.Status, 0);
  // Only the part before the version number is fixed, so a new release does not break the test.
  EXPECT_EQ(version.Out.rfind("kestrom-export (Kestrom) ", 0), 0u) << version.Out;
  for (const char* line : {"\nCopyright (C) 2026 The Kestrom developers\n",
                           "\nLicense GPLv3+: GNU GPL version 3 or later "
                           "<https://gnu.org/licenses/gpl.html>\n",
                           "\nThere is NO WARRANTY, to the extent permitted by law.\n"}) {
    // Each expected line carries a newline at both ends, so it must stand in the output as a
    // complete line and not as part of a longer one.
    EXPECT_NE(version.Out.find(line), std::string::npos) << line << " in " << version.Out;
  }
}

// One wrong command line. GoogleTest finds PrintTo through the argument's type and so shows the
// case by its name in a failure.
struct UsageCase {
  const char* Name;
  std::vector<std::string> Args;
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.Name; }
};

// Joins the fixture, which brings Dir, with the interface that brings GetParam, so that TEST_P can
// use both.
class KestromExportUsage : public KestromExport, public ::testing::WithParamInterface<UsageCase> {};

// The test saves no a.frm, so status 2 rather than 1 also shows that the command line is judged
// before a file is looked for.
TEST_P(KestromExportUsage, WrongUsageExitsWithTwo) {
  const ExportRun run = RunExport(Dir, GetParam().Args);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  // Only the pointer to the help is required, because the sentence before it may differ with the
  // kind of mistake.
  EXPECT_NE(run.Err.find("Try 'kestrom-export --help'"), std::string::npos) << run.Err;
}

// The last argument makes the test's name from Name, which must therefore be unique in the table
// and hold only letters, digits and underscores, as GoogleTest demands.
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

TEST_F(KestromExportPdf, WritesTheOnePagePrintoutWithoutADisplay) {
  const std::string frm = Save("run 1.frm", Method);
  const fs::path pdf = Dir / "run 1.pdf";
  // The last argument is the working directory. The exporter takes its page setup from a
  // tavrine.ini found there, so running in the test's own directory keeps a settings file
  // elsewhere from changing the page.
  const ExportRun run = RunExport(Dir, {"--pdf", pdf.string(), frm}, {}, Dir.Path);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");

  const std::string info = Tool(PDFINFO_PROGRAM, {pdf.string()});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // A4 is 210 by 297 mm, and at 72 points to 25.4 mm that gives 595 by 842 points.
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Kestrom\n"), std::string::npos) << info;
  // The file's name on the first line (the tool gives back single spaces).
  const std::string text = Tool(PDFTOTEXT_PROGRAM, {"-raw", pdf.string(), "-"});
  // The page must begin with these lines in this order. The file is shown by its name without the
  // directory, and Date and Time have nothing after them.
  EXPECT_EQ(text.rfind("Kestrom\nFile: run 1.frm\nDate:\nTime:\nName: Export test\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("Y Axis: 0 .. 5 nF\n"), std::string::npos) << text;
}

// The page of a damping out of range shows the default, as File > Print after Open does.
TEST_F(KestromExportPdf, MethodValuesOutOfRangeArePrintedAsOpenReplacesThem) {
  MethodRecord m = Method;
  m.Damping.Set(500);
  const std::string frm = Save("odd.frm", m);
  const fs::path pdf = Dir / "odd.pdf";
  const ExportRun run = RunExport(Dir, {"--pdf", pdf.string(), frm}, {}, Dir.Path);
  EXPECT_EQ(run.Status, 0);
  // Only Damping is named, because the period of Method is within its range and stays as it is.
  EXPECT_EQ(run.Err, "kestrom-export: warning: Values out of range in the experiment file \"" +
                         frm + "\" were replaced by their defaults: Damping.\n");
  const std::string text = Tool(PDFTOTEXT_PROGRAM, {"-raw", pdf.string(), "-"});
  EXPECT_NE(text.find("Damping: 20 %\n"), std::string::npos) << text;
}

TEST_F(KestromExportPdf, ThePageListsTheEventMarksBesideTheExperiment) {
  const std::string frm = Save("run.frm", Method);
  // The version 1 form has no line that ties the marks to an experiment, so it can be written by
  // hand. Each line after the heading holds a time, a point's number and the mark's text,
  // separated by tabs.
  const std::string marks = "Kestrom event marks, version 1\n12.500\t0\tprotein added\n";
  WriteAll(Dir / "run.marks", Bytes(marks.begin(), marks.end()));
  const fs::path pdf = Dir / "run.pdf";
  const ExportRun run = RunExport(Dir, {"--pdf", pdf.string(), frm}, {}, Dir.Path);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  const std::string text = Tool(PDFTOTEXT_PROGRAM, {"-raw", pdf.string(), "-"});
  // The mark comes directly below the Y axis line, and its time loses the trailing zeros: 12.500
  // in the file is 12.5 s on the page.
  EXPECT_NE(text.find("Y Axis: 0 .. 5 nF\nMark 12.5 s: protein added\n"), std::string::npos)
      << text;
}

// One combination of settings files. A margin of 0 means that the file is not made at all, so this
// table cannot be used to test a real margin of 0.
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
  // Writes a settings file that differs from the defaults only in its left margin. ASSERT_TRUE
  // needs a function that returns nothing, and it leaves only this lambda when it fails, not the
  // test.
  const auto settings = [](const fs::path& directory, double leftMargin) {
    ConfigRecord config = DefaultConfigRecord();
    config.StoredOptions.LeftMargin.Set(leftMargin);
    ASSERT_TRUE(WriteSettings(directory, config));
  };
  if (c.CurrentDirectoryMargin != 0) settings(Dir.Path, c.CurrentDirectoryMargin);
  std::vector<std::string> args = {"--pdf", (Dir / "out.pdf").string()};
  // The named file goes into a directory of its own, because WriteSettings is given only a
  // directory, and a second call for Dir would land on the file of the current directory.
  if (c.NamedMargin != 0) {
    fs::create_directory(Dir / "other");
    settings(Dir / "other", c.NamedMargin);
    args.insert(args.end(), {"--settings", (Dir / "other" / SettingsFileName).string()});
  }
  // The experiment is the operand and comes after the options, whichever of them were added above.
  args.push_back(Save("run.frm", Method));
  const ExportRun run = RunExport(Dir, args, {}, Dir.Path);
  // An ASSERT, since there is no page to render when the export has failed.
  ASSERT_EQ(run.Status, 0) << run.Err;
  const GreyPage page = Render(Dir / "out.pdf");
  EXPECT_EQ(page.FirstDark(1000), c.FrameColumn);
}

// The second term is the margin in centimetres at 300 dpi: 2 cm is 2 / 2.54 * 300 = 236 pixels, 5
// cm is 591 and 3 cm is 354. In the last case both files exist, and 354 shows that the one named
// with --settings wins over the one in the current directory.
INSTANTIATE_TEST_SUITE_P(Files, KestromExportPageSetup,
                         ::testing::Values(PageSetupCase{"Defaults", 0, 0, 42 + 236},
                                           PageSetupCase{"CurrentDirectory", 5, 0, 42 + 591},
                                           PageSetupCase{"NamedFileFirst", 5, 3, 42 + 354}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The event marks beside the experiment

TEST_F(KestromExportMarks, WritesTheMarksBesideTheTextAndSaysSo) {
  const std::string frm = SaveWithMarks();
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(ReadText(Dir / "out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  // The marks of the experiment, bound to the text.
  const std::string lines = "12.500\t0\tprotein added\n90.500\t1\tK\xC3\xA4lte\n";
  // The experiment's own marks file must come through the export unchanged, still bound to
  // run.frm.
  EXPECT_EQ(ReadText(Dir / "run.marks"), "Kestrom event marks, version 2\n" +
                                             MarksOwnerLine("run.frm", ReadAll(Dir / "run.frm")) +
                                             lines);
  // The marks of out.txt go to out.marks.txt. Their owner line is worked out from the bytes of the
  // finished text, so marks bound to the experiment, or to an earlier out.txt, would not match.
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"),
            "Kestrom event marks, version 2\n" +
                MarksOwnerLine("out.txt", ReadAll(Dir / "out.txt")) + lines);
  // A notice without "warning:", on standard error, so that it never mixes with exported text.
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
  // The listing shows that no marks file was made under some other name.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm", "run.marks"}));
}

TEST_F(KestromExportMarks, DamagedMarksAreWarnedAboutAndTheTextIsWrittenAllTheSame) {
  const std::string frm = SaveWithMarks();
  // Without the heading line nothing in the file can be taken as marks, so it is refused as a
  // whole, in contrast to the single bad line further down.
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
  // Marks read in the version 1 form are written in version 2, with the owner line of the new
  // text, and only the accepted line is carried over.
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"),
            "Kestrom event marks, version 2\n" +
                MarksOwnerLine("out.txt", ReadAll(Dir / "out.txt")) + "12.500\t0\tkept\n");
}

// The marks of a former experiment of that name (a save killed between its two renames
// leaves them beside the new one) are not the experiment's: warned about, not written.
TEST_F(KestromExportMarks, MarksOfAnotherExperimentAreWarnedAboutAndNotWritten) {
  SaveWithMarks();
  // Kept from the first save and put back after the second, so that the marks describe the
  // experiment as it was before the point was added.
  const Bytes former = ReadAll(Dir / "run.marks");
  // One more point changes the bytes of run.frm, and with them the owner line that the marks have
  // to match. The file's name stays the same, so the name alone cannot tell the two apart.
  Data.Add(TDataPoint(95, 1500));
  const std::string frm = SaveWithMarks();
  WriteAll(Dir / "run.marks", former);
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Err.find("kestrom-export: warning: The event marks in \"run.marks\" were not "
                         "read: they belong to another experiment (they were saved with "
                         "\"run.frm\" of "),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(ReadText(Dir / "out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_FALSE(fs::exists(Dir / "out.marks.txt"));
}

// If out.marks.txt stayed, it would lie beside a text it no longer belongs to, and look like the
// marks of an experiment that has none.
TEST_F(KestromExportMarks, MarksOfAnEarlierExportGoWhenTheExperimentHasNone) {
  const std::string frm = SaveWithMarks();
  // The first export only sets the scene, by leaving an out.marks.txt for the second one to deal
  // with.
  ASSERT_EQ(RunExport(Dir, {frm, (Dir / "out.txt").string()}).Status, 0);
  fs::remove(Dir / "run.marks");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "kestrom-export: removed " + (Dir / "out.marks.txt").string() + ": " + frm +
                         " has no event marks\n");
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"out.txt", "run.frm"}));
}

// The output is the marks file that belongs to the input. It is as much the user's data as the
// experiment, and is refused in the same way.
TEST_F(KestromExportMarks, NeverWritesOverTheMarksFile) {
  const std::string frm = SaveWithMarks();
  const std::string before = ReadText(Dir / "run.marks");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "run.marks").string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadText(Dir / "run.marks"), before);
}

TEST_F(KestromExportPdf, AnOutputThatCannotBeWrittenGivesAMessageAndExitStatusOne) {
  const std::string frm = Save("run.frm", Method);
  const fs::path missing = Dir / "no such directory" / "run.pdf";
  ExportRun run = RunExport(Dir, {"--pdf", missing.string(), frm});
  EXPECT_EQ(run.Status, 1);
  // When the directory is missing, the message names it as well as the output, since "No such
  // file" after the output's path alone would be puzzling for a file about to be made.
  EXPECT_EQ(run.Err, "kestrom-export: " + missing.string() + ": the folder " +
                         missing.parent_path().string() + ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(missing));

  fs::create_directory(Dir / "taken.pdf");
  run = RunExport(Dir, {"--pdf", (Dir / "taken.pdf").string(), frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + (Dir / "taken.pdf").string() + ": Is a directory\n");
}

TEST_F(KestromExportPdf, ADamagedExperimentOrSettingsFileGivesAMessageAndNoPage) {
  const fs::path frm = Dir / "bad.frm";
  // The same damaged bytes as in the text export's test, and the same message: reading the
  // experiment does not depend on the format asked for.
  WriteAll(frm, {0x32, 0x00, 0x02, 0x00, 0xE4, 0x3E, 0x00, 0x00, 0x00, 0x00});
  ExportRun run = RunExport(Dir, {"--pdf", (Dir / "out.pdf").string(), frm.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "kestrom-export: " + frm.string() + ": the file is damaged: point 1 of 1 is empty\n");
  EXPECT_FALSE(fs::exists(Dir / "out.pdf"));

  // A settings file that is too short is not used: the defaults, with a warning.
  WriteAll(Dir / "short.ini", {1, 2, 3});
  run = RunExport(Dir, {"--pdf", (Dir / "out.pdf").string(), "--settings",
                        (Dir / "short.ini").string(), Save("run.frm", Method)});
  EXPECT_EQ(run.Status, 0);
  // Only the beginning is compared, up to the path. The reason that follows is not fixed by this
  // test.
  EXPECT_NE(run.Err.find("kestrom-export: warning: " + (Dir / "short.ini").string()),
            std::string::npos)
      << run.Err;
  EXPECT_TRUE(fs::exists(Dir / "out.pdf"));
  // A settings file that is not there is an error.
  run = RunExport(Dir, {"--pdf", (Dir / "out2.pdf").string(), "--settings",
                        (Dir / "none.ini").string(), Save("run.frm", Method)});
  EXPECT_EQ(run.Status, 1);
  // Unlike a file that is too short, a named file that is missing ends the run, so a mistyped path
  // does not quietly print with the defaults.
  EXPECT_EQ(run.Err,
            "kestrom-export: " + (Dir / "none.ini").string() + ": No such file or directory\n");
}

TEST_F(KestromExportPdf, NeverWritesOverTheExperimentFile) {
  const std::string frm = Save("run.frm", Method);
  const Bytes before = ReadAll(frm);
  const ExportRun run = RunExport(Dir, {"--pdf", frm, frm});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(ReadAll(frm), before);
}

// ---- The output as a script meets it: files of ours, files that are not regular, pipes

// The first bytes of an experiment file as the stream writes it: the collection's type
// number, 50, little-endian; a file cut short after them is still an experiment.
const Bytes ExperimentStart = {0x32, 0x00};

// One kind of file that the exporter must recognise as its own by content. Kind is put word for
// word into the expected message.
struct OursCase {
  const char* Name;
  Bytes Content;     // of the file named as the output; empty: an experiment file as written
  const char* Kind;  // what the message calls it
  friend void PrintTo(const OursCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportOurs : public KestromExport, public ::testing::WithParamInterface<OursCase> {};

// Judged by what the file holds, whatever its name: the text, the page and a link to the
// file all leave it as it was.
TEST_P(KestromExportOurs, AreNeverReplaced) {
  const OursCase& c = GetParam();
  const std::string frm = Save("run.frm", Method);
  // A name that suggests neither an experiment nor marks, so that only the content can give the
  // file away.
  const fs::path ours = Dir / "results.dat";
  // The table leaves Content empty for the complete experiment, and its bytes are made here from
  // Data and Method.
  const Bytes content = c.Content.empty() ? ExperimentFileBytes(Data, Method) : c.Content;
  WriteAll(ours, content);
  fs::create_symlink(ours, Dir / "link.txt");
  const std::string link = (Dir / "link.txt").string();
  struct Command {
    std::vector<std::string> Args;
    std::string Output;
    const char* What;  // the output as the message calls it
  };
  // Covers the text, CSV, summary and page outputs, some by the file's own name and some through
  // the link. For the page the output belongs to the option, either as the next argument or after
  // "=".
  const Command commands[] = {
      {{frm, ours.string()}, ours.string(), "text"},
      {{frm, link}, link, "text"},
      {{"--csv", frm, ours.string()}, ours.string(), "CSV"},
      {{"--info", "--json", frm, link}, link, "summary"},
      {{"--pdf", ours.string(), frm}, ours.string(), "page"},
      {{"--png=" + link, frm}, link, "page"},
  };
  for (const Command& command : commands) {
    const ExportRun run = RunExport(Dir, command.Args);
    EXPECT_EQ(run.Status, 1) << command.Args[0];
    // The message uses the path as it was typed, so a run through the link names the link and not
    // results.dat.
    EXPECT_EQ(run.Err, "kestrom-export: " + command.Output + ": is " + c.Kind +
                           "; it is not replaced by the " + command.What + "\n");
    // Checked after each command, so that the one that did the damage is the one that fails. A
    // link replaced by a regular file would show in the next check.
    EXPECT_EQ(ReadAll(ours), content);
    EXPECT_TRUE(fs::is_symlink(Dir / "link.txt"));
  }
  // Refused outputs must not leave temporary files or marks files behind either.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"link.txt", "results.dat", "run.frm"}));
}

// The two shortest contents are the point of the table: the first two bytes of an experiment, or
// the heading line of a marks file, are enough for the file to be kept.
INSTANTIATE_TEST_SUITE_P(
    Files, KestromExportOurs,
    ::testing::Values(OursCase{"Experiment", Bytes{}, "an experiment file"},
                      OursCase{"ExperimentCutShort", ExperimentStart, "an experiment file"},
                      OursCase{"MarksVersion1",
                               Ascii("Kestrom event marks, version 1\n1.000\t0\tx\n"),
                               "an event marks file"},
                      OursCase{"MarksVersion2", Ascii("Kestrom event marks, version 2\n"),
                               "an event marks file"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(KestromExport, AGlobOfExperimentsLeavesTheSecondAsItWas) {
  Save("a.frm", Method);
  MethodRecord other = Method;
  // Gives b.frm other bytes than a.frm, so that even a plain copy of one over the other would be
  // noticed.
  other.NameText.Set("Another run");
  const std::string b = Save("b.frm", other);
  const Bytes before = ReadAll(b);
  // As a script's shell expands it: kestrom-export a.frm b.frm.
  const fs::path out = Dir / "sh.out";
  const fs::path err = Dir / "sh.err";
  // The argument after the command string becomes $0, which hands the program's path to the shell
  // without putting it into the quoted command. With exec the status is the exporter's own. The
  // pattern expands in the working directory to a.frm b.frm, and the second name lands in the
  // place of the output.
  const int status =
      Spawn("/bin/sh", {"-c", "exec \"$0\" *.frm", KESTROM_EXPORT_PROGRAM}, out, err, Dir.Path);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadText(err),
            "kestrom-export: b.frm: is an experiment file; it is not replaced by the text\n");
  EXPECT_EQ(ReadAll(b), before);
}

// The marks written beside the text never replace an experiment either; the text is not
// written then.
TEST_F(KestromExportMarks, TheMarksBesideTheTextNeverReplaceAnExperiment) {
  const std::string frm = SaveWithMarks();
  const Bytes experiment = ReadAll(frm);
  WriteAll(Dir / "out.marks.txt", experiment);
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  // Both outputs have to be checked before either is written. Otherwise out.txt would already
  // exist when the marks are refused.
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kestrom-export: " + (Dir / "out.marks.txt").string() +
                         ": is an experiment file; it is not replaced by the event marks\n");
  EXPECT_EQ(ReadAll(Dir / "out.marks.txt"), experiment);
  EXPECT_FALSE(fs::exists(Dir / "out.txt"));
}

// Nor do they replace, through a link, the marks of another experiment.
TEST_F(KestromExportMarks, TheMarksBesideTheTextNeverReplaceMarksThroughALink) {
  const std::string frm = SaveWithMarks();
  const std::string others = "Kestrom event marks, version 1\n1.000\t0\tanother run\n";
  WriteAll(Dir / "other.marks", Ascii(others));
  fs::create_symlink(Dir / "other.marks", Dir / "out.marks.txt");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 1);
  // Here the message says "a link to", because the marks' file name is derived by the exporter and
  // the user never typed it.
  EXPECT_EQ(run.Err, "kestrom-export: " + (Dir / "out.marks.txt").string() +
                         ": is a link to an event marks file; it is not replaced by the event "
                         "marks\n");
  EXPECT_EQ(ReadText(Dir / "other.marks"), others);
  EXPECT_FALSE(fs::exists(Dir / "out.txt"));
}

// A file of another program is replaced, as a plain write would.
TEST_F(KestromExport, AFileThatIsNotOursIsReplaced) {
  const std::string frm = Save("run.frm", Method);
  // The counterpart of the refusals: a file without the beginnings of an experiment or a marks
  // file is an ordinary output and is overwritten without a question.
  WriteAll(Dir / "out.txt", Ascii("notes of another program\n"));
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadText(Dir / "out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
}

// A link to a file of another program: the file it names is replaced in place, through the
// safe writer, and the link stays; the marks go beside the link's own name.
TEST_F(KestromExportMarks, ALinkToAFileIsFollowedAndStays) {
  const std::string frm = SaveWithMarks();
  // The target lies in another directory, so marks written beside the target instead of the link
  // would end up in the wrong place and be noticed.
  fs::create_directory(Dir / "shared");
  WriteAll(Dir / "shared" / "target.txt", Ascii("old\n"));
  fs::create_symlink(Dir / "shared" / "target.txt", Dir / "out.txt");
  const ExportRun run = RunExport(Dir, {frm, (Dir / "out.txt").string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(fs::is_symlink(Dir / "out.txt"));
  EXPECT_EQ(ReadText(Dir / "shared" / "target.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  // The owner line carries the link's name, out.txt, while its bytes are read through the link
  // from target.txt.
  EXPECT_EQ(ReadText(Dir / "out.marks.txt"),
            "Kestrom event marks, version 2\n" +
                MarksOwnerLine("out.txt", ReadAll(Dir / "out.txt")) +
                "12.500\t0\tprotein added\n90.500\t1\tK\xC3\xA4lte\n");
}

// One way to name standard output. LinkTo is used only when Output is "@", because the link's full
// path is not known until the test has its directory.
struct StreamCase {
  const char* Name;
  const char* Output;  // the output operand; "@" stands for a link in the test's directory
  const char* LinkTo;  // what that link names
  friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportToStandardOutput : public KestromExportMarks,
                                      public ::testing::WithParamInterface<StreamCase> {};

// Each name of standard output writes into the pipe the program was given, and the marks
// are not written (there is no file to put them beside), as for "-".
TEST_P(KestromExportToStandardOutput, WritesIntoThePipe) {
  SKIP_UNLESS_DEV_IS_SAFE();
  const StreamCase& c = GetParam();
  const std::string frm = SaveWithMarks();
  std::string output = c.Output;
  if (output == "@") {
    fs::create_symlink(c.LinkTo, Dir / "out.txt");
    output = (Dir / "out.txt").string();
  }
  TestPipe pipe;
  // The pipe's write end becomes the program's standard output. Nobody reads until Spawn returns,
  // so the text must fit into the pipe's buffer, or the program would wait forever.
  const int status =
      Spawn(KESTROM_EXPORT_PROGRAM, {frm, output}, {}, Dir / "err.log", {}, pipe.Write);
  // The reader sees the end of the data only when the last write end is closed, so the test gives
  // up its own before draining the pipe.
  pipe.CloseWrite();
  EXPECT_EQ(status, 0) << ReadText(Dir / "err.log");
  EXPECT_EQ(pipe.Drain(), Expected(Method, "0", "100 s", "0", "5 nF"));
  // Converted to string_view because == on two char pointers would compare addresses and not the
  // characters.
  const std::string goesTo = std::string_view(c.Output) == "-"
                                 ? std::string("standard output")
                                 : output + ", which is no regular file";
  EXPECT_EQ(ReadText(Dir / "err.log"), "kestrom-export: the 2 event marks of " +
                                           (Dir / "run.marks").string() +
                                           " are not written: the text goes to " + goesTo + "\n");
  // The test's own log goes first, so that the listing shows only what was saved and what the
  // exporter made.
  fs::remove(Dir / "err.log");
  std::vector<std::string> names = {"run.frm", "run.marks"};
  // The listing is in order of name, and "out.txt" comes before "run.frm".
  if (std::string(c.Output) == "@") names.insert(names.begin(), "out.txt");
  EXPECT_EQ(Dir.Names(), names);
  if (std::string(c.Output) == "@") {
    EXPECT_TRUE(fs::is_symlink(Dir / "out.txt"));
  }
}

// The links into /proc/self are resolved by the program that opens them, so they mean the
// exporter's standard output and not that of the test.
INSTANTIATE_TEST_SUITE_P(Names, KestromExportToStandardOutput,
                         ::testing::Values(StreamCase{"Dash", "-", ""},
                                           StreamCase{"DevStdout", "/dev/stdout", ""},
                                           StreamCase{"DevFd1", "/dev/fd/1", ""},
                                           StreamCase{"ProcSelfFd1", "/proc/self/fd/1", ""},
                                           StreamCase{"LinkToProcSelfFd1", "@", "/proc/self/fd/1"},
                                           StreamCase{"LinkToDevStdout", "@", "/dev/stdout"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Standard output appended to a file (>> in a script): /dev/stdout goes on at its end and
// leaves what was there.
TEST_F(KestromExport, DevStdoutAppendedToAFileKeepsWhatWasThere) {
  SKIP_UNLESS_DEV_IS_SAFE();
  const std::string frm = Save("run.frm", Method);
  const fs::path log = Dir / "log.txt";
  WriteAll(log, Ascii("before\n"));
  // On Linux, opening /dev/stdout when it is a regular file opens that file anew, with its own
  // position at the start. An exporter that did so without appending would write over "before",
  // and one that truncated would lose it.
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const int status =
      Spawn(KESTROM_EXPORT_PROGRAM, {frm, "/dev/stdout"}, {}, Dir / "err.log", {}, fd);
  ::close(fd);
  EXPECT_EQ(status, 0) << ReadText(Dir / "err.log");
  EXPECT_EQ(ReadText(log), "before\n" + Expected(Method, "0", "100 s", "0", "5 nF"));
}

// A named pipe is written into: its reader gets the text, and it stays a named pipe.
TEST_F(KestromExport, ANamedPipeIsWrittenIntoNotReplaced) {
  const std::string frm = Save("run.frm", Method);
  const fs::path fifo = Dir / "out.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader is there first, so that the writer's open does not wait for one.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const ExportRun run = RunExport(Dir, {frm, fifo.string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // Read only after the program has ended, so the short text has to fit into the pipe's buffer, as
  // in the test with TestPipe.
  EXPECT_EQ(TestPipe::DrainDescriptor(reader), Expected(Method, "0", "100 s", "0", "5 nF"));
  ::close(reader);
  // Writing a new file and renaming it over the name would leave a regular file here, and the
  // reader would have received nothing.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"out.txt", "run.frm"}));
}

struct DeviceCase {
  const char* Name;
  const char* Option;  // the format's option; nullptr: the text
  bool Page;           // the option takes the output: the printed page
  friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportDevice : public KestromExport, public ::testing::WithParamInterface<DeviceCase> {
 protected:
  void SetUp() override {
    KestromExport::SetUp();
    // A skip in the base class returns only from its own SetUp, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
#ifndef KESTROM_EXPORT_PDF
    if (GetParam().Page) GTEST_SKIP() << "kestrom-export is built without the printed page";
#endif
  }
};

// /dev/null stays the system's device, as root too; so does a device node of the test's
// own (made only by root). Nothing is written beside either.
TEST_P(KestromExportDevice, IsWrittenIntoNotReplaced) {
  SKIP_UNLESS_DEV_IS_SAFE();
  const std::string frm = Save("run.frm", Method);
  struct stat before {};
  // Taken before the run, as the state that the device must still have afterwards.
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  const DeviceCase& c = GetParam();
  // The three layouts are {frm, /dev/null} for the text, {--csv, frm, /dev/null} for another
  // format, and {--pdf, /dev/null, frm} for a page, whose output belongs to the option.
  std::vector<std::string> args = {frm, "/dev/null"};
  if (c.Page) args = {c.Option, "/dev/null", frm};
  if (c.Option && !c.Page) args.insert(args.begin(), c.Option);
  // The output's place in args, needed to swap in the second device: 1 for a page, otherwise the
  // last, which is 1 for the text and 2 with --csv.
  const std::size_t output = c.Page ? 1 : args.size() - 1;
  ExportRun run = RunExport(Dir, args);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  struct stat after {};
  ASSERT_EQ(::stat("/dev/null", &after), 0);
  // A regular file in the device's place fails the first check. A device node made anew would pass
  // it and the next one, but would have another inode number.
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_FALSE(fs::exists("/dev/null.marks.txt"));
  EXPECT_FALSE(fs::exists("/dev/null.marks.csv"));

  // What was checked up to here still counts: a failure above is reported even though the test
  // then ends as skipped.
  if (!AsRoot()) GTEST_SKIP() << "only root makes a device node";
  const fs::path node = Dir / "null";
  // Given the device number of /dev/null, so the node behaves the same, but in a directory where
  // files could be made beside it or put in its place.
  ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0600, before.st_rdev), 0);
  args[output] = node.string();
  run = RunExport(Dir, args);
  EXPECT_EQ(run.Status, 0) << run.Err;
  struct stat made {};
  // Uses lstat, so that a link left at this name would be seen as a link and not as what it points
  // to.
  ASSERT_EQ(::lstat(node.c_str(), &made), 0);
  EXPECT_TRUE(S_ISCHR(made.st_mode));
  EXPECT_EQ(made.st_rdev, before.st_rdev);
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"null", "run.frm"}));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, KestromExportDevice,
    ::testing::Values(DeviceCase{"Text", nullptr, false}, DeviceCase{"Csv", "--csv", false},
                      DeviceCase{"Info", "--info", false}, DeviceCase{"Pdf", "--pdf", true},
                      DeviceCase{"Png", "--png", true}, DeviceCase{"Svg", "--svg", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A reader that stops early (| head -1): no death by SIGPIPE, nothing on standard error,
// exit status 0: the reader took what it wanted.
TEST_F(KestromExport, AReaderThatStopsEarlyEndsTheExportQuietly) {
  SKIP_UNLESS_DEV_IS_SAFE();
  // Adds 9997 points. At 19 bytes for a line such as "   12.3\t    4.567\r\n" that is about
  // 190,000 bytes, while a pipe on Linux holds 65,536 by default, so the exporter must still be
  // writing when its reader leaves.
  for (int i = 3; i < 10000; ++i) Data.Add(TDataPoint(i, i));  // far more than a pipe holds
  const std::string frm = Save("long.frm", Method);
  for (const char* output : {"-", "/dev/stdout"}) {
    TestPipe pipe;
    // With no read end left from the start, the first write already fails, and the result does not
    // depend on timing.
    pipe.CloseRead();
    const int status =
        Spawn(KESTROM_EXPORT_PROGRAM, {frm, output}, {}, Dir / "err.log", {}, pipe.Write);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(ReadText(Dir / "err.log"), "") << output;
  }
  // As a script with pipefail runs it.
  const fs::path out = Dir / "sh.out";
  // With pipefail the pipeline's status shows a failure of the exporter that the success of head
  // would otherwise hide. It is run by bash, since not every sh has that option.
  const int status = Spawn(
      "/bin/bash", {"-c", "set -o pipefail; \"$0\" \"$1\" | head -1", KESTROM_EXPORT_PROGRAM, frm},
      out, Dir / "sh.err", {});
  EXPECT_EQ(status, 0) << ReadText(Dir / "sh.err");
  // Cutting after the first line feed leaves the carriage return before it in place.
  EXPECT_EQ(ReadText(out), "Kestrom\r\n");
  EXPECT_EQ(ReadText(Dir / "sh.err"), "");
}

#ifdef KESTROM_EXPORT_PDF
// "-" is standard output for the page as well.
TEST_F(KestromExportPdf, DashWritesThePageToStandardOutput) {
  const std::string frm = Save("run.frm", Method);
  const fs::path out = Dir / "page.pdf";
  // The third argument is the file that receives standard output, so the page can be examined like
  // one written by name.
  const ExportRun run = RunExport(Dir, {"--pdf", "-", frm}, out, Dir.Path);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::string info = Tool(PDFINFO_PROGRAM, {out.string()});
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // Taking "-" for a file name would have made such a file in the working directory.
  EXPECT_FALSE(fs::exists(Dir / "-"));
}
#endif

// A folder that is not there is named as such, for the text and for the page.
TEST_F(KestromExport, AMissingFolderIsNamed) {
  const std::string frm = Save("run.frm", Method);
  const fs::path folder = Dir / "no such folder";
  for (const char* name : {"out.txt", "out.pdf"}) {
    const fs::path output = folder / name;
    std::vector<std::string> args = {frm, output.string()};
    // The page needs its own order of arguments, and a build without the page passes over this
    // round of the loop.
    if (std::string_view(name) == "out.pdf") {
#ifndef KESTROM_EXPORT_PDF
      continue;
#endif
      args = {"--pdf", output.string(), frm};
    }
    const ExportRun run = RunExport(Dir, args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "kestrom-export: " + output.string() + ": the folder " + folder.string() +
                           ": No such file or directory\n");
  }
  // The missing folder must not be created as a side effect.
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm"}));
}

// Runs the exporter as the user `uid` (root only), or as the test's own user.
int SpawnAs(std::optional<uid_t> uid, const std::vector<std::string>& args, const fs::path& err) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened before the change of user, because the other user may not be allowed to create a file
    // in the test's directory. The open descriptor stays usable afterwards.
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child leaves with _exit, which runs none of the exit handlers and flushes none of the
    // buffers copied from the test program. The codes 120 to 122 are not among the exporter's own
    // 0, 1 and 2, so a failed setup is not mistaken for its answer.
    if (fd < 0 || ::dup2(fd, 2) < 0) _exit(120);
    // The groups go first and the user last: once the process is no longer root, it may not change
    // its groups any more.
    if (uid && (::setgroups(0, nullptr) != 0 || ::setresgid(*uid, *uid, *uid) != 0 ||
                ::setresuid(*uid, *uid, *uid) != 0)) {
      _exit(121);
    }
    std::vector<std::string> all = args;
    all.insert(all.begin(), KESTROM_EXPORT_PROGRAM);
    std::vector<char*> argv;
    // The pointers lead into the strings of all, so they are collected only after the insert
    // above, which may move the strings. execv also needs the null pointer at the end.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(KESTROM_EXPORT_PROGRAM, argv.data());
    // Reached only when execv fails, since a successful call does not return.
    _exit(122);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program killed by a signal has no exit status, and -1 then matches none of the expected
  // values.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder the user may not write into: as root, the exporter runs as another user (root
// writes everywhere).
TEST_F(KestromExport, AReadOnlyFolderGivesItsReason) {
  const std::string frm = Save("run.frm", Method);
  const fs::path ro = Dir / "ro";
  fs::create_directory(ro);
  std::optional<uid_t> user;
  if (AsRoot()) {
    user = 65534;  // nobody: it may read the experiment and look into the folders
    // Others get the right to pass through the directory but not to list it, which is enough to
    // open run.frm by its path.
    fs::permissions(Dir.Path,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(frm, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  }
  // The folder can be read and entered but not written into, so the refusal comes from creating
  // the output and not from finding the folder.
  fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                          fs::perms::others_exec);
  const fs::path output = ro / "out.txt";
  const int status = SpawnAs(user, {frm, output.string()}, Dir / "err.log");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadText(Dir / "err.log"),
            "kestrom-export: " + output.string() + ": Permission denied\n");
  // A temporary file left in the folder would show here as well as the output itself.
  EXPECT_TRUE(fs::is_empty(ro));
}

}  // namespace
