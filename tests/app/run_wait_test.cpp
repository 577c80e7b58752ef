// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The wait for a membrane through the window, and modules that fail during a run.
//
// While Run waits, the window keeps painting and shows "  Waiting", but no other command
// runs: keys, buttons, a file dropped on the window and the window timer are held off. A membrane
// ends the wait and the run records; Escape ends it and, being the Stop key, stops the run before
// its first tick. A timer module or converter that stops answering ends the run with a message
// naming it and keeps every point recorded so far.

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "app/back_buffer_widget.h"
#include "app/control_row.h"
#include "app/main_window.h"
#include "run_sim_window.h"

namespace {

// Notes the state text each time the client area is painted.
class TPaintWatch : public QObject {
 public:
  explicit TPaintWatch(TMainWindow& window) : Window(window) {
    Access::Client(Window).installEventFilter(this);
  }
  ~TPaintWatch() override { Access::Client(Window).removeEventFilter(this); }
  std::vector<std::string> StatesPainted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      StatesPainted.push_back(Access::Texts(Window).StatusText(901));
    return false;
  }

 private:
  TMainWindow& Window;
};

void PostKey(QObject* to, Qt::Key key) {
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void PostClick(QWidget* button) {
  const QPointF at(5, 5);
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

struct WaitCase {
  const char* Name;
  bool Escape;  // Escape ends the wait; otherwise the membrane does
};

class MembraneWait : public SimWindowTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(MembraneWait, BlocksOtherCommandsKeepsPaintingAndEnds) {
  SimScenario later = Quiet();
  later.MembraneAppearsMs = 300.0;
  MakeSim(later);
  TPaintWatch paints(*Window);
  std::string shownWhileWaiting;
  bool dropTaken = true;
  // Runs inside the wait, at its first look at the event queue.
  QTimer::singleShot(0, Window.get(), [&] {
    shownWhileWaiting = Texts().StatusText(901);
    Client().update();
    // An experiment file dragged onto the window is refused: it would be opened mid-run.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString((Dir / "other.frm").string()))});
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window->windowHandle(), &enter);
    dropTaken = enter.isAccepted();
    PostKey(Window.get(), Qt::Key_P);
    PostKey(Window.get(), Qt::Key_C);
    PostClick(Controls().Button(203));
    PostClick(Controls().Button(201));
    if (GetParam().Escape) PostKey(Window.get(), Qt::Key_Escape);
  });

  Key(Qt::Key_R);

  EXPECT_EQ("  Waiting", shownWhileWaiting);
  EXPECT_FALSE(dropTaken);
  EXPECT_NE(std::find(paints.StatesPainted.begin(), paints.StatesPainted.end(), "  Waiting"),
            paints.StatesPainted.end());
  // Neither the keys nor the buttons reached a command (Escape stops the run from within).
  EXPECT_EQ(std::vector<int>{201}, Sent);
  if (GetParam().Escape) {
    EXPECT_EQ(RunStateCode::Stopped, RunState());
    EXPECT_FALSE(Timer().isActive());
    EXPECT_FALSE(Control().ModulesClaimed());
    EXPECT_TRUE(Exp().Data.Empty());
    EXPECT_EQ("", Texts().StatusText(901));
    EXPECT_LT(World->MembranePf(), 1.0);  // ended before the membrane came
  } else {
    EXPECT_EQ(RunStateCode::Recording, RunState());
    EXPECT_EQ("Measuring", Texts().StatusText(901));
    EXPECT_GT(World->MembranePf(), 0.0);
    ASSERT_TRUE(Timer().isActive());
    FireTimer();
    EXPECT_EQ(1, Exp().Data.Count());
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, MembraneWait,
                         ::testing::Values(WaitCase{"Membrane", false}, WaitCase{"Escape", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Nothing recorded, nothing to save

struct NothingRecordedCase {
  const char* Name;
  bool EarlierRunGivenUp;  // a run with points first, given up by No at the next Run
  friend void PrintTo(const NothingRecordedCase& c, std::ostream* os) { *os << c.Name; }
};

class NothingRecorded : public SimWindowTest,
                        public ::testing::WithParamInterface<NothingRecordedCase> {};

// A run that ended in its wait for a membrane, by Escape, has no point and no mark: Run
// and Exit ask no save question (the scripted prompts fail the test on a question).
TEST_P(NothingRecorded, RunAndExitAskNoSaveQuestion) {
  MakeSim();
  if (GetParam().EarlierRunGivenUp) {
    Key(Qt::Key_R);
    FireTimers(3);
    Key(Qt::Key_S);
    Prompts.MessageAnswers = {MessageAnswer::No};
  }
  // From now on the converter sees no membrane: every wait goes on until Escape.
  World->ForceReading(50);
  const std::size_t asked = GetParam().EarlierRunGivenUp ? 1 : 0;
  for (int run = 0; run < 2; ++run) {
    QTimer::singleShot(0, Window.get(), [this] { PostKey(Window.get(), Qt::Key_Escape); });
    Key(Qt::Key_R);
    ASSERT_EQ(RunStateCode::Stopped, RunState());
    EXPECT_TRUE(Exp().Data.Empty());
    EXPECT_EQ(asked, Prompts.Messages.size());
  }
  EXPECT_FALSE(Exp().DataModified);
  Command(108);
  EXPECT_FALSE(Window->isVisible());
  EXPECT_EQ(asked, Prompts.Messages.size());
}

INSTANTIATE_TEST_SUITE_P(Runs, NothingRecorded,
                         ::testing::Values(NothingRecordedCase{"First", false},
                                           NothingRecordedCase{"AfterNo", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct FaultCase {
  const char* Name;
  const char* Scenario;
  const char* Names;  // the module the message names
};

class ModuleFault : public SimWindowTest, public ::testing::WithParamInterface<FaultCase> {};

// The named scenarios with the default options: the membrane forms 5 s after the start,
// the module fails 20 s after it.
TEST_P(ModuleFault, StopsWithAMessageAndKeepsThePoints) {
  MakeSim(*FindSimScenario(GetParam().Scenario));
  Key(Qt::Key_R);
  ASSERT_EQ(RunStateCode::Recording, RunState());
  int before = 0;
  for (int i = 0; i < 400 && RunState() == RunStateCode::Recording; ++i) {
    before = Exp().Data.Count();
    if (i == 0) Prompts.MessageAnswers = {MessageAnswer::Ok};
    FireTimer();
  }
  ASSERT_EQ(RunStateCode::Stopped, RunState());
  ASSERT_EQ(1u, Prompts.Messages.size());
  const MessageBoxRequest& m = Prompts.Messages[0];
  EXPECT_EQ("Kestrom", m.Caption);
  EXPECT_EQ(MessageIcon::Exclamation, m.Icon);
  EXPECT_NE(std::string::npos, m.Text.find(GetParam().Names)) << m.Text;
  EXPECT_NE(std::string::npos, m.Text.find("kept")) << m.Text;
  // About 15 s of points at 0.1 s, all of them kept.
  EXPECT_GT(before, 140);
  EXPECT_EQ(before, Exp().Data.Count());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_FALSE(Control().ModulesClaimed());
  EXPECT_EQ("", World->ConverterOwner());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ModuleFault,
                         ::testing::Values(FaultCase{"TimerStops", "timer-stops", "timer module"},
                                           FaultCase{"ConverterStops", "converter-stops",
                                                     "capacitance converter"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
