// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "run_sim_window.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>

#include "drivers/sim/simulated_modules.h"

namespace {

// Lets the window timer's events through only while FireTimer delivers one.
class TTimerGate : public QObject {
 public:
  explicit TTimerGate(const bool& open) : Open(open) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Returning true from an event filter swallows the event, so a timer event that comes while
    // the flag is false never reaches the QTimer; other kinds of event pass.
    return event->type() == QEvent::Timer && !Open;
  }

 private:
  // A reference, so each event sees the flag as it is at that moment; the flag must outlive the
  // gate.
  const bool& Open;
};

}  // namespace

void SimWindowTest::TearDown() {
  WindowTest::TearDown();  // the window goes before the clock and the world it holds
  VirtualClock.reset();
}

SimScenario SimWindowTest::Quiet() {
  SimScenario s = *FindSimScenario("normal");
  s.Name = "quiet";
  s.MembraneAppearsMs = 0.0;
  s.ThinningMs = 0.0;
  // At a gain of 1 a reading less the zero reading is already in pF: 1000 - 37.25 = 962.75, which
  // is StrayPf + FinalPf.
  s.GainPfPerRaw = 1.0;
  s.StrayPf = 12.75;
  s.FinalPf = 950.0;  // 37.25 + 12.75 + 950 = 1000 raw
  s.NoiseRaw = 0.0;
  s.WanderPf = 0.0;
  s.ZeroDriftRaw = 0.0;
  return s;
}

void SimWindowTest::MakeSim(SimScenario scenario, TPrompts* prompts) {
  BuildSim(std::move(scenario), prompts);
  ShowSim();
}

void SimWindowTest::ShowSim() {
  ShowActive();
  LastFireUs = NowUs();
}

void SimWindowTest::BuildSim(SimScenario scenario, TPrompts* prompts) {
  Time = std::make_shared<TVirtualTime>();
  World = std::make_shared<TSimWorld>(std::move(scenario), Time);
  VirtualClock = std::make_unique<TVirtualClock>(Time, 0, LocalDateTime{2024, 6, 11, 9, 30, 0});
  Modules = MakeSimulatedModules(World);
  Window = std::make_unique<TMainWindow>(
      MainWindowEnvironment{Modules, prompts ? *prompts : Prompts, *VirtualClock, Dir, JournalDir,
                            SystemFreeSpace(), JournalSpace ? *JournalSpace : SystemFreeSpace()});
  Access::SetCommandHook(*Window, [this](int command) {
    // Recorded before OnCommand runs, so the callback already finds its command in Sent.
    Sent.push_back(command);
    if (OnCommand) OnCommand(command);
    return true;
  });
  TimerGate = std::make_unique<TTimerGate>(Firing);
  Timer().installEventFilter(TimerGate.get());
}

void SimWindowTest::Command(int command) {
  Window->Dispatch(command);
  // Taken after the dispatch, so virtual time that the command itself used up does not shorten the
  // first interval.
  LastFireUs = NowUs();
}

void SimWindowTest::Key(Qt::Key key) {
  QTest::keyClick(Window.get(), key);
  LastFireUs = NowUs();
}

void SimWindowTest::EnterRunState(WindowRunState state) {
  // Paused meets both conditions and gets R, then P.
  if (state == WindowRunState::Recording || state == WindowRunState::Paused) Key(Qt::Key_R);
  if (state == WindowRunState::Paused || state == WindowRunState::Monitoring) Key(Qt::Key_P);
}

void SimWindowTest::SystemKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // A window manager gives the window its focus back when a box over it closes; the
  // offscreen platform leaves no window active.
  if (!Window->isActiveWindow()) {
    Window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  QTest::keyClick(Window->windowHandle(), key, modifiers);
  LastFireUs = NowUs();
}

std::int64_t SimWindowTest::TimerDueUs() const {
  // Milliseconds to microseconds, widened first so that a long interval does not overflow int.
  return LastFireUs + std::int64_t{Timer().interval()} * 1000;
}

void SimWindowTest::FireTimer() {
  QTimer& timer = Timer();
  ASSERT_TRUE(timer.isActive()) << "the window timer is not running";
  const std::int64_t due = TimerDueUs();
  // Time never runs backwards: if a tick took 130 ms of a 100 ms interval, the difference is -30
  // ms and the next tick starts at once.
  Time->Advance(std::max<std::int64_t>(0, due - NowUs()));
  // Set before the tick runs, so the interval counts from its start and the time spent reading is
  // not added.
  LastFireUs = NowUs();
  const int starts = Access::TimerStarts(*Window);
  // QTimer ignores a timer event whose id is not its own current one.
  QTimerEvent event(timer.timerId());
  Firing = true;
  QCoreApplication::sendEvent(&timer, &event);
  Firing = false;
  // Started again by the tick, as it ended: its phase begins there.
  if (Access::TimerStarts(*Window) != starts) LastFireUs = NowUs();
}

void SimWindowTest::AdvanceToTimer() {
  const std::int64_t due = LastFireUs + std::int64_t{Timer().interval()} * 1000;
  // LastFireUs stays unchanged, so the next FireTimer advances by 0.
  Time->Advance(std::max<std::int64_t>(0, due - NowUs()));
}

int SimWindowTest::FireTimers(int count) {
  int fired = 0;
  // Checked before each firing, because FireTimer fails on a stopped timer; the tick that stops it
  // is still counted.
  while (fired < count && Timer().isActive()) {
    FireTimer();
    ++fired;
  }
  return fired;
}
