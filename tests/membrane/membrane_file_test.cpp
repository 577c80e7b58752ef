// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane file beside an experiment: its bytes, the reader against damaged and foreign
// files, and the save that writes it after the experiment and its marks.
#include "membrane/membrane_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "files/experiment_file.h"
#include "records/method_record.h"
#include "tests/membrane/membrane_marks_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace membranetest;

namespace fs = std::filesystem;

// The experiment file the membrane files of the tests belong to.
const FileIdentity Owner{784, 0x1a2b3c4d};
const std::string Header = "Kestrom membrane, version 1\nfile\t784\t1a2b3c4d\trun.frm\n";
// Five lines, 3 to 7 of a file after the header. The values after the aperture are the defaults,
// which is why Sample() sets only the aperture.
const std::string Parameters =
    "aperture\tdiameter\t150\npermittivity\t2.1\nplateau window\t20\nplateau limit\t1\n"
    "rupture drop\t50\n";

// Points every 0.1 s from 0.1 s to 300 s.
DataCollection Points() {
  // Point i lies at 0.1 + 0.1 i seconds: point 950 at 95.1 s, and the last, 2999, at 300 s. Marks
  // in the tests must agree with this or the reader refuses them.
  DataCollection data;
  for (int i = 0; i < 3000; ++i) data.Add(TDataPoint(0.1 + i * 0.1, 4000));
  return data;
}

MembraneFileContents Sample() {
  MembraneFileContents c;
  c.Parameters.Aperture = MembraneAperture::Diameter(150);
  // Texts in memory are Latin-1, one byte for the micro sign and one for the square. The literal
  // is split because a hex escape takes every hex digit that follows, and the F of "F/cm" is one.
  c.Marks = {Mark(0.1, 0, "Membrane formed", EventMarkKind::Formed),
             Mark(95.1, 950,
                  "Plateau 4.58 nF, 0.26 \xB5"
                  "F/cm\xB2",
                  EventMarkKind::Plateau)};
  // Rupture has no mark above, as a file may name a kind only once, either as a mark or as
  // dismissed.
  c.Dismissed.Add(EventMarkKind::Rupture);
  return c;
}

// Reads text as if it were the file "run.membrane", the name the reports quote. The points are
// built once and shared by all calls. Unless a test passes another identity, the text must name
// the size and check sum of Owner.
MembraneFileReadResult Parse(const std::string& text, const FileIdentity& identity = Owner) {
  static const DataCollection data = Points();
  return ParseMembraneFile(std::span<const std::uint8_t>(
                               reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                           data, identity, "run.membrane");
}

// Binary mode keeps line ends as they are on the disk, so comparisons are byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The last extension is replaced, or one is added where there is none. A name that already ends in
// .membrane gets a second one, since otherwise the experiment and its membrane file would share a
// path.
TEST(MembraneFile, NamesBesideTheExperiment) {
  EXPECT_EQ(fs::path("dir/run1.membrane"), MembraneFileFor("dir/run1.frm"));
  EXPECT_EQ(fs::path("run1.membrane"), MembraneFileFor("run1"));
  EXPECT_EQ(fs::path("x.membrane.membrane"), MembraneFileFor("x.membrane"));
}

// The two Latin-1 characters of the plateau's text become two bytes each in the file, B5 as C2 B5
// and B2 as C2 B2. Times have three decimals, and dismissed kinds follow the marks.
TEST(MembraneFile, ItsBytes) {
  const std::string expected = Header + Parameters +
                               "mark\tformed\t0.100\t0\tMembrane formed\n"
                               "mark\tplateau\t95.100\t950\tPlateau 4.58 nF, 0.26 \xC2\xB5"
                               "F/cm\xC2\xB2\n"
                               "dismissed\trupture\n";
  EXPECT_EQ(expected, MembraneFileText(Sample(), EventMarksOwner{"run.frm", Owner}));
}

// Four marks go in out of order and two come out: the user's mark is left out, the plateau at 99 s
// gives way to the one at 95.1 s, and the formed mark moves to the front.
TEST(MembraneFile, WritesOnlyTheAnalysisMarksTheFirstOfEachKindInTimeOrder) {
  MembraneFileContents c;
  c.Parameters.Aperture = MembraneAperture::Area(0.0176715);
  c.Marks = {Mark(95.1, 950, "Plateau 4.58 nF", EventMarkKind::Plateau),
             Mark(5, 50, "stirred", EventMarkKind::User),
             Mark(0.1, 0, "Membrane formed", EventMarkKind::Formed),
             Mark(99, 990, "Plateau 4.60 nF", EventMarkKind::Plateau)};
  const std::string expected =
      "Kestrom membrane, version 1\nfile\t784\t1a2b3c4d\trun.frm\n"
      "aperture\tarea\t0.0176715\npermittivity\t2.1\nplateau window\t20\nplateau limit\t1\n"
      "rupture drop\t50\n"
      "mark\tformed\t0.100\t0\tMembrane formed\n"
      "mark\tplateau\t95.100\t950\tPlateau 4.58 nF\n";
  EXPECT_EQ(expected, MembraneFileText(c, EventMarksOwner{"run.frm", Owner}));
}

// The three samples cover marks with a dismissed kind, no marks with an unknown aperture, and
// marks with nothing dismissed under an aperture given as an area.
TEST(MembraneFile, ReadsBackWhatItWrites) {
  MembraneFileContents unknown;
  unknown.Parameters.Permittivity = 2.65;
  unknown.Parameters.Detection = MembraneDetection{12.5, 0.3, 75};
  MembraneFileContents area = Sample();
  area.Parameters.Aperture = MembraneAperture::Area(0.000123);
  area.Dismissed = {};
  for (const MembraneFileContents& c : {Sample(), unknown, area}) {
    const MembraneFileReadResult r = Parse(MembraneFileText(c, EventMarksOwner{"run.frm", Owner}));
    ASSERT_TRUE(r.Result) << r.Result.Reason;
    EXPECT_FALSE(r.NeedsReport());
    EXPECT_EQ(c, r.Contents);
  }
}

// The experiment's name differs here and the file is still taken: size and check sum decide whom
// it belongs to, and the hex digits may be capitals. Parameters may be written with an exponent,
// though a mark's time may not. The marks come back in time order although the plateau's line
// stands first.
TEST(MembraneFile, TakesOtherLineEndsAnOrderMarkEmptyLinesAndAnyOrder) {
  const std::string text =
      "\xEF\xBB\xBFKestrom membrane, version 1\r\nfile\t784\t1A2B3C4D\tother name.frm\r\n"
      "dismissed\trupture\r\n"
      "mark\tplateau\t95.100\t950\tPlateau 4.58 nF, 0.26 \xC2\xB5"
      "F/cm\xC2\xB2\r\n"
      "\r\n"
      "rupture drop\t50\r\nplateau limit\t1\r\nplateau window\t20\r\n"
      "mark\tformed\t0.1\t0\tMembrane formed\r\n"
      "permittivity\t2.1e0\r\naperture\tdiameter\t1.5e2\r\n";
  const MembraneFileReadResult r = Parse(text);
  ASSERT_TRUE(r.Result) << r.Result.Reason;
  EXPECT_EQ(Sample(), r.Contents);
}

// The reason is held without a full stop, because the report adds one when it puts the reason into
// its sentence.
struct Damage {
  const char* name;
  std::string text;
  std::string reason;
};

class RefusedWhole : public ::testing::TestWithParam<Damage> {};

TEST_P(RefusedWhole, WithTheReason) {
  const MembraneFileReadResult r = Parse(GetParam().text);
  EXPECT_FALSE(r.Result);
  EXPECT_EQ(FileResult::Code::Damaged, r.Result.Status);
  EXPECT_EQ(GetParam().reason, r.Result.Reason);
  EXPECT_EQ(MembraneFileContents{}, r.Contents);
  EXPECT_TRUE(r.NeedsReport());
  EXPECT_EQ("The membrane settings in \"run.membrane\" were not read: " + GetParam().reason + ".",
            r.Report());
}

const std::string Beginning = Header + Parameters;

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedWhole,
    ::testing::Values(
        Damage{"Empty", "", "it is empty"},
        Damage{"OtherFormat", "Kestrom event marks, version 2\n", "it is not a membrane file"},
        Damage{"LaterVersion", "Kestrom membrane, version 2\n" + Header.substr(28) + Parameters,
               "its first line names a version of the membrane format that this program does "
               "not read"},
        Damage{"NoOwner", "Kestrom membrane, version 1\n" + Parameters,
               "its second line does not name the experiment file it belongs to"},
        Damage{"OtherExperiment",
               "Kestrom membrane, version 1\nfile\t798\t0c3e5f2a\trun.frm\n" + Parameters,
               "it belongs to another experiment (it was saved with \"run.frm\" of 798 bytes, "
               "check sum 0c3e5f2a; the experiment file read has 784 bytes, check sum "
               "1a2b3c4d)"},
        Damage{"UnknownLine", Beginning + "solvent\tdecane\n",
               "line 8: it is no line of a membrane file"},
        Damage{"NotUtf8", Beginning + "mark\tformed\t0.100\t0\tMembrane \xB5\n",
               "line 8: the line is not UTF-8 text"},
        Damage{"MissingParameter", Header + "aperture\tunknown\npermittivity\t2.1\n",
               "the plateau window is missing"},
        Damage{"ParameterTwice", Beginning + "plateau limit\t2\n",
               "line 8: the plateau limit is given twice"},
        Damage{"PermittivityOutOfRange", Header + "aperture\tunknown\npermittivity\t0.5\n",
               "line 4: the relative permittivity is not a number from 1 to 20"},
        Damage{"WindowNoNumber", Header + "plateau window\t20 s\n",
               "line 3: the plateau window is not a number from 2 to 3600 s"},
        Damage{"WindowInfinite", Header + "plateau window\tinf\n",
               "line 3: the plateau window is not a number from 2 to 3600 s"},
        Damage{"DiameterTooLarge", Header + "aperture\tdiameter\t150000\n",
               "line 3: the aperture diameter is not a number from 1 to 10000 \xB5m"},
        Damage{"ApertureOfNoKind", Header + "aperture\tradius\t75\n",
               "line 3: the aperture is not a diameter, an area or unknown"},
        Damage{"KindTwice",
               Beginning + "mark\tformed\t0.100\t0\tMembrane formed\ndismissed\tformed\n",
               "line 9: the kind formed is given twice"},
        Damage{"UserKind", Beginning + "mark\tuser\t0.100\t0\tprotein added\n",
               "line 8: the kind is not formed, plateau or rupture"},
        Damage{"ShortMark", Beginning + "mark\tformed\t0.100\t0\n",
               "line 8: the mark is not a kind, a time, a point index and a text"},
        Damage{"BadTime", Beginning + "mark\tformed\t1e2\t0\tMembrane formed\n",
               "line 8: the time is not a number of seconds (at most 10^9)"},
        Damage{"BadIndex", Beginning + "mark\tformed\t0.100\t-1\tMembrane formed\n",
               "line 8: the point index is not a whole number"},
        Damage{"PointMissing", Beginning + "mark\trupture\t400.000\t4000\tMembrane broke\n",
               "line 8: point 4000 is not in the experiment, which has 3000 points"},
        Damage{"OutsideItsPoint", Beginning + "mark\tplateau\t99.000\t950\tPlateau\n",
               "line 8: the time 99.000 s lies outside its point's interval (95.100 s to "
               "95.200 s)"},
        Damage{"ControlInText", Beginning + "mark\tformed\t0.100\t0\tMembrane\tformed\n",
               "line 8: the text is not a mark's text"},
        Damage{"BeyondLatin1", Beginning + "mark\tformed\t0.100\t0\tMembrane \xE2\x82\xAC\n",
               "line 8: the text is not a mark's text"},
        Damage{"TextTooLong", Beginning + "mark\tformed\t0.100\t0\t" + std::string(64, 'x') + "\n",
               "line 8: the text is not a mark's text"},
        Damage{"TooLarge", Beginning + std::string(64 << 10, '\n'), "it is larger than 64 KB"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Files on the disk ---

class MembraneSave : public ::testing::Test {
 protected:
  // Identity and points come from the experiment file on the disk, not from the constants above,
  // so the membrane file is checked against what was really saved. The check is an EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  MembraneFileReadResult ReadBack(const fs::path& file) {
    ExperimentLoadResult loaded = LoadExperimentFile(file);
    EXPECT_TRUE(loaded.Result) << loaded.Result.Reason;
    return ReadMembraneFile(MembraneFileFor(file), loaded.Data, loaded.Identity);
  }

  // gtest builds a new fixture for each test, so a test may add points to Data or leave files in
  // Dir without disturbing the next.
  TTempDir Dir;
  DataCollection Data = Points();
  MethodRecord Method = DefaultMethodRecord();
  // The tests pick these by position: 1 is the user's mark and belongs in the marks file, 0 and 2
  // are the analysis marks and belong in the membrane file. Point 49 lies at 5.0 s, in step with
  // the user's mark.
  std::vector<EventMark> Marks = {
      Mark(0.1, 0, "Membrane formed", EventMarkKind::Formed),
      Mark(5, 49, "stirred", EventMarkKind::User),
      Mark(95.1, 950,
           "Plateau 4.00 nF, 0.23 \xB5"
           "F/cm\xB2",
           EventMarkKind::Plateau),
  };
  MembraneParameters Used = Sample().Parameters;
};

TEST_F(MembraneSave, TheExperimentItsMarksAndItsMembraneFile) {
  const fs::path file = Dir / "run.frm";
  DismissedKinds dismissed;
  dismissed.Add(EventMarkKind::Rupture);
  ASSERT_TRUE(SaveExperimentWithMembrane(file, Data, Method, Marks, Used, dismissed));
  // The full list of names also shows that no temporary file stays behind.
  EXPECT_EQ((std::vector<std::string>{"run.frm", "run.marks", "run.membrane"}), Dir.Names());

  // The experiment file as it always is, its marks file with the user's mark alone.
  const std::vector<std::uint8_t> bytes = ExperimentFileBytes(Data, Method);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadText(file));
  // The owner is worked out from the expected bytes, so the marks file has to name exactly the
  // experiment file saved beside it.
  const EventMarksOwner owner{"run.frm", IdentityOf(bytes)};
  EXPECT_EQ(EventMarksText(std::vector<EventMark>{Marks[1]}, owner), ReadText(Dir / "run.marks"));

  const MembraneFileReadResult r = ReadBack(file);
  ASSERT_TRUE(r.Result) << r.Result.Reason;
  EXPECT_TRUE(r.Present);
  EXPECT_EQ(Used, r.Contents.Parameters);
  // The user's mark does not come back from the membrane file. A caller that wants all three has
  // to read the marks file too.
  EXPECT_EQ((std::vector<EventMark>{Marks[0], Marks[2]}), r.Contents.Marks);
  EXPECT_EQ(dismissed, r.Contents.Dismissed);
}

// Result alone cannot tell a missing file from one that was read, as it is good in both cases.
// Present makes the difference, and the contents stay at their defaults.
TEST_F(MembraneSave, AMissingFileIsNoFailure) {
  const fs::path file = Dir / "run.frm";
  ASSERT_TRUE(SaveExperimentFile(file, Data, Method));
  const MembraneFileReadResult r = ReadBack(file);
  EXPECT_TRUE(r.Result);
  EXPECT_FALSE(r.Present);
  EXPECT_FALSE(r.NeedsReport());
  EXPECT_EQ(MembraneFileContents{}, r.Contents);
  EXPECT_FALSE(IsMembraneFile(MembraneFileFor(file)));
}

TEST_F(MembraneSave, AnExperimentSavedWithoutItLeavesAFileThatNamesTheFormerBytes) {
  // A program that knows no membrane file saves the experiment again, changed: the
  // membrane file beside it is the former experiment's.
  const fs::path file = Dir / "run.frm";
  ASSERT_TRUE(SaveExperimentWithMembrane(file, Data, Method, Marks, Used));
  // One more point changes the size and check sum of the experiment, and with them the identity
  // that the membrane file on the disk still names.
  Data.Add(TDataPoint(300.1, 4000));
  ASSERT_TRUE(SaveExperimentWithMarks(file, Data, Method, std::vector<EventMark>{Marks[1]}));
  const MembraneFileReadResult r = ReadBack(file);
  EXPECT_TRUE(r.Present);
  EXPECT_FALSE(r.Result);
  // The rest of the reason quotes sizes and check sums that depend on the saved bytes, so only its
  // beginning is looked for.
  EXPECT_NE(std::string::npos, r.Result.Reason.find("it belongs to another experiment"));
  EXPECT_EQ(MembraneFileContents{}, r.Contents);
}

// The refusal has to come before anything is written: afterwards the folder holds the notes alone,
// with no experiment and no marks file. The result names the file in the way, not the experiment.
TEST_F(MembraneSave, AFileOfItsNameThatIsNoMembraneFileIsLeftAlone) {
  const fs::path file = Dir / "run.frm";
  std::ofstream(Dir / "run.membrane") << "my notes on the membrane\n";
  const FileResult saved = SaveExperimentWithMembrane(file, Data, Method, Marks, Used);
  EXPECT_FALSE(saved);
  EXPECT_EQ(FileResult::Code::Refused, saved.Status);
  EXPECT_EQ(Dir / "run.membrane", saved.File);
  EXPECT_EQ((std::vector<std::string>{"run.membrane"}), Dir.Names());
  EXPECT_EQ("my notes on the membrane\n", ReadText(Dir / "run.membrane"));
}

// The free space is passed in, so a full disk can be played with 0 bytes. The shortage is noticed
// before the first write, hence the empty folder.
TEST_F(MembraneSave, AFullDiskWritesNothing) {
  TFixedFreeSpace none(0);
  const FileResult saved =
      SaveExperimentWithMembrane(Dir / "run.frm", Data, Method, Marks, Used, {}, none);
  EXPECT_EQ(FileResult::Code::FullDisk, saved.Status);
  EXPECT_TRUE(Dir.Names().empty());
}

// Stops the save when the experiment and its marks are in place and puts a folder where
// the membrane file goes, so that it cannot be written.
class TBlockMembraneFile : public TSaveSteps {
 public:
  explicit TBlockMembraneFile(fs::path membrane) : Membrane(std::move(membrane)) {}
  // Called after each finished step. CompanionChanged is reached once the experiment and its marks
  // file are both in place, and a folder made then bars the replacing step of the membrane file.
  // The steps are kept so that the test can check how far the save got.
  void Done(SaveStep step) override {
    Steps.push_back(step);
    if (step == SaveStep::CompanionChanged) fs::create_directory(Membrane);
  }
  fs::path Membrane;
  std::vector<SaveStep> Steps;
};

// The membrane file is saved last and on its own, so its failure does not undo the experiment. The
// caller gets a failed result that names the membrane file, and has to look at File to know which
// part is missing.
TEST_F(MembraneSave, TheExperimentStaysSavedWhenItsMembraneFileCannotBeWritten) {
  const fs::path file = Dir / "run.frm";
  TBlockMembraneFile block(Dir / "run.membrane");
  const FileResult saved =
      SaveExperimentWithMembrane(file, Data, Method, Marks, Used, {}, SystemFreeSpace(), &block);
  EXPECT_FALSE(saved);
  EXPECT_EQ(FileResult::Code::CannotWrite, saved.Status);
  EXPECT_EQ(Dir / "run.membrane", saved.File);
  // The pair's save, then the membrane file's, which got no further than its temporary file.
  EXPECT_EQ((std::vector<SaveStep>{SaveStep::TemporaryWritten, SaveStep::CompanionWritten,
                                   SaveStep::TargetReplaced, SaveStep::CompanionChanged,
                                   SaveStep::TemporaryWritten}),
            block.Steps);
  // "run.membrane" is the folder made by the block here. The temporary file written for it has
  // been removed again.
  EXPECT_EQ((std::vector<std::string>{"run.frm", "run.marks", "run.membrane"}), Dir.Names());
  const ExperimentLoadResult loaded = LoadExperimentFile(file);
  EXPECT_TRUE(loaded.Result);
  EXPECT_EQ(Data.Count(), loaded.Data.Count());
}

TEST_F(MembraneSave, ANewSaveReplacesTheFormerMembraneFile) {
  const fs::path file = Dir / "run.frm";
  ASSERT_TRUE(SaveExperimentWithMembrane(file, Data, Method, Marks, Used));
  // The next save overwrites only a file it recognises as a membrane file, so what the first save
  // wrote has to pass this test.
  ASSERT_TRUE(IsMembraneFile(MembraneFileFor(file)));
  MembraneParameters other = Used;
  // Empty braces set the aperture back to unknown, which sets these parameters apart from the
  // first save's.
  other.Aperture = {};
  // The new point gives the experiment another identity. Had the former membrane file stayed, the
  // reader would refuse it as another experiment's.
  Data.Add(TDataPoint(300.1, 4000));
  ASSERT_TRUE(SaveExperimentWithMembrane(file, Data, Method, {}, other));
  const MembraneFileReadResult r = ReadBack(file);
  ASSERT_TRUE(r.Result) << r.Result.Reason;
  EXPECT_EQ(other, r.Contents.Parameters);
  EXPECT_TRUE(r.Contents.Marks.empty());
  // Without marks the marks file goes, as a save always does it.
  EXPECT_EQ((std::vector<std::string>{"run.frm", "run.membrane"}), Dir.Names());
}

}  // namespace
