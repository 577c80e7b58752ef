// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The sample files of tests/fixtures, written once by the program's own writers: each reads
// back as its README line describes it, and writing what was read gives the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/method_slots.h"
#include "files/settings_file.h"
#include "records/config_record.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

// KESTROM_FIXTURES is a macro that must expand to the path of the fixtures directory when this is
// compiled.
fs::path Sample(const char* name) { return fs::path(KESTROM_FIXTURES) / name; }

TEST(SampleFiles, TheExperimentHoldsFivePointsAndItsMethod) {
  const ExperimentLoadResult r = LoadExperimentFile(Sample("five_points.frm"));
  ASSERT_TRUE(r.Result.Ok()) << r.Result.Reason;
  // A wrong count ends the test here, before the loop reads points that may not exist.
  ASSERT_EQ(r.Data.Count(), 5);
  EXPECT_EQ(r.Data.Limit(), 16100);
  EXPECT_EQ(r.Data.Delta(), 0);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Steps of 0.25 and 12.5 are exact in binary, so plain equality works without a tolerance.
    EXPECT_EQ(r.Data.At(i).Time.Get(), 5.0 + 0.25 * i);
    EXPECT_EQ(r.Data.At(i).Capacitance.Get(), 900.0 + 12.5 * i);
  }
  const MethodRecord& m = r.Method;
  EXPECT_EQ(m.DateText.Get(), "1996.05.07");
  EXPECT_EQ(m.TimeText.Get(), "9:05:07");
  EXPECT_EQ(m.NameText.Get(), "Bilayer 7");
  EXPECT_EQ(m.OperatorText.Get(), "R. Tavrine");
  EXPECT_EQ(m.DescriptionText[0].Get(), "DPhPC in n-decane");
  EXPECT_EQ(m.DescriptionText[1].Get(), "0.1 M KCl, 3 electrodes");
  // Two of the six description lines are filled; the other four must read back as empty, not as
  // leftover bytes.
  for (int line = 2; line < 6; ++line) EXPECT_EQ(m.DescriptionText[line].Get(), "") << line;
  EXPECT_EQ(m.TimeMinText().Get(), "0");
  EXPECT_EQ(m.TimeMaxText().Get(), "30 s");
  EXPECT_EQ(m.CapMinText().Get(), "0");
  EXPECT_EQ(m.CapMaxText().Get(), "2 nF");
  EXPECT_EQ(m.Damping.Get(), 20);
  EXPECT_EQ(m.Period.Get(), 0.25);
}

TEST(SampleFiles, TheExperimentIsWhatTheWriterWrites) {
  const Bytes bytes = ReadAll(Sample("five_points.frm"));
  // Checking the size first reports a cut or padded sample as such, before its content is parsed.
  ASSERT_EQ(bytes.size(), ExperimentFileSize(5));
  const ExperimentLoadResult r = ParseExperimentBytes(bytes);
  ASSERT_TRUE(r.Result.Ok()) << r.Result.Reason;
  // Comparing all bytes also covers parts of the file that the field checks in the test above do
  // not look at.
  EXPECT_EQ(ExperimentFileBytes(r.Data, r.Method), bytes);
}

// The same three marks, in a file of version 1 (as other versions of the program wrote it)
// and in one of version 2 bound to the experiment file; the writer writes the second, and
// its mark lines as the first has them.
TEST(SampleFiles, TheMarksOfTheExperimentAreThreeAndWhatTheWriterWrites) {
  // The experiment is loaded first because reading the marks needs its points and its identity.
  const ExperimentLoadResult experiment = LoadExperimentFile(Sample("five_points.frm"));
  ASSERT_TRUE(experiment.Result.Ok());
  for (const char* sample : {"five_points.marks", "five_points.v2.marks"}) {
    SCOPED_TRACE(sample);
    const EventMarksReadResult r =
        ReadEventMarksFile(Sample(sample), experiment.Data, experiment.Identity);
    ASSERT_TRUE(r.Result.Ok()) << r.Result.Reason;
    EXPECT_TRUE(r.Issues.empty()) << r.Report();
    ASSERT_EQ(r.Marks.size(), 3u);
    // The points lie at 5.0, 5.25, 5.5, 5.75 and 6.0. The mark at 5.1 belongs to point 0, the one
    // at 5.6 to point 2 and the one at 6.0 to point 4.
    const double times[] = {5.1, 5.6, 6.0};
    const int points[] = {0, 2, 4};
    // The accented letter and the micro sign are single bytes, not UTF-8 sequences. A hex escape
    // takes in every hex digit after it, so these end correctly only because "l" and "M" are not
    // hex digits.
    const char* texts[] = {"solvent painted", "K\xE4lte, 10 \xB5M peptide", "stirred"};
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // 5.1 and 5.6 have no exact binary value, so the expected time goes through the same number
      // format before it is compared.
      EXPECT_EQ(r.Marks[i].Time, WriteReal6(times[i]));
      EXPECT_EQ(r.Marks[i].PointIndex, points[i]);
      EXPECT_EQ(r.Marks[i].Text, texts[i]);
    }
    // Both samples are written out with an owner, so the result is version 2 text even when the
    // marks came from the version 1 file.
    const std::string written =
        EventMarksText(r.Marks, EventMarksOwner{"five_points.frm", experiment.Identity});
    const std::string file = ReadText(Sample(sample));
    if (std::string(sample) == "five_points.v2.marks") {
      EXPECT_EQ(written, file);
    } else {
      // After the two lines of version 2 and the one of version 1.
      EXPECT_EQ(written.substr(written.find('\n', written.find('\n') + 1) + 1),
                file.substr(file.find('\n') + 1));
    }
  }
}

TEST(SampleFiles, TheSettingsHoldThreeMethodsTheMiddleOneChecked) {
  const SettingsReadResult r = ParseSettingsBytes(ReadAll(Sample("three_methods.ini")));
  ASSERT_EQ(r.Result, SettingsReadResult::Outcome::Loaded) << r.Problem;
  // This is the highest slot in use, so 2 stands for three methods.
  EXPECT_EQ(r.Config.MethodCount, 2);
  EXPECT_EQ(r.Config.MethodIndex, 1);
  std::vector<std::string> labels;
  std::vector<std::string> checked;
  // The menu runs from the highest slot down: Standard is in slot 2, Fast in slot 1 and Long run
  // in slot 0. Collecting all checked labels makes a second check mark fail the test.
  for (const MethodMenuEntry& e : MethodMenuEntries(r.Config)) {
    labels.push_back(e.Label);
    if (e.Checked) checked.push_back(e.Label);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"&0 - Standard", "&1 - Fast", "&2 - Long run"}));
  EXPECT_EQ(checked, std::vector<std::string>{"&1 - Fast"});

  // The current method is the checked one, "Fast".
  EXPECT_EQ(r.Method.TimeMaxText().Get(), "10 s");
  EXPECT_EQ(r.Method.CapMaxText().Get(), "5 nF");
  EXPECT_EQ(r.Method.Damping.Get(), 0);
  // 0.05 is not exact in binary, so the expected value is rounded as the stored one was. The 1.0
  // of the long run is exact and needs no rounding.
  EXPECT_EQ(r.Method.Period.Get(), RoundReal6(0.05));
  // Slot 0 is the newest method, number 2 in the menu.
  const MethodRecord& longRun = r.Config.StoredMethods[0];
  EXPECT_EQ(longRun.TimeMaxText().Get(), "30 min");
  EXPECT_EQ(longRun.CapMaxText().Get(), "10 nF");
  EXPECT_EQ(longRun.Damping.Get(), 50);
  EXPECT_EQ(longRun.Period.Get(), 1.0);
  const MethodRecord standard = DefaultMethodRecord();
  // The standard method must equal the built-in default in every byte, so changing
  // DefaultMethodRecord makes this sample fail.
  EXPECT_EQ(RecordBytes(r.Config.StoredMethods[2]), RecordBytes(standard));

  EXPECT_EQ(r.Options.Electrodes, 3);
  EXPECT_EQ(r.Options.AutoZero, 1);
  EXPECT_EQ(r.Options.AutoZeroPeriod.Get(), 60000);
  EXPECT_EQ(r.Options.VesselCapacitance.Get(), 12.5);
  EXPECT_EQ(r.Options.LastDirectory.Get(), "/home/lab/runs");
}

TEST(SampleFiles, TheSettingsAreWhatTheWriterWrites) {
  const Bytes bytes = ReadAll(Sample("three_methods.ini"));
  // The settings file is exactly as long as a ConfigRecord, so a change to the size of that record
  // makes this sample fail.
  ASSERT_EQ(bytes.size(), sizeof(ConfigRecord));
  const SettingsReadResult r = ParseSettingsBytes(bytes);
  ASSERT_EQ(r.Result, SettingsReadResult::Outcome::Loaded) << r.Problem;
  // WriteSettings takes a directory and the file gets the name SettingsFileName, so a temporary
  // directory keeps the sample itself untouched.
  TTempDir dir;
  // Only Config is passed on, yet the bytes must match the whole file, so Config has to carry the
  // options and the current method as well.
  ASSERT_TRUE(WriteSettings(dir.Path, r.Config));
  EXPECT_EQ(ReadAll(dir / SettingsFileName), bytes);
}

}  // namespace
