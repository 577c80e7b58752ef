#include "run_sim_window.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimerEvent>
#include <algorithm>

#include "drivers/sim/simulated_modules.h"

void SimWindowTest::TearDown() {
  WindowTest::TearDown();  // the window goes before the clock and the world it holds
  VirtualClock.reset();
}

SimScenario SimWindowTest::Quiet() {
  SimScenario s = *FindSimScenario("normal");
  s.Name = "quiet";
  s.MembraneAppearsMs = 0.0;
  s.ThinningMs = 0.0;
  s.GainPfPerRaw = 1.0;
  s.StrayPf = 12.75;
  s.FinalPf = 950.0;  // 37.25 + 12.75 + 950 = 1000 raw
  s.NoiseRaw = 0.0;
  s.WanderPf = 0.0;
  s.ZeroDriftRaw = 0.0;
  return s;
}

void SimWindowTest::MakeSim(SimScenario scenario) {
  BuildSim(std::move(scenario));
  ShowSim();
}

void SimWindowTest::ShowSim() {
  ShowActive();
  LastFireUs = NowUs();
}

void SimWindowTest::BuildSim(SimScenario scenario) {
  Time = std::make_shared<TVirtualTime>();
  World = std::make_shared<TSimWorld>(std::move(scenario), Time);
  VirtualClock = std::make_unique<TVirtualClock>(Time, 0, LocalDateTime{2024, 6, 11, 9, 30, 0});
  Modules = MakeSimulatedModules(World);
  Window = std::make_unique<TMainWindow>(MainWindowEnvironment{
      Modules, WindowPrompts ? *WindowPrompts : Prompts, *VirtualClock, Dir, JournalDir,
      SystemFreeSpace(), JournalSpace ? *JournalSpace : SystemFreeSpace()});
  Access::SetCommandHook(*Window, [this](int command) {
    Sent.push_back(command);
    if (OnCommand) OnCommand(command);
    return true;
  });
}

void SimWindowTest::Command(int command) {
  Window->Dispatch(command);
  LastFireUs = NowUs();
}

void SimWindowTest::Key(Qt::Key key) {
  QTest::keyClick(Window.get(), key);
  LastFireUs = NowUs();
}

void SimWindowTest::FireTimer() {
  QTimer& timer = Timer();
  ASSERT_TRUE(timer.isActive()) << "the window timer is not running";
  const std::int64_t due = LastFireUs + std::int64_t{timer.interval()} * 1000;
  Time->Advance(std::max<std::int64_t>(0, due - NowUs()));
  LastFireUs = NowUs();
  QTimerEvent event(timer.timerId());
  QCoreApplication::sendEvent(&timer, &event);
}

int SimWindowTest::FireTimers(int count) {
  int fired = 0;
  while (fired < count && Timer().isActive()) {
    FireTimer();
    ++fired;
  }
  return fired;
}
