// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// kestrom-export as scripts run it: a shell expands the globs and joins the programs with
// pipes, and other programs read what it wrote: python3's csv and json modules, file,
// identify, the poppler tools, rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "export_run.h"
#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "records/real6.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace exporttest;
using filetest::Ascii;
using filetest::WriteAll;
namespace fs = std::filesystem;

struct ScriptRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// The tools the scripts call, found by the build.
struct ScriptTool {
  const char* Name;
  const char* Path;
};
const ScriptTool ScriptTools[] = {{"python3", PYTHON3_PROGRAM},
                                  {"file", FILE_PROGRAM},
                                  {"identify", IDENTIFY_PROGRAM},
                                  {"convert", CONVERT_PROGRAM},
                                  {"rsvg-convert", RSVG_CONVERT_PROGRAM}};

class KestromExportScript : public KestromExportMarks {
 protected:
  void SetUp() override {
    KestromExportMarks::SetUp();
    if (IsSkipped()) return;
    for (const ScriptTool& tool : ScriptTools) {
      ASSERT_TRUE(fs::exists(tool.Path))
          << tool.Name << " missing: scripts/setup.sh installs it (" << tool.Path << ")";
    }
  }

  // Runs `script` in bash with pipefail, in the test's folder: "$E" is the exporter,
  // "$PY" python3, and so on for the tools.
  ScriptRun Script(const std::string& script) {
    std::string text = "set -o pipefail\n";
    text += "E='" + std::string(KESTROM_EXPORT_PROGRAM) + "'\n";
    text += "PY='" + std::string(PYTHON3_PROGRAM) + "'\n";
    text += "FILE='" + std::string(FILE_PROGRAM) + "'\n";
    text += "IDENTIFY='" + std::string(IDENTIFY_PROGRAM) + "'\n";
    text += "CONVERT='" + std::string(CONVERT_PROGRAM) + "'\n";
    text += "RSVG='" + std::string(RSVG_CONVERT_PROGRAM) + "'\n";
    text += script;
    ScriptRun run;
    run.Status = Spawn("/bin/bash", {"-c", text}, Logs / "out", Logs / "err", Dir.Path);
    run.Out = ReadText(Logs / "out");
    run.Err = ReadText(Logs / "err");
    return run;
  }

  // A second experiment, b.frm, of three points and no marks.
  std::string SaveOther() {
    DataCollection other;
    other.Add(TDataPoint(0.1, 10));
    other.Add(TDataPoint(0.2, 20));
    other.Add(TDataPoint(0.3, 30.5));
    MethodRecord m = Method;
    m.NameText.Set("Another run");
    TFixedFreeSpace plenty(1u << 30);
    EXPECT_TRUE(SaveExperimentFile(Dir / "b.frm", other, m, plenty));
    return (Dir / "b.frm").string();
  }

  // a.frm with the two marks beside it.
  std::string SaveWithMarksAs(const char* name) {
    TFixedFreeSpace plenty(1u << 30);
    EXPECT_TRUE(SaveExperimentWithMarks(Dir / name, Data, Method, Marks, plenty));
    return (Dir / name).string();
  }

  TTempDir Logs;  // the scripts' standard output and error, outside the test's folder
};

// ---- Several experiments into an output folder, each format

struct FolderCase {
  const char* Name;
  const char* Options;             // before -o
  std::vector<std::string> Files;  // in the folder afterwards
  const char* Check;               // a script that must succeed in the folder
  bool Page;                       // needs the printed page
  friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportIntoFolder : public KestromExportScript,
                                public ::testing::WithParamInterface<FolderCase> {};

// The shell's glob names both experiments (and not the notes beside them); each is written
// under its own name, the marks of a.frm beside its text or CSV, and the outputs are what
// the other programs take them for.
TEST_P(KestromExportIntoFolder, WritesEachExperimentUnderItsName) {
  const FolderCase& c = GetParam();
#ifndef KESTROM_EXPORT_PDF
  if (c.Page) GTEST_SKIP() << "kestrom-export is built without the printed page";
#endif
  SaveWithMarksAs("a.frm");
  SaveOther();
  WriteAll(Dir / "notes.txt", Ascii("not an experiment\n"));
  const ScriptRun run = Script("mkdir out && \"$E\" " + std::string(c.Options) + " -o out *.frm");
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Dir / "out")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, c.Files);
  // The text and the CSV have the marks beside them, and say so.
  std::string expectedErr;
  for (const std::string& name : c.Files) {
    if (name.find(".marks.") != std::string::npos) {
      expectedErr = "kestrom-export: wrote the 2 event marks of a.marks to out/" + name + "\n";
    }
  }
  EXPECT_EQ(run.Err, expectedErr);
  const ScriptRun check = Script(std::string("cd out && ") + c.Check);
  EXPECT_EQ(check.Status, 0) << c.Check << "\n" << check.Out << check.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, KestromExportIntoFolder,
    ::testing::Values(
        FolderCase{"Text",
                   "",
                   {"a.marks.txt", "a.txt", "b.txt"},
                   "head -1 a.txt | grep -qx $'Kestrom\\r' && grep -q $'^    0.1\\t    0.010\\r$' "
                   "b.txt && head -1 a.marks.txt | grep -qx 'Kestrom event marks, version 2'",
                   false},
        FolderCase{"Csv",
                   "--csv",
                   {"a.csv", "a.marks.csv", "b.csv"},
                   "cmp <(printf 'time_s,capacitance_pF\\n0.1,10\\n0.2,20\\n0.3,30.5\\n') b.csv "
                   "&& head -1 a.marks.csv | grep -qx 'time_s,point,text'",
                   false},
        FolderCase{"Info",
                   "--info",
                   {"a.info.txt", "b.info.txt"},
                   "grep -qx 'name: Another run' b.info.txt && grep -qx 'event marks: 2' "
                   "a.info.txt",
                   false},
        FolderCase{"Json",
                   "--info --json",
                   {"a.info.json", "b.info.json"},
                   "for f in *.json; do \"$PY\" -m json.tool \"$f\" >/dev/null || exit 1; done",
                   false},
        FolderCase{"Pdf",
                   "--pdf",
                   {"a.pdf", "b.pdf"},
                   "\"$FILE\" -b a.pdf b.pdf | grep -c '^PDF document' | grep -qx 2",
                   true},
        FolderCase{
            "Png",
            "--png --dpi=150",
            {"a.png", "b.png"},
            "\"$FILE\" -b b.png | grep -q '^PNG image data, 1240 x 1754, 8-bit/color RGB' && "
            "test \"$(\"$IDENTIFY\" -units PixelsPerInch -format '%w %h %[fx:round(resolution.x)]' "
            "a.png)\" = "
            "'1240 1754 150'",
            true},
        FolderCase{"Svg",
                   "--svg",
                   {"a.svg", "b.svg"},
                   "\"$FILE\" -b a.svg | grep -q '^SVG Scalable Vector Graphics image' && "
                   "grep -q 'width=\"209.889mm\" height=\"297.011mm\"' b.svg && "
                   "test \"$(\"$IDENTIFY\" -format '%w %h' b.svg)\" != ''",
                   true}),
    [](const auto& info) { return std::string(info.param.Name); });

// An experiment that cannot be read does not stop the others: they are written, the status
// is 1, and each failure is named.
TEST_F(KestromExportScript, AnInputThatCannotBeReadLeavesTheOthersWritten) {
  Save("a.frm", Method);
  SaveOther();
  WriteAll(Dir / "notes.frm", Ascii("hello\n"));
  fs::create_directory(Dir / "out");
  // out/b.txt is an experiment of its own: never replaced.
  const filetest::Bytes experiment = ReadAll(Dir / "b.frm");
  WriteAll(Dir / "out" / "b.txt", experiment);
  const ScriptRun run = Script("\"$E\" -o out a.frm missing.frm notes.frm b.frm");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "kestrom-export: missing.frm: No such file or directory\n"
            "kestrom-export: notes.frm: not a Kestrom experiment file\n"
            "kestrom-export: out/b.txt: is an experiment file; it is not replaced by the text\n");
  EXPECT_EQ(ReadText(Dir / "out" / "a.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_EQ(ReadAll(Dir / "out" / "b.txt"), experiment);
  EXPECT_FALSE(fs::exists(Dir / "out" / "missing.txt"));
  EXPECT_FALSE(fs::exists(Dir / "out" / "notes.txt"));
}

// Two experiments of the same name from two folders would write one file: the first is
// written, the second refused.
TEST_F(KestromExportScript, TwoExperimentsOfOneNameWriteOnlyTheFirst) {
  fs::create_directories(Dir / "x");
  fs::create_directories(Dir / "y");
  Save("x/run.frm", Method);
  MethodRecord other = Method;
  other.NameText.Set("Second");
  Save("y/run.frm", other);
  fs::create_directory(Dir / "out");
  const ScriptRun run = Script("\"$E\" --info -o out */run.frm");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "kestrom-export: y/run.frm: its output out/run.info.txt is that of an experiment "
            "file of the same name before it; not written\n");
  EXPECT_NE(ReadText(Dir / "out" / "run.info.txt").find("\nname: Export test\n"),
            std::string::npos);
}

struct MissingFolderCase {
  const char* Name;
  const char* Folder;
  const char* Reason;
  friend void PrintTo(const MissingFolderCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportMissingFolder : public KestromExportScript,
                                   public ::testing::WithParamInterface<MissingFolderCase> {};

// An output folder that is not there, or is no folder, is named before anything is read or
// written; nothing is made.
TEST_P(KestromExportMissingFolder, IsNamedAndNothingIsWritten) {
  Save("a.frm", Method);
  WriteAll(Dir / "plain", Ascii("x\n"));
  const ScriptRun run = Script(std::string("\"$E\" --csv -o '") + GetParam().Folder + "' a.frm");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, std::string("kestrom-export: the folder ") + GetParam().Folder + ": " +
                         GetParam().Reason + "\n");
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"a.frm", "plain"}));
}

INSTANTIATE_TEST_SUITE_P(Folders, KestromExportMissingFolder,
                         ::testing::Values(MissingFolderCase{"Missing", "no such folder",
                                                             "No such file or directory"},
                                           MissingFolderCase{"AFile", "plain", "Not a directory"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- What other programs read of it

// The CSV as python3's csv module reads it: every value the one stored in the file (read
// back and stored again, the same bytes), and each within half a unit of the last decimal
// of the text export's, which shows them in the axes' units and decimals.
TEST_F(KestromExportScript, TheCsvReadsBackToTheStoredValuesAndAgreesWithTheText) {
  Data.Clear();
  for (int i = 0; i < 400; ++i) {
    const double t = 0.25 * (i + 1);
    Data.Add(TDataPoint(t, 4000.0 * t / (t + 5.0) + 0.123456789 * (i % 7) - 17.5));
  }
  MethodRecord m = Method;
  m.TimeMaxText().Set("2 min");
  m.CapMaxText().Set("4500 pF");
  Save("run.frm", m);
  const ScriptRun run = Script(R"(
"$E" --csv run.frm run.csv && "$E" run.frm run.txt && "$PY" - <<'END'
import csv
with open("run.csv", newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
assert rows[0] == ["time_s", "capacitance_pF"], rows[0]
with open("run.txt", encoding="latin-1", newline="") as f:
    text = f.read().split("\r\n")
assert text[15] == "[min]\t[pF]", text[15]
points = [line.split("\t") for line in text[16:] if line]
assert len(points) == len(rows) - 1, (len(points), len(rows))
for (t, c), (tt, tc) in zip(rows[1:], points):
    assert abs(float(t) / 60 - float(tt)) <= 0.005 + 1e-9, (t, tt)
    assert abs(float(c) - float(tc)) <= 0.5 + 1e-9, (c, tc)
    print(repr(float(t)), repr(float(c)))
END
)");
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::istringstream lines(run.Out);
  int i = 0;
  for (std::string t, c; lines >> t >> c; ++i) {
    ASSERT_LT(i, Data.Count());
    EXPECT_EQ(WriteReal6(std::strtod(t.c_str(), nullptr)), Data.At(i).Time) << i << " " << t;
    EXPECT_EQ(WriteReal6(std::strtod(c.c_str(), nullptr)), Data.At(i).Capacitance) << i << " " << c;
  }
  EXPECT_EQ(i, Data.Count());
}

// The marks' CSV as the csv module reads it: a comma and quotes stay inside the text, and
// the Latin-1 of the marks is UTF-8.
TEST_F(KestromExportScript, TheMarksCsvKeepsCommasQuotesAndAccents) {
  Marks[0].Text = "KCl, 1 \"M\"";
  SaveWithMarks();
  const ScriptRun run = Script(R"(
"$E" --csv run.frm run.csv && "$PY" -c '
import csv, json
with open("run.marks.csv", newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f)), ensure_ascii=True))
')");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "[[\"time_s\", \"point\", \"text\"], [\"12.5\", \"0\", \"KCl, 1 \\\"M\\\"\"], "
            "[\"90.5\", \"1\", \"K\\u00e4lte\"]]\n");
  EXPECT_EQ(run.Err, "kestrom-export: wrote the 2 event marks of run.marks to run.marks.csv\n");
}

// --info --json is JSON to python3's json.tool and json module, texts in UTF-8 with their
// quotes and backslashes escaped.
TEST_F(KestromExportScript, TheJsonSummaryIsReadByPython) {
  Method.NameText.Set("Run \"7\" \\ K\xE4lte");
  SaveWithMarks();
  const ScriptRun run = Script(R"(
"$E" --info --json run.frm | "$PY" -m json.tool >/dev/null &&
"$E" --info --json run.frm | "$PY" -c '
import json, sys
d = json.load(sys.stdin)
print(d["name"].encode("unicode_escape").decode())
print(d["points"], d["first_time_s"], d["last_time_s"], d["period_s"], d["damping_percent"])
print(d["time_axis"]["max"], d["capacitance_axis"]["max"], len(d["description"]))
for m in d["event_marks"]:
    print(m["time_s"], m["point"], m["text"].encode("unicode_escape").decode())
')");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "Run \"7\" \\\\ K\\xe4lte\n"
            "2 12.3 90 0.1 20\n"
            "100 s 5 nF 6\n"
            "12.5 0 protein added\n"
            "90.5 1 K\\xe4lte\n");
}

// ---- Standard input

struct StdinCase {
  const char* Name;
  const char* Script;    // reads run.frm through a pipe or a redirection
  const char* Output;    // the file it writes, compared with the export of the file itself
  const char* FromFile;  // the command that writes the same from the file, into "same"
  friend void PrintTo(const StdinCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportFromStandardInput : public KestromExportScript,
                                       public ::testing::WithParamInterface<StdinCase> {};

// "-" reads the experiment from a pipe: the same output as from the file, but for its name
// (a summary says "-") and the marks beside the file, which standard input has none of.
TEST_P(KestromExportFromStandardInput, GivesWhatTheFileGives) {
  const StdinCase& c = GetParam();
  Save("run.frm", Method);
  const ScriptRun run = Script(c.Script);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const ScriptRun same = Script(c.FromFile);
  ASSERT_EQ(same.Status, 0) << same.Err;
  std::string expected = ReadText(Dir / "same");
  if (std::string(c.Name) == "Info") {
    expected.replace(0, expected.find('\n'), "file: -");
  }
  EXPECT_EQ(ReadText(Dir / c.Output), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KestromExportFromStandardInput,
    ::testing::Values(StdinCase{"Text", "cat run.frm | \"$E\" - out.txt", "out.txt",
                                "\"$E\" run.frm same"},
                      StdinCase{"TextToStandardOutput", "cat run.frm | \"$E\" - > out.txt",
                                "out.txt", "\"$E\" run.frm same"},
                      StdinCase{"Csv", "\"$E\" --csv - out.csv < run.frm", "out.csv",
                                "\"$E\" --csv run.frm same"},
                      StdinCase{"Info", "cat run.frm | \"$E\" --info - > out.txt", "out.txt",
                                "\"$E\" --info run.frm > same"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(KestromExportScript, StandardInputThatIsNoExperimentIsNamed) {
  const ScriptRun run = Script("printf 'hello\\n' | \"$E\" -");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "kestrom-export: standard input: not a Kestrom experiment file\n");
  const ScriptRun folder = Script("mkdir out && \"$E\" -o out - < /dev/null");
  EXPECT_EQ(folder.Status, 2);
  EXPECT_NE(folder.Err.find("standard input ('-') has no name"), std::string::npos) << folder.Err;
}

#ifdef KESTROM_EXPORT_PDF
// The page of standard input has no file name on its first line.
TEST_F(KestromExportScript, ThePageOfStandardInputHasNoFileName) {
  Save("run.frm", Method);
  const ScriptRun run = Script("cat run.frm | \"$E\" --pdf=- - | '" +
                               std::string(PDFTOTEXT_PROGRAM) + "' -raw - - | head -2");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Kestrom\nFile:\n");
}

// ---- The page as an image and a drawing

// The PNG at 300 dpi and the SVG drawn at 300 dpi have the frame of the PDF's page where
// the PDF has it, to the pixel.
TEST_F(KestromExportScript, ThePngAndTheSvgAreThePdfsPage) {
  Save("run.frm", Method);
  const ScriptRun run = Script(
      "\"$E\" --pdf p.pdf run.frm && \"$E\" --png p.png run.frm && \"$E\" --svg p.svg run.frm && "
      "'" +
      std::string(PDFTOPPM_PROGRAM) +
      "' -r 300 -gray -aa no -aaVector no -singlefile p.pdf pdf && "
      "\"$CONVERT\" p.png -colorspace Gray -depth 8 png.pgm && "
      "\"$RSVG\" -d 300 -p 300 p.svg -o svg.png && "
      "\"$CONVERT\" svg.png -background white -flatten -colorspace Gray -depth 8 svg.pgm");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const GreyPage pdf = ReadGreyPage(Dir / "pdf.pgm");
  for (const char* name : {"png.pgm", "svg.pgm"}) {
    const GreyPage page = ReadGreyPage(Dir / name);
    ASSERT_GT(page.Width, 2400) << name;
    ASSERT_GT(page.Height, 3400) << name;
    for (const int y : {200, 1000, 2000, 2900}) {
      EXPECT_EQ(page.FirstDark(y), pdf.FirstDark(y)) << name << " row " << y;
      int last = -1;
      int pdfLast = -1;
      for (int x = 0; x < std::min(page.Width, pdf.Width); ++x) {
        if (page.Dark(x, y)) last = x;
        if (pdf.Dark(x, y)) pdfLast = x;
      }
      EXPECT_EQ(last, pdfLast) << name << " row " << y;
    }
  }
  EXPECT_EQ(pdf.FirstDark(1000), 42 + 236);
}
#endif

// ---- Marks, one or more

struct MarksNoteCase {
  const char* Name;
  std::size_t Marks;
  const char* Script;
  const char* Err;  // "%" stands for the marks file's path
  friend void PrintTo(const MarksNoteCase& c, std::ostream* os) { *os << c.Name; }
};

class KestromExportMarksNote : public KestromExportScript,
                               public ::testing::WithParamInterface<MarksNoteCase> {};

// What is said of the marks counts them: "the event mark" alone, "the 2 event marks".
TEST_P(KestromExportMarksNote, CountsTheMarks) {
  const MarksNoteCase& c = GetParam();
  Marks.resize(c.Marks);
  SaveWithMarks();
  const ScriptRun run = Script(c.Script);
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::string err = c.Err;
  if (const std::size_t at = err.find('%'); at != std::string::npos) {
    err.replace(at, 1, "run.marks");
  }
  EXPECT_EQ(run.Err, err);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, KestromExportMarksNote,
    ::testing::Values(
        MarksNoteCase{"OneToAFile", 1, "\"$E\" run.frm out.txt",
                      "kestrom-export: wrote the event mark of % to out.marks.txt\n"},
        MarksNoteCase{"TwoToAFile", 2, "\"$E\" run.frm out.txt",
                      "kestrom-export: wrote the 2 event marks of % to out.marks.txt\n"},
        MarksNoteCase{"OneToStandardOutput", 1, "\"$E\" run.frm > /dev/null",
                      "kestrom-export: the event mark of % is not written: the text goes to "
                      "standard output\n"},
        MarksNoteCase{"TwoCsvToStandardOutput", 2, "\"$E\" --csv run.frm | cat > /dev/null",
                      "kestrom-export: the 2 event marks of % are not written: the CSV goes to "
                      "standard output\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file name that begins with "-" after "--", and option values after "=".
TEST_F(KestromExportScript, OptionsEndAtDoubleDashAndTakeValuesAfterEquals) {
  Save("-run.frm", Method);
  const ScriptRun run =
      Script("\"$E\" -- -run.frm -out.txt && \"$E\" --csv --output-dir=. -- -run.frm");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadText(Dir / "-out.txt"), Expected(Method, "0", "100 s", "0", "5 nF"));
  EXPECT_EQ(ReadText(Dir / "-run.csv"), "time_s,capacitance_pF\n12.3,4567\n90,-250\n");
}

}  // namespace
