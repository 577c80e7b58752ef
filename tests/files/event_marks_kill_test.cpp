// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A save of an experiment and its marks killed at each of its steps (SIGKILL to a real
// child process stopped there), then what is left on the disk and what Open shows of it:
// the former experiment with its own marks, or the new one with its own, or an experiment
// without marks and a report; never the marks of one experiment drawn on the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/event_marks_file.h"
#include "files/experiment_file.h"
#include "files/safe_file.h"
#include "records/method_record.h"
#include "tests/files/file_test_support.h"
#include "tests/support/child_process.h"

namespace {

using namespace filetest;
namespace fs = std::filesystem;

EventMark KillTestMark(double time, int index, const char* text) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.PointIndex = index;
  m.Text = text;
  return m;
}

// Two experiments of one folder, one name: the former of three points, the new one of
// four. The former's marks would fit the new one's points, as a run's marks fit the next
// run of the same protocol.
DataCollection FormerPoints() {
  DataCollection data;
  for (int i = 1; i <= 3; ++i) data.Add(TDataPoint(i, 1000 + i));
  return data;
}
DataCollection NewPoints() {
  DataCollection data;
  for (int i = 1; i <= 4; ++i) data.Add(TDataPoint(i, 2000 + i));
  return data;
}
const std::vector<EventMark> FormerMarks = {KillTestMark(1.5, 0, "protein added"),
                                            KillTestMark(2.5, 1, "stirred")};
const std::vector<EventMark> NewMarks = {KillTestMark(3.5, 2, "solvent painted")};

// Stops the save after one step: tells the parent, then waits for the kill. At
// TargetReplaced it can first take the marks file's temporary file away, so that the marks
// cannot be put in place and the save must take the experiment back.
class TStopAfter : public TSaveSteps {
 public:
  TStopAfter(SaveStep stop, bool loseMarks, const fs::path& directory, int toParent)
      : Stop(stop), LoseMarks(loseMarks), Directory(directory), ToParent(toParent) {}
  void Done(SaveStep step) override {
    if (LoseMarks && step == SaveStep::TargetReplaced) {
      for (const auto& e : fs::directory_iterator(Directory)) {
        if (e.path().filename().string().rfind(".kestrom-", 0) == 0 &&
            ReadText(e.path()).rfind("Kestrom event marks", 0) == 0) {
          fs::remove(e.path());
        }
      }
    }
    if (step != Stop) return;
    SendByte(ToParent);
    for (;;) ::pause();
  }

 private:
  SaveStep Stop;
  bool LoseMarks;
  fs::path Directory;
  int ToParent;
};

enum class Which { Former, New };

struct KillCase {
  const char* Name;
  bool FormerHasMarks;
  bool NewHasMarks;
  bool MarksCannotBePutInPlace;
  SaveStep Kill;
  // What Open shows then.
  Which Experiment;
  std::optional<Which> MarksOf;  // nothing: no marks
  bool Reported;                 // a message about the marks file
  friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.Name; }
};

class MarksSaveKilledTest : public ::testing::TestWithParam<KillCase> {
 protected:
  fs::path Frm() const { return Dir / "run.frm"; }

  // The save of the new experiment in a child process, killed once it has done `Kill`.
  void SaveAndKill(const KillCase& c) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::vector<EventMark> marks = c.NewHasMarks ? NewMarks : std::vector<EventMark>{};
    const pid_t child = Fork([&] {
      ::close(pipe[0]);
      TStopAfter steps(c.Kill, c.MarksCannotBePutInPlace, Dir.Path, pipe[1]);
      TFixedFreeSpace plenty(1u << 30);
      (void)SaveExperimentWithMarks(Frm(), NewPoints(), Method, marks, plenty, &steps);
      return 3;  // the step never came
    });
    ::close(pipe[1]);
    const bool stopped = ReceiveByte(pipe[0]);
    ::close(pipe[0]);
    if (stopped) ::kill(child, SIGKILL);
    const int status = WaitFor(child);
    ASSERT_TRUE(stopped) << "the save ended (status " << status << ") without that step";
  }

  TTempDir Dir;
  MethodRecord Method = DefaultMethodRecord();
};

TEST_P(MarksSaveKilledTest, OpenShowsNoMarksOfTheOtherExperiment) {
  const KillCase& c = GetParam();
  TFixedFreeSpace plenty(1u << 30);
  ASSERT_TRUE(SaveExperimentWithMarks(Frm(), FormerPoints(), Method,
                                      c.FormerHasMarks ? FormerMarks : std::vector<EventMark>{},
                                      plenty));
  SaveAndKill(c);

  // Left: the experiment file, a marks file or none, and temporary files only.
  for (const std::string& name : Dir.Names()) {
    EXPECT_TRUE(name == "run.frm" || name == "run.marks" || name.rfind(".kestrom-", 0) == 0)
        << name;
  }

  // Open, as the window (and kestrom-export) reads the pair.
  const ExperimentLoadResult loaded = LoadExperimentFile(Frm());
  ASSERT_TRUE(loaded.Result) << loaded.Result.Message();
  const EventMarksReadResult marks =
      ReadEventMarksFile(MarksFileFor(Frm()), loaded.Data, loaded.Identity);
  const DataCollection expected = c.Experiment == Which::Former ? FormerPoints() : NewPoints();
  EXPECT_EQ(ExperimentFileBytes(loaded.Data, loaded.Method), ExperimentFileBytes(expected, Method));
  const std::vector<EventMark> expectedMarks =
      !c.MarksOf ? std::vector<EventMark>{}
                 : (*c.MarksOf == Which::Former ? FormerMarks : NewMarks);
  EXPECT_EQ(marks.Marks, expectedMarks);
  EXPECT_EQ(marks.NeedsReport(), c.Reported) << marks.Report();
  if (c.Reported) {
    // The former experiment's marks (784 bytes: three points) beside the new one (four).
    const std::string report = marks.Report();
    EXPECT_EQ(report.rfind("The event marks in \"run.marks\" were not read: they belong to "
                           "another experiment (they were saved with \"run.frm\" of 784 bytes",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("the experiment file read has 798 bytes"), std::string::npos) << report;
  }

  // The next save clears what the killed one left.
  ASSERT_TRUE(SaveExperimentWithMarks(Frm(), NewPoints(), Method, NewMarks, plenty));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"run.frm", "run.marks"}));
}

constexpr KillCase KillAt(const char* name, bool formerMarks, bool newMarks, SaveStep kill,
                          Which experiment, std::optional<Which> marksOf, bool reported,
                          bool cannotPutMarks = false) {
  return KillCase{name, formerMarks, newMarks, cannotPutMarks, kill, experiment, marksOf, reported};
}

using S = SaveStep;
using W = Which;
INSTANTIATE_TEST_SUITE_P(
    Steps, MarksSaveKilledTest,
    ::testing::Values(
        // New marks over former marks.
        KillAt("Replace_Experiment", true, true, S::TemporaryWritten, W::Former, W::Former, false),
        KillAt("Replace_Marks", true, true, S::CompanionWritten, W::Former, W::Former, false),
        KillAt("Replace_Backup", true, true, S::BackupWritten, W::Former, W::Former, false),
        KillAt("Replace_FirstRename", true, true, S::TargetReplaced, W::New, std::nullopt, true),
        KillAt("Replace_SecondRename", true, true, S::CompanionChanged, W::New, W::New, false),
        // No marks over former marks: the marks file is removed after the experiment's rename.
        KillAt("Remove_Experiment", true, false, S::TemporaryWritten, W::Former, W::Former, false),
        KillAt("Remove_Backup", true, false, S::BackupWritten, W::Former, W::Former, false),
        KillAt("Remove_Rename", true, false, S::TargetReplaced, W::New, std::nullopt, true),
        KillAt("Remove_Removal", true, false, S::CompanionChanged, W::New, std::nullopt, false),
        // The first marks of an experiment saved before without.
        KillAt("First_Experiment", false, true, S::TemporaryWritten, W::Former, std::nullopt,
               false),
        KillAt("First_Marks", false, true, S::CompanionWritten, W::Former, std::nullopt, false),
        KillAt("First_Backup", false, true, S::BackupWritten, W::Former, std::nullopt, false),
        KillAt("First_FirstRename", false, true, S::TargetReplaced, W::New, std::nullopt, false),
        KillAt("First_SecondRename", false, true, S::CompanionChanged, W::New, W::New, false),
        // The marks cannot be put in place, so the save takes the experiment back: killed
        // before the take-back and after it.
        KillAt("TakeBack_Before", true, true, S::TargetReplaced, W::New, std::nullopt, true, true),
        KillAt("TakeBack_After", true, true, S::TakenBack, W::Former, W::Former, false, true)),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
