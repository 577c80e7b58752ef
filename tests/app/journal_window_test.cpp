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
#include "app/qt_prompts.h"
#include "drivers/sim/simulated_modules.h"
#include "files/experiment_file.h"
#include "journal/journal_directory.h"
#include "journal/journal_reader.h"
#include "records/record_bytes.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"

namespace {

namespace fs = std::filesystem;

// Free space that the writer thread may ask while the test thread sets it.
class TSharedFreeSpace : public TFreeSpace {
 public:
  explicit TSharedFreeSpace(std::uint64_t bytes) : Bytes(bytes) {}
  std::optional<std::uint64_t> AvailableBytes(const fs::path&) override { return Bytes.load(); }
  std::atomic<std::uint64_t> Bytes;
};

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
      const TJournalWriterStats stats = writer->Stats();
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
  // A correction and its undo, as the graph makes them: the point changed in place.
  Exp().Data.SetCapacitance(1, WriteReal6(1234.5));
  Exp().NotePointChanged(1);
  EXPECT_EQ(OnlyJournal().Data.At(1).Capacitance, WriteReal6(1234.5));
  Exp().Data.SetCapacitance(1, original);
  Exp().NotePointChanged(1);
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
  EXPECT_TRUE(Prompts.Choices.empty());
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
  int Answer;                            // the button pressed: 0 Recover, 1 Keep, 2 Discard
  std::optional<MessageAnswer> Confirm;  // the answer to "Discard ...?"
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

  Prompts.ChoiceAnswers = {c.Answer};
  if (c.Confirm) Prompts.MessageAnswers = {*c.Confirm};
  BuildSim();
  // As a run leaves it after Stop, before any repaint empties the readout.
  EXPECT_EQ(Texts().StatusText(StatusTime), c.Recovered ? time : "");
  EXPECT_EQ(Texts().StatusText(StatusCount), c.Recovered ? "5" : "");
  ShowSim();

  ASSERT_EQ(Prompts.Choices.size(), 1u);
  const ChoiceRequest& q = Prompts.Choices[0];
  EXPECT_EQ(q.Caption, "Kestrom");
  EXPECT_EQ(q.Text,
            "An unsaved recording was found: Bilayer 7, started 2024.06.11 9:30:00, 5 points, "
            "last point at " +
                time + ". Recover it?");
  EXPECT_EQ(q.Buttons, (std::vector<std::string>{"&Recover", "&Keep for later", "&Discard"}));
  EXPECT_EQ(q.DefaultButton, 0);
  EXPECT_EQ(q.EscapeButton, 1);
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
    ::testing::Values(RecoveryCase{"Recover", 0, std::nullopt, true, true},
                      RecoveryCase{"KeepForLater", 1, std::nullopt, false, true},
                      RecoveryCase{"BoxClosed", -1, std::nullopt, false, true},
                      RecoveryCase{"DiscardConfirmed", 2, MessageAnswer::Yes, false, false},
                      RecoveryCase{"DiscardNotConfirmed", 2, MessageAnswer::No, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A recovered recording continued and left again comes back whole.
TEST_F(JournalWindowTest, ARecoveredRecordingStaysJournalledThroughContinue) {
  LeaveRecording(5);
  Prompts.ChoiceAnswers = {0};
  MakeSim();
  ASSERT_EQ(Exp().Data.Count(), 5);
  Key(Qt::Key_C);
  FireTimers(3);
  Key(Qt::Key_S);
  const DataCollection::PointVector points = Exp().Data.All();
  const MethodRecord method = Exp().Method;
  Window.reset();

  Prompts.ChoiceAnswers = {0};
  MakeSim();
  EXPECT_EQ(Prompts.Choices.size(), 2u);
  EXPECT_EQ(Exp().Data.All(), points);
  EXPECT_TRUE(SameMethod(Exp().Method, method));
  EXPECT_EQ(JournalFiles().size(), 1u);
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

  Prompts.ChoiceAnswers = {0};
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

  Prompts.ChoiceAnswers = {0};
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

// Journals are offered one after the other, oldest first. Recovering one after another
// puts the first back into its file, for a later start.
struct SeveralCase {
  const char* Name;
  std::vector<int> Answers;
  int PointsInMemory;
  std::vector<int> FreeAfterwards;  // points of the journals left free
  friend void PrintTo(const SeveralCase& c, std::ostream* os) { *os << c.Name; }
};

class SeveralJournals : public JournalWindowTest,
                        public ::testing::WithParamInterface<SeveralCase> {};

TEST_P(SeveralJournals, AreOfferedOldestFirst) {
  LeaveRecording(2);
  Prompts.ChoiceAnswers = {1};  // the one before is kept while the next is recorded
  LeaveRecording(3);
  Prompts.Choices.clear();

  Prompts.ChoiceAnswers = {GetParam().Answers.begin(), GetParam().Answers.end()};
  MakeSim();
  ASSERT_EQ(Prompts.Choices.size(), 2u);
  EXPECT_NE(Prompts.Choices[0].Text.find(", 2 points,"), std::string::npos);
  EXPECT_NE(Prompts.Choices[1].Text.find(", 3 points,"), std::string::npos);
  EXPECT_EQ(Exp().Data.Count(), GetParam().PointsInMemory);
  std::vector<int> free;
  for (const fs::path& f : ListFreeJournals(JournalDir)) {
    free.push_back(ReadJournalFile(f).Data.Count());
  }
  EXPECT_EQ(free, GetParam().FreeAfterwards);
}

INSTANTIATE_TEST_SUITE_P(Answers, SeveralJournals,
                         ::testing::Values(SeveralCase{"KeepThenRecover", {1, 0}, 3, {2}},
                                           SeveralCase{"RecoverThenKeep", {0, 1}, 2, {3}},
                                           SeveralCase{"RecoverBoth", {0, 0}, 3, {2}},
                                           SeveralCase{"KeepBoth", {1, 1}, 0, {2, 3}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A journal cut in its last record gives the points before it, and says what was dropped;
// recovered, its damaged end is cut off, so that what follows is sound.
TEST_F(JournalWindowTest, ADamagedJournalGivesItsSoundPartAndSaysWhatWasDropped) {
  LeaveRecording(5);
  const fs::path file = JournalFiles().at(0);
  fs::resize_file(file, fs::file_size(file) - 3);

  Prompts.ChoiceAnswers = {0};
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeSim();
  ASSERT_EQ(Prompts.Choices.size(), 1u);
  EXPECT_NE(Prompts.Choices[0].Text.find(", 4 points,"), std::string::npos);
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

TEST_F(JournalWindowTest, AFileThatIsNoJournalIsLeftInPlaceWithAMessage) {
  fs::create_directories(JournalDir);
  const fs::path file = JournalDir / "kestrom-20240611-073000-1-0.journal";
  std::ofstream(file) << "not a journal at all, but long enough to be read as one......";
  Prompts.MessageAnswers = {MessageAnswer::Ok};
  MakeSim();
  EXPECT_TRUE(Prompts.Choices.empty());
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text.rfind("The recording journal \"" + file.string() +
                                               "\" cannot be recovered and is left in place: ",
                                           0),
            0u)
      << Prompts.Messages[0].Text;
  EXPECT_TRUE(fs::exists(file));
}

// ---- Faults: said once, in a notice that does not block; the recording goes on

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

// ---- The toolkit's own boxes, answered by keys

// Three left recordings answered in the real boxes: Escape keeps the first, D and then Y
// discard the second, Return recovers the third.
TEST_F(JournalWindowTest, TheRecoveryQuestionIsARealBoxAnsweredByKeys) {
  LeaveRecording(2);
  Prompts.ChoiceAnswers = {1};
  LeaveRecording(3);
  Prompts.ChoiceAnswers = {1, 1};
  LeaveRecording(4);
  const std::vector<fs::path> files = JournalFiles();
  ASSERT_EQ(files.size(), 3u);

  struct Step {
    const char* Says;
    Qt::Key Key;
  };
  const std::vector<Step> steps = {{", 2 points,", Qt::Key_Escape},
                                   {", 3 points,", Qt::Key_D},
                                   {"Discard the unsaved recording", Qt::Key_Y},
                                   {", 4 points,", Qt::Key_Return}};
  std::size_t step = 0;
  std::vector<std::string> buttons;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || step >= steps.size()) return;
    // A box already answered may still be closing (a letter key animates its click).
    if (box->text().toStdString().find(steps[step].Says) == std::string::npos) return;
    if (step == 0) {
      for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text().toStdString());
    }
    QTest::keyClick(box, steps[step].Key);
    ++step;
  });
  poll.start();
  TQtPrompts real;
  MakeSim(Quiet(), &real);
  poll.stop();

  EXPECT_EQ(step, steps.size());
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"&Discard", "&Keep for later", "&Recover"}));
  EXPECT_TRUE(fs::exists(files[0]));
  EXPECT_FALSE(fs::exists(files[1]));
  EXPECT_TRUE(fs::exists(files[2]));
  EXPECT_EQ(Exp().Data.Count(), 4);
  EXPECT_EQ(ListFreeJournals(JournalDir), std::vector<fs::path>{files[0]});
  Exp().DataModified = false;
}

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
