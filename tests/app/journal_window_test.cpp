// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The recording journal through the window, on the simulated modules and their virtual
// time: what a recording puts into its journal, when the journal goes (a save while
// stopped, the save question's No) and when it stays (a save during the recording, Cancel,
// a failed save, the program ending otherwise), two windows each with their own, the
// recovery question at start-up with each answer, several journals, a damaged one, and the
// faults that are said once without stopping the recording.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/ui/description_dialog.h"
#include "acquisition/ui/event_mark_entry.h"
#include "acquisition/ui/measuring_parameters_dialog.h"
#include "drivers/sim/simulated_modules.h"
#include "files/experiment_file.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "records/record_bytes.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"
#include "ui/qt_prompts.h"

namespace {

namespace fs = std::filesystem;

// Free space that the writer thread may ask while the test thread sets it.
class TSharedFreeSpace : public TFreeSpace {
 public:
  explicit TSharedFreeSpace(std::uint64_t bytes) : Bytes(bytes) {}
  std::optional<std::uint64_t> AvailableBytes(const fs::path&) override { return Bytes.load(); }
  std::atomic<std::uint64_t> Bytes;
};

// The answers to the recovery question: the button and the rows selected.
ListChoiceAnswer RecoverRow(int row) { return {0, {row}}; }
ListChoiceAnswer DiscardRows(std::vector<int> rows) { return {1, std::move(rows)}; }
ListChoiceAnswer KeepAll() { return {2, {}}; }

class JournalWindowTest : public SimWindowTest {
 public:
  // For the tables of cases and their helpers.
  using SimWindowTest::FireTimers;
  using WindowTest::Dir;
  using WindowTest::Exp;
  using WindowTest::JournalDir;
  using WindowTest::Prompts;
  using WindowTest::Window;

 protected:
  TWindowJournal& Journal() { return Access::Journal(*Window); }

  // The journal files in the journal directory, oldest first.
  std::vector<fs::path> JournalFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(JournalDir, ec)) {
      if (IsJournalFileName(entry.path().filename().string())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // Waits (bounded) until the window's writer has written everything handed to it.
  void WaitWritten() {
    if (!Window) return;
    const TJournalWriter* writer = Journal().Writer();
    if (!writer) return;
    for (int i = 0; i < 10000; ++i) {
      const JournalWriterStats stats = writer->Stats();
      if (stats.WrittenBytes >= stats.HandedBytes) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the journal writer did not catch up";
  }

  // The one journal of the directory, as a recovery would read it.
  JournalContents OnlyJournal() {
    WaitWritten();
    const std::vector<fs::path> files = JournalFiles();
    if (files.size() != 1) {
      ADD_FAILURE() << files.size() << " journals instead of one";
      JournalContents none;
      return none;
    }
    return ReadJournalFile(files[0]);
  }

  // The number of points of each journal, oldest first.
  std::vector<int> JournalPoints() {
    WaitWritten();
    std::vector<int> points;
    for (const fs::path& f : JournalFiles()) points.push_back(ReadJournalFile(f).Data.Count());
    return points;
  }

  void SaveAs(const fs::path& file, int filter = 1) {
    Prompts.FileAnswers.push_back(FileDialogAnswer{file, filter});
    Command(CmSaveAs);
  }

  // A recording of `points` points left behind: the window goes without being closed,
  // as when the program ends without saving or discarding.
  void LeaveRecording(int points) {
    MakeSim();
    Key(Qt::Key_R);
    FireTimers(points);
    Key(Qt::Key_S);
    Window.reset();
  }

  // A settings file whose method has a name, so that the question names the recording.
  void NameTheMethod(const char* name) {
    ConfigRecord config = DefaultConfigRecord();
    config.StoredMethods[0].NameText.Set(name);
    WriteSettings(config);
  }
};

bool SameMethod(const MethodRecord& a, const MethodRecord& b) {
  return RecordBytes(a) == RecordBytes(b);
}

// ---- What a recording puts into its journal

TEST_F(JournalWindowTest, EveryStoredPointAndTheMethodGoToOneJournalThroughContinue) {
  MakeSim();
  EXPECT_TRUE(JournalFiles().empty());
  Key(Qt::Key_R);
  ASSERT_EQ(FireTimers(5), 5);
  JournalContents journal = OnlyJournal();
  ASSERT_TRUE(journal.Recoverable());
  EXPECT_EQ(journal.DroppedRecords, 0);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());
  EXPECT_TRUE(SameMethod(journal.Method, Exp().Method));
  EXPECT_EQ(journal.Header.Limit, Exp().Data.Limit());
  const fs::path file = JournalFiles().at(0);

  // Stopped, then continued: the same journal goes on, with the time of the Continue.
  Key(Qt::Key_S);
  Key(Qt::Key_C);
  ASSERT_EQ(FireTimers(3), 3);
  journal = OnlyJournal();
  EXPECT_EQ(JournalFiles().at(0), file);
  EXPECT_EQ(journal.Data.Count(), 8);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());
  EXPECT_NE(Exp().Method.TimeText.Get().find(", "), std::string::npos);
  EXPECT_TRUE(SameMethod(journal.Method, Exp().Method));
  // While the window holds it, no other program may take it.
  EXPECT_TRUE(ListFreeJournals(JournalDir).empty());
}

TEST_F(JournalWindowTest, CorrectionsTheirUndoAndMethodChangesAreJournalled) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(4);
  Key(Qt::Key_S);
  const Real6 original = Exp().Data.At(1).Capacitance;
  // A correction and its undo, as the graph commands make them: the point changed in place.
  Exp().ChangePoint(1, WriteReal6(1234.5));
  EXPECT_EQ(OnlyJournal().Data.At(1).Capacitance, WriteReal6(1234.5));
  Exp().ChangePoint(1, original);
  // The damping typed into its dialog.
  Prompts.DialogScripts.push_back([](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("101");
    auto* ok = d.findChild<QPushButton*>("1");
    ASSERT_TRUE(edit && ok);
    edit->clear();
    QTest::keyClicks(edit, "55");
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  Command(CmDamping);
  ASSERT_EQ(Exp().Method.Damping.Get(), 55);

  const JournalContents journal = OnlyJournal();
  EXPECT_EQ(journal.Corrections, 2);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());
  EXPECT_EQ(journal.Method.Damping.Get(), 55);
  EXPECT_TRUE(SameMethod(journal.Method, Exp().Method));
}

// The dialogs that change the method while the run goes on: what they set is in the
// journal's method, as the next save would write it.
TEST_F(JournalWindowTest, TheMeasuringParametersAndTheDescriptionReachTheJournal) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(2);
  Prompts.DialogScripts.push_back([](QDialog& d) {
    auto& dialog = dynamic_cast<TDescriptionDialog&>(d);
    dialog.Edit(103).setText("Bilayer 9");
    QTest::mouseClick(&dialog.Button(1), Qt::LeftButton);
  });
  Command(CmDescription);
  Prompts.DialogScripts.push_back([](QDialog& d) {
    auto& dialog = dynamic_cast<TMeasuringParametersDialog&>(d);
    dialog.Edit(105).setText("35");  // the damping
    QTest::mouseClick(&dialog.Button(1), Qt::LeftButton);
  });
  Command(CmMeasurement);
  FireTimers(2);
  ASSERT_EQ(Exp().Method.NameText.Get(), "Bilayer 9");
  ASSERT_EQ(Exp().Method.Damping.Get(), 35);
  const JournalContents journal = OnlyJournal();
  EXPECT_TRUE(SameMethod(journal.Method, Exp().Method));
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());
  Key(Qt::Key_S);
  Exp().DataModified = false;
}

// ---- When the journal goes and when it stays

struct EndingCase {
  const char* Name;
  std::function<void(JournalWindowTest&)> Then;  // after 3 points recorded and Stop
  std::vector<int> Journals;                     // points of each journal afterwards
  friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.Name; }
};

class JournalEnding : public JournalWindowTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(JournalEnding, GoesOnlyWhenTheDataIsSavedOrGivenUp) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  Key(Qt::Key_S);
  GetParam().Then(*this);
  EXPECT_EQ(JournalPoints(), GetParam().Journals);
}

void AnswerNo(JournalWindowTest& t, int command) {
  t.Prompts.MessageAnswers = {MessageAnswer::No};
  t.Window->Dispatch(command);
  EXPECT_EQ(t.Prompts.Messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, JournalEnding,
    ::testing::Values(
        EndingCase{"SavedWhileStopped",
                   [](JournalWindowTest& t) {
                     t.Prompts.FileAnswers.push_back(FileDialogAnswer{t.Dir / "a.frm", 1});
                     t.Window->Dispatch(CmSaveAs);
                     EXPECT_FALSE(t.Exp().DataModified);
                   },
                   {}},
        EndingCase{"YesBeforeNewSaves",
                   [](JournalWindowTest& t) {
                     t.Prompts.MessageAnswers = {MessageAnswer::Yes};
                     t.Prompts.FileAnswers.push_back(FileDialogAnswer{t.Dir / "a.frm", 1});
                     t.Window->Dispatch(CmNew);
                   },
                   {}},
        EndingCase{"NoBeforeNew", [](JournalWindowTest& t) { AnswerNo(t, CmNew); }, {}},
        EndingCase{"NoBeforeOpen",
                   [](JournalWindowTest& t) {
                     t.Prompts.FileAnswers.push_back(std::nullopt);
                     AnswerNo(t, CmOpen);
                   },
                   {}},
        // The new run has a journal of its own, with no points yet.
        EndingCase{"NoBeforeRun", [](JournalWindowTest& t) { AnswerNo(t, CmRun); }, {0}},
        EndingCase{"NoBeforeClosing",
                   [](JournalWindowTest& t) {
                     t.Prompts.MessageAnswers = {MessageAnswer::No};
                     EXPECT_TRUE(t.Window->close());
                   },
                   {}},
        EndingCase{"CancelKeepsIt",
                   [](JournalWindowTest& t) {
                     t.Prompts.MessageAnswers = {MessageAnswer::Cancel};
                     t.Window->Dispatch(CmNew);
                   },
                   {3}},
        EndingCase{
            "AFailedSaveKeepsIt",
            [](JournalWindowTest& t) {
              t.Prompts.MessageAnswers = {MessageAnswer::Ok};
              t.Prompts.FileAnswers.push_back(FileDialogAnswer{t.Dir / "missing" / "a.frm", 1});
              t.Window->Dispatch(CmSaveAs);
              EXPECT_EQ(t.Prompts.Messages.size(), 1u);
              EXPECT_TRUE(t.Exp().DataModified);
            },
            {3}},
        EndingCase{"ATextExportKeepsIt",
                   [](JournalWindowTest& t) {
                     t.Prompts.FileAnswers.push_back(FileDialogAnswer{t.Dir / "a.txt", 2});
                     t.Window->Dispatch(CmSaveAs);
                     EXPECT_TRUE(fs::exists(t.Dir / "a.txt"));
                   },
                   {3}},
        // The program ends without the window being closed (it is killed, it crashes).
        EndingCase{"TheWindowGoneLeavesItForRecovery",
                   [](JournalWindowTest& t) {
                     t.Window.reset();
                     EXPECT_EQ(ListFreeJournals(t.JournalDir).size(), 1u);
                   },
                   {3}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(JournalWindowTest, NoWhileRecordingBeforeClosingRemovesIt) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  Prompts.MessageAnswers = {MessageAnswer::No};
  EXPECT_TRUE(Window->close());
  EXPECT_TRUE(JournalFiles().empty());
}

// A save while the run goes on (recording or paused) leaves a record of it, and the journal
// goes on with the later points, so that it keeps the whole experiment; the save after
// Stop removes it.
class SaveDuringRun : public JournalWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveDuringRun, WritesTheSavedRecordAndGoesOn) {
  const bool paused = GetParam();
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  if (paused) Key(Qt::Key_P);
  SaveAs(Dir / "a.frm");
  ASSERT_FALSE(Exp().DataModified);
  JournalContents journal = OnlyJournal();
  ASSERT_EQ(journal.Saves.size(), 1u);
  EXPECT_EQ(journal.Saves[0].File, Dir / "a.frm");
  EXPECT_EQ(journal.Saves[0].Points, 3);

  if (paused) Key(Qt::Key_C);
  FireTimers(2);
  journal = OnlyJournal();
  EXPECT_EQ(journal.Data.Count(), 5);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());

  Key(Qt::Key_S);
  Command(CmSave);
  EXPECT_TRUE(JournalFiles().empty());
  const ExperimentLoadResult saved = LoadExperimentFile(Dir / "a.frm");
  ASSERT_TRUE(saved.Result.Ok());
  EXPECT_EQ(saved.Data.Count(), 5);
}

INSTANTIATE_TEST_SUITE_P(RecordingOrPaused, SaveDuringRun, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Paused" : "Recording"; });

// Each window holds its own journal with its lock: a window made while another records
// is offered nothing, and the two journals hold each its own points.
TEST_F(JournalWindowTest, TwoWindowsEachKeepTheirOwn) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);

  auto time = std::make_shared<TVirtualTime>();
  TVirtualClock clock(time, 0, LocalDateTime{2024, 6, 11, 10, 0, 0});
  ModuleSet modules = MakeSimulatedModules(std::make_shared<TSimWorld>(Quiet(), time));
  auto second = std::make_unique<TMainWindow>(
      MainWindowEnvironment{modules, Prompts, clock, Dir, JournalDir});
  EXPECT_TRUE(Prompts.ListChoices.empty());
  second->Dispatch(CmRun);
  QTimer& timer = Access::Timer(*second);
  for (int i = 0; i < 2; ++i) {
    time->Advance(std::int64_t{timer.interval()} * 1000);
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
  }
  ASSERT_EQ(Access::Exp(*second).Data.Count(), 2);
  const TJournalWriter* writer = Access::Journal(*second).Writer();
  ASSERT_NE(writer, nullptr);
  for (int i = 0; i < 10000 && writer->Stats().WrittenBytes < writer->Stats().HandedBytes; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::vector<int> points = JournalPoints();
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<int>{2, 3}));
  EXPECT_TRUE(ListFreeJournals(JournalDir).empty());

  // The first saves while stopped: its journal goes, the other's stays.
  Key(Qt::Key_S);
  SaveAs(Dir / "first.frm");
  EXPECT_EQ(JournalPoints(), std::vector<int>{2});
  second->Dispatch(CmStop);
  Access::Exp(*second).DataModified = false;  // closing without a question
  second.reset();
}

// ---- Recovery at start-up

struct RecoveryCase {
  const char* Name;
  std::vector<ListChoiceAnswer> Answers;  // to the question, each time it is asked
  std::optional<MessageAnswer> Confirm;   // the answer to "Discard ...?"
  bool Recovered;
  bool FileStays;
  friend void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.Name; }
};

class RecoveryAnswer : public JournalWindowTest,
                       public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryAnswer, DoesWhatItSays) {
  const RecoveryCase& c = GetParam();
  NameTheMethod("Bilayer 7");
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(5);
  Key(Qt::Key_S);
  const DataCollection::PointVector points = Exp().Data.All();
  const MethodRecord method = Exp().Method;
  const std::string time = Texts().StatusText(StatusTime);
  Window.reset();

  Prompts.ListChoiceAnswers = {c.Answers.begin(), c.Answers.end()};
  if (c.Confirm) Prompts.MessageAnswers = {*c.Confirm};
  BuildSim();
  // As a run leaves it after Stop, before any repaint empties the readout.
  EXPECT_EQ(Texts().StatusText(StatusTime), c.Recovered ? time : "");
  EXPECT_EQ(Texts().StatusText(StatusCount), c.Recovered ? "5" : "");
  ShowSim();

  ASSERT_EQ(Prompts.ListChoices.size(), c.Answers.size());
  const ListChoiceRequest& q = Prompts.ListChoices[0];
  EXPECT_EQ(q.Caption, "Kestrom");
  EXPECT_EQ(q.Text,
            "An unsaved recording was found. Recover it, discard it, or keep it for later.");
  EXPECT_EQ(q.ListName, "Unsaved recordings");
  EXPECT_EQ(q.Columns, (std::vector<std::string>{"Recording", "Started", "Points", "Last point"}));
  EXPECT_EQ(
      q.Rows,
      (std::vector<std::vector<std::string>>{{"Bilayer 7", "2024.06.11 9:30:00", "5", time}}));
  ASSERT_EQ(q.Buttons.size(), 3u);
  EXPECT_EQ(q.Buttons[0].Label, "&Recover");
  EXPECT_EQ(q.Buttons[0].Selection, ListChoiceButton::Needs::One);
  EXPECT_EQ(q.Buttons[1].Label, "&Discard...");
  EXPECT_EQ(q.Buttons[1].Selection, ListChoiceButton::Needs::Some);
  EXPECT_EQ(q.Buttons[2].Label, "&Keep for later");
  EXPECT_EQ(q.DefaultButton, 0);
  EXPECT_EQ(q.EscapeButton, 2);
  EXPECT_EQ(q.Selected, 0);
  if (c.Confirm) {
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text,
              "Discard the unsaved recording Bilayer 7, started 2024.06.11 9:30:00, 5 points? "
              "It cannot be recovered afterwards.");
    EXPECT_EQ(Prompts.Messages[0].Buttons, MessageButtons::YesNo);
  } else {
    EXPECT_TRUE(Prompts.Messages.empty());
  }

  EXPECT_EQ(JournalFiles().size(), c.FileStays ? 1u : 0u);
  if (c.Recovered) {
    // As a run leaves it after Stop: unsaved, untitled, stopped.
    EXPECT_EQ(Exp().Data.All(), points);
    EXPECT_TRUE(SameMethod(Exp().Method, method));
    EXPECT_TRUE(Exp().DataModified);
    EXPECT_TRUE(Exp().Untitled);
    EXPECT_EQ(RunState(), RunStateCode::Stopped);
    EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom");
    EXPECT_EQ(Texts().StatusText(StatusState), "");
    // Held by this window until it is saved.
    EXPECT_TRUE(ListFreeJournals(JournalDir).empty());
    SaveAs(Dir / "rescued.frm");
    EXPECT_TRUE(JournalFiles().empty());
    const ExperimentLoadResult saved = LoadExperimentFile(Dir / "rescued.frm");
    ASSERT_TRUE(saved.Result.Ok());
    EXPECT_EQ(saved.Data.All(), points);
  } else {
    EXPECT_TRUE(Exp().Data.Empty());
    EXPECT_FALSE(Exp().DataModified);
    EXPECT_EQ(ListFreeJournals(JournalDir).size(), c.FileStays ? 1u : 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RecoveryAnswer,
    ::testing::Values(
        RecoveryCase{"Recover", {RecoverRow(0)}, std::nullopt, true, true},
        RecoveryCase{"KeepForLater", {KeepAll()}, std::nullopt, false, true},
        RecoveryCase{"BoxClosed", {ListChoiceAnswer{-1, {0}}}, std::nullopt, false, true},
        // Nothing is left to ask about afterwards.
        RecoveryCase{"DiscardConfirmed", {DiscardRows({0})}, MessageAnswer::Yes, false, false},
        // The question comes back.
        RecoveryCase{
            "DiscardNotConfirmed", {DiscardRows({0}), KeepAll()}, MessageAnswer::No, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A recovered recording continued and left again comes back whole.
TEST_F(JournalWindowTest, ARecoveredRecordingStaysJournalledThroughContinue) {
  LeaveRecording(5);
  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim();
  ASSERT_EQ(Exp().Data.Count(), 5);
  Key(Qt::Key_C);
  FireTimers(3);
  Key(Qt::Key_S);
  const DataCollection::PointVector points = Exp().Data.All();
  const MethodRecord method = Exp().Method;
  Window.reset();

  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim();
  EXPECT_EQ(Prompts.ListChoices.size(), 2u);
  EXPECT_EQ(Exp().Data.All(), points);
  EXPECT_TRUE(SameMethod(Exp().Method, method));
  EXPECT_EQ(JournalFiles().size(), 1u);
}

// A journal is outside input: a period or damping that the dialogs would refuse, written
// there by whatever damaged it, would rule the Continue of the recovered recording (a period
// of 0 s or 1e-30 s a point every millisecond, 1.7e38 s no point ever, a damping of 32767 %
// seconds per point). They are replaced by the defaults of a new method, as Open does with an
// experiment file, the user is told, and the journal goes on with the method in memory.
struct OutOfRangeCase {
  const char* Name;
  double Period;
  int Damping;
  const char* Replaced;  // the fields named
  friend void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.Name; }
};

class RecoveredOutOfRange : public JournalWindowTest,
                            public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(RecoveredOutOfRange, ValuesAreReplacedByTheirDefaults) {
  const OutOfRangeCase& c = GetParam();
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  Key(Qt::Key_S);
  // What a damaged journal brings back.
  Exp().Method.Period.Set(c.Period);
  Exp().Method.Damping.Set(static_cast<std::int16_t>(c.Damping));
  Exp().NoteMethodChanged();
  WaitWritten();  // the writer thread names the file
  const fs::path file = JournalFiles().at(0);
  Window.reset();

  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeSim();
  ASSERT_EQ(Exp().Data.Count(), 3);
  const MethodRecord defaults = DefaultMethodRecord();
  EXPECT_EQ(Exp().Method.Period, defaults.Period);
  EXPECT_EQ(Exp().Method.Damping.Get(), defaults.Damping.Get());
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text,
            "Values out of range in the recording journal \"" + file.string() +
                "\" were replaced by their defaults: " + c.Replaced + ".");
  // Continue records at the default period.
  Key(Qt::Key_C);
  EXPECT_EQ(Access::Timer(*Window).interval(), 100);
  FireTimers(2);
  Key(Qt::Key_S);
  // The journal holds the method in memory: recovered again, nothing is out of range.
  EXPECT_TRUE(SameMethod(OnlyJournal().Method, Exp().Method));
  Window.reset();
  Prompts.Messages.clear();
  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim();
  EXPECT_EQ(Exp().Data.Count(), 5);
  EXPECT_TRUE(Prompts.Messages.empty());
  Exp().DataModified = false;
}

INSTANTIATE_TEST_SUITE_P(Values, RecoveredOutOfRange,
                         ::testing::Values(OutOfRangeCase{"PeriodZero", 0, 20, "Period"},
                                           OutOfRangeCase{"PeriodNegative", -1, 20, "Period"},
                                           OutOfRangeCase{"PeriodTiny", 1e-30, 20, "Period"},
                                           OutOfRangeCase{"PeriodHuge", 1.7e38, 20, "Period"},
                                           OutOfRangeCase{"DampingHuge", 0.1, 32767, "Damping"},
                                           OutOfRangeCase{"DampingNegative", 0.1, -1, "Damping"},
                                           OutOfRangeCase{"Both", 0, 32767, "Damping, Period"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A recording left before its first point has nothing to lose: recovered, it makes no
// save question ask.
TEST_F(JournalWindowTest, ARecoveredRecordingWithoutPointsAsksNoSaveQuestion) {
  LeaveRecording(0);
  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim();
  ASSERT_EQ(Prompts.ListChoices.size(), 1u);
  EXPECT_TRUE(Exp().Data.Empty());
  Command(CmExit);
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(Prompts.Messages.empty());
}

// ---- Event marks

// A mark made with E during the recording is journalled with the points counted when it was
// made, and comes back with the recording.
TEST_F(JournalWindowTest, EventMarksAreJournalledAndRecovered) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(4);
  QTest::keyClick(Window.get(), Qt::Key_E);
  QLineEdit& field = Access::MarkEntry(*Window).Field();
  QTest::keyClicks(&field, "protein");
  QTest::keyClick(&field, Qt::Key_Return);
  FireTimers(2);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  const std::vector<EventMark> marks = Exp().Marks;
  JournalContents journal = OnlyJournal();
  ASSERT_EQ(journal.Events.size(), 1u);
  EXPECT_EQ(journal.Events[0].Time, marks[0].Time);
  EXPECT_EQ(journal.Events[0].PointIndex, 4);  // four points were stored
  EXPECT_EQ(journal.Events[0].Text, "protein");
  Key(Qt::Key_S);
  Window.reset();

  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim();
  EXPECT_EQ(Exp().Data.Count(), 6);
  EXPECT_EQ(Exp().Marks, marks);
  EXPECT_TRUE(Exp().DataModified);
}

// A timer module whose clock wraps in the middle of the recording: the journal holds the
// times the points and the mark have on the run's time base, and gives them back so.
TEST_F(JournalWindowTest, TimesAcrossTheTimersWrapAreJournalledAsRecorded) {
  MakeSim(*FindSimScenario("timer-wrap"));
  Key(Qt::Key_R);  // the membrane forms 5 s after the start, the clock wraps 20 s after it
  FireTimers(170);
  ASSERT_LT(World->TimerMillis(), 0) << "the clock has wrapped";
  QTest::keyClick(Window.get(), Qt::Key_E);
  QLineEdit& field = Access::MarkEntry(*Window).Field();
  QTest::keyClicks(&field, "wrapped");
  QTest::keyClick(&field, Qt::Key_Return);
  FireTimers(10);
  Key(Qt::Key_S);
  ASSERT_EQ(Exp().Data.Count(), 180);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  const DataCollection::PointVector points = Exp().Data.All();
  const std::vector<EventMark> marks = Exp().Marks;
  EXPECT_GT(marks[0].Time.Get(), points[169].Time.Get());
  EXPECT_LT(marks[0].Time.Get(), points[170].Time.Get());
  Window.reset();

  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim(*FindSimScenario("timer-wrap"));
  EXPECT_EQ(Exp().Data.All(), points);
  EXPECT_EQ(Exp().Marks, marks);
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].Time.Get() - points[i - 1].Time.Get(), 0.1, 0.0015) << "point " << i;
  }
}

// Continue of an opened experiment that has marks: its journal holds them from the start.
TEST_F(JournalWindowTest, AContinuedExperimentJournalsTheMarksItHad) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  Key(Qt::Key_S);
  EventMark mark;
  mark.Time = Exp().Data.At(1).Time;
  mark.PointIndex = 1;
  mark.Text = "stirred";
  Exp().AddMark(mark);
  SaveAs(Dir / "marked.frm");
  ASSERT_TRUE(JournalFiles().empty());
  Key(Qt::Key_C);
  FireTimers(2);
  const JournalContents journal = OnlyJournal();
  ASSERT_EQ(journal.Events.size(), 1u);
  EXPECT_EQ(journal.Events[0].PointIndex, 2);
  EXPECT_EQ(journal.Events[0].Text, "stirred");
}

// All the journals left behind are offered in one question, the latest first; one is
// recovered, the others kept for later; discarded ones go after a second question, and the
// question comes back with the rest.
struct SeveralCase {
  const char* Name;
  std::vector<ListChoiceAnswer> Answers;
  std::vector<MessageAnswer> Confirms;
  int PointsInMemory;
  std::vector<int> FreeAfterwards;  // points of the journals left free, oldest first
  friend void PrintTo(const SeveralCase& c, std::ostream* os) { *os << c.Name; }
};

class SeveralJournals : public JournalWindowTest,
                        public ::testing::WithParamInterface<SeveralCase> {};

TEST_P(SeveralJournals, AreOfferedInOneQuestionLatestFirst) {
  LeaveRecording(2);
  Prompts.ListChoiceAnswers = {KeepAll()};  // the one before is kept while the next is recorded
  LeaveRecording(3);
  Prompts.ListChoiceAnswers = {KeepAll()};
  LeaveRecording(4);
  Prompts.ListChoices.clear();

  const SeveralCase& c = GetParam();
  Prompts.ListChoiceAnswers = {c.Answers.begin(), c.Answers.end()};
  Prompts.MessageAnswers = {c.Confirms.begin(), c.Confirms.end()};
  MakeSim();
  ASSERT_EQ(Prompts.ListChoices.size(), c.Answers.size());
  const ListChoiceRequest& q = Prompts.ListChoices[0];
  EXPECT_EQ(q.Text,
            "3 unsaved recordings were found, the latest first. Select the one to recover: the "
            "others are kept for later. Discard deletes the ones selected.");
  ASSERT_EQ(q.Rows.size(), 3u);
  EXPECT_EQ(q.Rows[0][2], "4");
  EXPECT_EQ(q.Rows[1][2], "3");
  EXPECT_EQ(q.Rows[2][2], "2");
  EXPECT_EQ(q.Buttons[2].Label, "&Keep all for later");
  EXPECT_EQ(Exp().Data.Count(), c.PointsInMemory);
  std::vector<int> free;
  for (const fs::path& f : ListFreeJournals(JournalDir)) {
    free.push_back(ReadJournalFile(f).Data.Count());
  }
  EXPECT_EQ(free, c.FreeAfterwards);
  Exp().DataModified = false;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SeveralJournals,
    ::testing::Values(SeveralCase{"RecoverTheLatest", {RecoverRow(0)}, {}, 4, {2, 3}},
                      SeveralCase{"RecoverAnOlderOne", {RecoverRow(2)}, {}, 2, {3, 4}},
                      SeveralCase{"KeepAll", {KeepAll()}, {}, 0, {2, 3, 4}},
                      SeveralCase{"DiscardTwoThenRecoverTheLast",
                                  {DiscardRows({0, 2}), RecoverRow(0)},
                                  {MessageAnswer::Yes},
                                  3,
                                  {}},
                      SeveralCase{
                          "DiscardAll", {DiscardRows({0, 1, 2})}, {MessageAnswer::Yes}, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The second question names every recording chosen.
TEST_F(JournalWindowTest, DiscardingSeveralNamesThemAll) {
  NameTheMethod("Bilayer 7");
  LeaveRecording(2);
  Prompts.ListChoiceAnswers = {KeepAll()};
  LeaveRecording(3);
  Prompts.ListChoices.clear();
  Prompts.ListChoiceAnswers = {DiscardRows({0, 1}), KeepAll()};
  Prompts.MessageAnswers = {MessageAnswer::No};
  MakeSim();
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text,
            "Discard these 2 unsaved recordings? They cannot be recovered afterwards.\n"
            "Bilayer 7, started 2024.06.11 9:30:00, 3 points\n"
            "Bilayer 7, started 2024.06.11 9:30:00, 2 points");
  EXPECT_EQ(Prompts.ListChoices.size(), 2u);
  EXPECT_EQ(ListFreeJournals(JournalDir).size(), 2u);
}

// A journal cut in its last record gives the points before it, and says what was dropped;
// recovered, its damaged end is cut off, so that what follows is sound.
TEST_F(JournalWindowTest, ADamagedJournalGivesItsSoundPartAndSaysWhatWasDropped) {
  LeaveRecording(5);
  const fs::path file = JournalFiles().at(0);
  fs::resize_file(file, fs::file_size(file) - 3);

  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeSim();
  ASSERT_EQ(Prompts.ListChoices.size(), 1u);
  EXPECT_EQ(Prompts.ListChoices[0].Rows.at(0).at(2), "4");
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text,
            "The end of the recording journal was damaged: 1 record was dropped. The recording "
            "is recovered as far as it was sound, with 4 points.");
  EXPECT_EQ(Exp().Data.Count(), 4);

  Key(Qt::Key_C);
  FireTimers(2);
  const JournalContents journal = OnlyJournal();
  EXPECT_EQ(journal.DroppedRecords, 0);
  EXPECT_EQ(journal.Data.All(), Exp().Data.All());
}

// Fires ticks until a notice has come (the writer gives it from its own thread), at most
// `limit` of them; returns how many were fired.
int FireUntilNotice(JournalWindowTest& t, int limit) {
  int fired = 0;
  while (fired < limit && t.Prompts.Notices.empty()) {
    fired += t.FireTimers(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return fired;
}

// Journals that cannot be read are said once, all in one message, and set aside under a
// name no later start offers; the sound ones are asked about after it.
TEST_F(JournalWindowTest, JournalsThatCannotBeReadAreSetAsideOnceWithOneMessage) {
  LeaveRecording(2);
  const fs::path garbage = JournalDir / "kestrom-20240611-073000-1-0.journal";
  std::ofstream(garbage) << "not a journal at all, but long enough to be read as one......";
  // A journal whose first record (the method) is damaged holds nothing to recover.
  const fs::path cut = JournalDir / "kestrom-20240611-073000-2-0.journal";
  {
    const fs::path good = JournalFiles().back();
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes[64 + 6 + 100] ^= 0x5a;  // inside the method's payload
    std::ofstream(cut, std::ios::binary) << bytes;
  }

  Prompts.MessageAnswers = {MessageAnswer::Ok};
  Prompts.ListChoiceAnswers = {KeepAll()};
  MakeSim();
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  const std::string& text = Prompts.Messages[0].Text;
  EXPECT_EQ(text.rfind("2 recording journals cannot be read. In \"" + JournalDir.string() +
                           "\", they were set aside: renamed with \".unreadable\" at the end, "
                           "never to be offered again, and kept as they were.\n"
                           "kestrom-20240611-073000-1-0.journal is now "
                           "kestrom-20240611-073000-1-0.journal.unreadable: ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\nkestrom-20240611-073000-2-0.journal is now "
                      "kestrom-20240611-073000-2-0.journal.unreadable: record 1 "),
            std::string::npos)
      << text;
  // The sound one is offered all the same, after the message.
  ASSERT_EQ(Prompts.ListChoices.size(), 1u);
  EXPECT_EQ(Prompts.ListChoices[0].Rows.size(), 1u);
  EXPECT_FALSE(fs::exists(garbage));
  EXPECT_FALSE(fs::exists(cut));
  fs::path aside = garbage;
  aside += ".unreadable";
  EXPECT_TRUE(fs::exists(aside));

  // The next start says nothing about them.
  Window.reset();
  Prompts.Messages.clear();
  Prompts.ListChoiceAnswers = {KeepAll()};
  MakeSim();
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(Prompts.ListChoices.size(), 2u);
  EXPECT_TRUE(fs::exists(aside));
}

// A journal folder that is a link refused for writing is refused for reading too, and the
// journals waiting in it are said to be there.
TEST_F(JournalWindowTest, AJournalFolderRefusedIsNotReadAndSaysWhy) {
  LeaveRecording(2);
  const fs::path moved = Dir / "bigger-disk";
  fs::rename(JournalDir, moved);
  chmod(moved.c_str(), 0770);  // the group may write into it
  fs::create_directory_symlink(moved, JournalDir);
  const std::string reason = JournalDir.string() + " is a symbolic link to " + moved.string() +
                             ", which other users may write into";
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeSim();
  EXPECT_TRUE(Prompts.ListChoices.empty());
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "1 recording journal is not offered: " + reason + ".");
  // A recording is not journalled, for the same reason.
  Key(Qt::Key_R);
  FireUntilNotice(*this, 2000);
  ASSERT_EQ(Prompts.Notices.size(), 1u);
  EXPECT_EQ(Prompts.Notices[0].Text, "The recording is not being journalled: " + reason);
  Key(Qt::Key_S);
  Exp().DataModified = false;

  // Closed to the group, the link is followed for both.
  Window.reset();
  chmod(moved.c_str(), 0700);
  Prompts.Messages.clear();
  Prompts.ListChoiceAnswers = {RecoverRow(0)};
  MakeSim();
  EXPECT_TRUE(Prompts.Messages.empty());
  EXPECT_EQ(Exp().Data.Count(), 2);
  Key(Qt::Key_C);
  FireTimers(2);
  EXPECT_EQ(OnlyJournal().Data.Count(), 4);
  EXPECT_TRUE(fs::is_symlink(JournalDir));
  Key(Qt::Key_S);
  Exp().DataModified = false;
}

// ---- Faults: said once, in a notice that does not block; the recording goes on

TEST_F(JournalWindowTest, AJournalThatCannotBeMadeIsSaidOnceAndTheRecordingGoesOn) {
  // A file where the journal directory should be.
  std::ofstream(JournalDir) << "in the way";
  MakeSim();
  Key(Qt::Key_R);
  const int fired = FireUntilNotice(*this, 2000);
  ASSERT_EQ(Prompts.Notices.size(), 1u);
  FireTimers(20);
  EXPECT_EQ(Exp().Data.Count(), fired + 20);
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  ASSERT_EQ(Prompts.Notices.size(), 1u);
  EXPECT_EQ(Prompts.Notices[0].Caption, "Kestrom");
  EXPECT_EQ(Prompts.Notices[0].Text.rfind("The recording is not being journalled: ", 0), 0u)
      << Prompts.Notices[0].Text;
  EXPECT_NE(Prompts.Notices[0].Text.find(JournalDir.string()), std::string::npos)
      << Prompts.Notices[0].Text;
  EXPECT_TRUE(Prompts.Messages.empty());
}

// The journal's folder removed during the recording: said once; the save afterwards says
// nothing more about the journal it cannot delete.
TEST_F(JournalWindowTest, AJournalWhoseFolderGoesIsSaidOnce) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  WaitWritten();
  fs::remove_all(JournalDir);
  FireUntilNotice(*this, 2000);
  ASSERT_EQ(Prompts.Notices.size(), 1u);
  EXPECT_EQ(Prompts.Notices[0].Text.rfind("The recording is not being journalled: ", 0), 0u)
      << Prompts.Notices[0].Text;
  Key(Qt::Key_S);
  SaveAs(Dir / "a.frm");
  EXPECT_FALSE(Exp().DataModified);
  EXPECT_EQ(Prompts.Notices.size(), 1u);
  EXPECT_TRUE(Prompts.Messages.empty());
}

TEST_F(JournalWindowTest, WithoutAJournalDirectoryEachRecordingSaysSo) {
  JournalDir.clear();
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  ASSERT_EQ(Prompts.Notices.size(), 1u);
  EXPECT_EQ(Prompts.Notices[0].Text,
            "The recording is not being journalled: no home directory was found to keep it in");
  EXPECT_EQ(Exp().Data.Count(), 3);
}

TEST_F(JournalWindowTest, LittleSpaceLeftIsSaidOnce) {
  TSharedFreeSpace space(std::uint64_t{10} * 1024 * 1024 + 5);
  JournalSpace = &space;
  MakeSim();
  Key(Qt::Key_R);
  FireUntilNotice(*this, 2000);
  FireTimers(10);
  ASSERT_EQ(Prompts.Notices.size(), 1u);
  EXPECT_EQ(Prompts.Notices[0].Text,
            "Less than 50 MB are left on the disk of the recording journal (10 MB free). The "
            "recording goes on; free some space so that it stays journalled.");
  // Still journalled meanwhile.
  EXPECT_EQ(OnlyJournal().Data.Count(), Exp().Data.Count());
  Key(Qt::Key_S);
  Exp().DataModified = false;
}

// ---- The toolkit's own boxes

// The notice is the toolkit's box, not modal: the ticks go on while it is open, and a key
// closes it.
TEST_F(JournalWindowTest, TheNoticeIsARealBoxThatLetsTheRecordingGoOn) {
  std::ofstream(JournalDir) << "in the way";
  TQtPrompts real;
  MakeSim(Quiet(), &real);
  Key(Qt::Key_R);
  auto notices = [] {
    std::vector<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes.push_back(box);
    }
    return boxes;
  };
  for (int i = 0; i < 2000 && notices().empty(); ++i) {
    FireTimers(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(notices().size(), 1u);
  QPointer<QMessageBox> box = notices()[0];
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(box->windowTitle().toStdString(), "Kestrom");
  EXPECT_EQ(box->text().toStdString().rfind("The recording is not being journalled: ", 0), 0u);

  const int before = Exp().Data.Count();
  EXPECT_EQ(FireTimers(5), 5);
  EXPECT_EQ(Exp().Data.Count(), before + 5);
  EXPECT_EQ(notices().size(), 1u);

  QTest::keyClick(box.data(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  Key(Qt::Key_S);
  Exp().DataModified = false;
}

}  // namespace
