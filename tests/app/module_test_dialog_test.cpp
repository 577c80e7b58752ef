// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The module test dialog on the simulated modules and their virtual time: its own 400 ms
// timer refreshes the six fields, a converter that stops and answers again is followed
// without reopening, a recording goes on tick for tick while it is open, and it only asks
// the modules (Info and Ready), never claims or releases them. Once with the real dialog
// answered by a key.

#include "app/module_test_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "app/window_texts.h"
#include "drivers/sim/simulated_modules.h"
#include "logged_modules.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"
#include "ui/qt_prompts.h"

namespace {

std::string Field(QDialog& dialog, int id) {
  auto* label = dialog.findChild<QLabel*>(QString::number(id));
  if (!label) {
    ADD_FAILURE() << "no field " << id;
    return {};
  }
  return label->text().toStdString();
}

QTimer& RefreshTimer(QDialog& dialog) {
  auto* timer = dialog.findChild<QTimer*>("refresh");
  if (!timer) throw std::runtime_error("the dialog has no refresh timer");
  return *timer;
}

// Delivers one message of the dialog's timer, as the event loop would.
void FireRefresh(QDialog& dialog) {
  QTimer& timer = RefreshTimer(dialog);
  ASSERT_TRUE(timer.isActive());
  QTimerEvent event(timer.timerId());
  QCoreApplication::sendEvent(&timer, &event);
}

double Seconds(const std::string& text) { return std::stod(text); }  // "12.3 s" -> 12.3

class ModuleTestDialogTest : public SimWindowTest {
 protected:
  // Lets virtual time run to whichever timer falls due first, the window's or the
  // dialog's, and delivers its message; true when it was the window's. The two timers
  // take turns as on the one thread of the program.
  bool FireNext(QDialog& dialog) {
    const std::int64_t dialogDue = LastRefreshUs + TModuleTestDialog::RefreshMs * 1000;
    if (Timer().isActive() && TimerDueUs() <= dialogDue) {
      FireTimer();
      return true;
    }
    Time->Advance(std::max<std::int64_t>(0, dialogDue - NowUs()));
    LastRefreshUs = NowUs();
    FireRefresh(dialog);
    return false;
  }

  std::int64_t LastRefreshUs = 0;  // when the dialog's timer started or last fired
};

TEST_F(ModuleTestDialogTest, FieldsStayEmptyUntilTheFirstTimerMessage) {
  MakeSim();
  TModuleTestDialog dialog(Modules, Window.get());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Test of modules");
  Prompts.DialogScripts = {[](QDialog& d) {
    EXPECT_EQ(RefreshTimer(d).interval(), TModuleTestDialog::RefreshMs);
    for (int id = 101; id <= 106; ++id) EXPECT_EQ(Field(d, id), "") << id;
    FireRefresh(d);
    EXPECT_EQ(Field(d, 101), "KAPMOD simulated capacitance converter (quiet)");
    EXPECT_EQ(Field(d, 102), "OK");
    EXPECT_EQ(Field(d, 103), "VOLTAN simulated voltage output module (quiet)");
    EXPECT_EQ(Field(d, 104), "OK");
    EXPECT_EQ(Field(d, 105), "TICKLIB simulated timer module, 1 ms (quiet)");
    EXPECT_EQ(Field(d, 106), "OK");
    QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
  }};
  EXPECT_EQ(Prompts.RunDialog(dialog), QDialog::Accepted);
  EXPECT_FALSE(RefreshTimer(dialog).isActive()) << "the timer ends with the dialog";
}

// The converter stops answering 20 s into a run and answers again 30 s later. Help >
// Module info is chosen while the run records and stays open throughout: "OK", then "not ready"
// from the moment the converter stops (the run ends with its message meanwhile), then "OK" again at
// the first refresh after it answers, at most 400 ms later.
TEST_F(ModuleTestDialogTest, FollowsAConverterThatStopsAndAnswersAgain) {
  MakeSim(*FindSimScenario("converter-stops"));
  // No wait for a membrane and no break test: the run records from its start, and the
  // converter's fault is what ends it.
  Command(CmWaitForMembrane);
  Command(CmStopOnBreak);
  Command(CmRun);
  ASSERT_EQ(RunState(), RunStateCode::Recording);
  const SimScenario& scenario = World->Scenario();
  const double originMs = World->OriginMs().value();
  const std::int64_t stopsUs =
      static_cast<std::int64_t>((originMs + *scenario.ConverterStopsMs) * 1000);
  const std::int64_t answersUs =
      static_cast<std::int64_t>((originMs + *scenario.ConverterReturnsMs) * 1000);
  FireTimers(100);                               // 10 s of recording before the dialog opens
  Prompts.MessageAnswers = {MessageAnswer::Ok};  // the converter's fault

  struct Refresh {
    std::int64_t AtUs;
    std::string Converter, Voltage, Timer;
  };
  std::vector<Refresh> refreshes;
  int ticksWhileRecording = 0;
  bool countWentUpByOne = true;
  Prompts.DialogScripts = {[&](QDialog& d) {
    LastRefreshUs = NowUs();
    while (NowUs() < answersUs + 2'000'000) {
      const std::string before = Texts().StatusText(StatusCount);
      if (FireNext(d)) {
        if (RunState() != RunStateCode::Recording) continue;  // the tick that stopped
        ++ticksWhileRecording;
        countWentUpByOne &= std::stoi(Texts().StatusText(StatusCount)) == std::stoi(before) + 1;
      } else {
        refreshes.push_back({LastRefreshUs, Field(d, 102), Field(d, 104), Field(d, 106)});
      }
    }
    QTest::keyClick(&d, Qt::Key_Return);
  }};
  Command(CmModuleInfo);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Test of modules"});

  // The run recorded tick for tick until the converter stopped, then stopped with its
  // message; the modules went back with it, not with the dialog.
  EXPECT_TRUE(countWentUpByOne);
  EXPECT_GT(ticksWhileRecording, 90);
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, ConverterFaultText);

  ASSERT_FALSE(refreshes.empty());
  std::int64_t firstOkAfterAnswerUs = -1;
  for (const Refresh& r : refreshes) {
    const bool stopped = r.AtUs >= stopsUs && r.AtUs < answersUs;
    EXPECT_EQ(r.Converter, stopped ? "not ready" : "OK") << "at " << r.AtUs << " us";
    EXPECT_EQ(r.Voltage, "OK");
    EXPECT_EQ(r.Timer, "OK");
    if (r.AtUs >= answersUs && firstOkAfterAnswerUs < 0) firstOkAfterAnswerUs = r.AtUs;
  }
  EXPECT_EQ(refreshes.front().Converter, "OK");
  EXPECT_TRUE(std::any_of(refreshes.begin(), refreshes.end(),
                          [](const Refresh& r) { return r.Converter == "not ready"; }));
  ASSERT_GE(firstOkAfterAnswerUs, 0);
  EXPECT_LE(firstOkAfterAnswerUs - answersUs, TModuleTestDialog::RefreshMs * 1000);
}

// While Help > Module info is open over a recording, every tick of the window stores its point at
// its time: the elapsed time goes on in steps of one period, none skipped, and the run
// still holds the modules afterwards.
TEST_F(ModuleTestDialogTest, ARecordingGoesOnTickForTickWhileItIsOpen) {
  MakeSim();
  Command(CmRun);
  FireTimers(20);
  ASSERT_EQ(Texts().StatusText(StatusCount), "20");
  std::vector<double> times;
  int refreshes = 0;
  Prompts.DialogScripts = {[&](QDialog& d) {
    LastRefreshUs = NowUs();
    while (times.size() < 50) {
      if (FireNext(d)) {
        times.push_back(Seconds(Texts().StatusText(StatusTime)));
      } else {
        ++refreshes;
      }
    }
    EXPECT_EQ(Texts().StatusText(StatusCount), "70");
    QTest::keyClick(&d, Qt::Key_Return);
  }};
  Command(CmModuleInfo);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Test of modules"});
  EXPECT_GE(refreshes, 10);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_NEAR(times[i] - times[i - 1], 0.1, 1e-9) << "tick " << i;
  }
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  EXPECT_EQ(World->ConverterOwner(), "Kestrom");
  FireTimer();
  EXPECT_EQ(Texts().StatusText(StatusCount), "71");
}

// Every refresh asks each module for its text and whether it answers, in the rows' order,
// and nothing else: no claim, no release, no reading.
TEST_F(ModuleTestDialogTest, OnlyAsksTheModules) {
  MakeSim();
  std::vector<std::string> log;
  ModuleSet logged = MakeLoggedModules(Modules, log);
  TModuleTestDialog dialog(logged, Window.get());
  Prompts.DialogScripts = {[&](QDialog& d) {
    EXPECT_TRUE(log.empty());
    FireRefresh(d);
    FireRefresh(d);
    QTest::keyClick(&d, Qt::Key_Return);
  }};
  EXPECT_EQ(Prompts.RunDialog(dialog), QDialog::Accepted);
  const std::vector<std::string> once = {"KapmodInfo",  "KapmodReady", "VoltanInfo",
                                         "VoltanReady", "TicklibInfo", "TicklibReady"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(log, twice);
  EXPECT_EQ(World->ConverterOwner(), "");
}

// The real dialog, run modally by the program's prompts: its own timer fills the fields
// while it waits, and Return (OK is the default button) closes it.
TEST_F(ModuleTestDialogTest, RealDialogRefreshesByItselfAndClosesByReturn) {
  MakeSim();
  TQtPrompts real;
  TModuleTestDialog dialog(Modules, Window.get());
  std::string state;
  bool wasModal = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != &dialog) return;
    wasModal = true;
    state = Field(dialog, 102);
    if (state.empty()) return;  // until the dialog's first timer message
    poll.stop();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  poll.start(10);
  EXPECT_EQ(real.RunDialog(dialog), QDialog::Accepted);
  poll.stop();
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(state, "OK");
}

}  // namespace
