#pragma once
// A main window on the simulated modules and their virtual time: nothing blocks, the
// system millisecond clock, the date and time stamps and the timer module all follow one
// time, and a run of thousands of points takes little test time. The window is shown and
// active (keys reach it) and every command runs its handler.
//
// The window timer is not left to fire by itself: FireTimer lets virtual time run on to
// when the timer falls due and then sends the QTimer its own timer event, so that each
// tick takes the path of a real timer message (QTimer -> timeout -> the window's tick).

#include <QTimer>
#include <cstdint>
#include <memory>

#include "acquisition/run_control.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/virtual_clock.h"
#include "drivers/sim/virtual_time.h"
#include "window_fixture.h"

class SimWindowTest : public WindowTest {
 protected:
  void TearDown() override;

  // The normal scenario made exact: the membrane is there from the start (a wait ends at
  // its first reading), no noise, no wander, no zero drift, a gain of 1 pF per raw unit,
  // so that every reading is 1000 raw and the zero reading 37.25 raw.
  static SimScenario Quiet();

  // Builds, shows and activates the window on `scenario`. The date and time at virtual
  // time 0 are 2024.06.11 9:30:00.
  void MakeSim(SimScenario scenario = Quiet());
  // The same without showing it: for what the window is before it shows (ShowSim then).
  void BuildSim(SimScenario scenario = Quiet());
  void ShowSim();

  // A command as the menu or a key sends it; the timer's next due time counts from here.
  void Command(int command);
  // A key pressed on the main window (its accelerator, if any, runs the command).
  void Key(Qt::Key key);

  // Lets virtual time reach the timer's next due time (one interval after the previous
  // firing or command; at once when a tick overran it), then delivers the timer's event.
  // Fails the test when the timer is not running.
  void FireTimer();
  // Fires until `count` ticks have run or the timer stops; returns how many ran.
  int FireTimers(int count);

  std::int64_t NowUs() { return Time->Micros(); }

  // Set before MakeSim: the window's prompts instead of the scripted ones (the toolkit's
  // own boxes), and the free space its journal's writer sees (called on that thread).
  TPrompts* WindowPrompts = nullptr;
  TFreeSpace* JournalSpace = nullptr;

  std::shared_ptr<TVirtualTime> Time;
  std::shared_ptr<TSimWorld> World;
  std::unique_ptr<TVirtualClock> VirtualClock;

 private:
  std::int64_t LastFireUs = 0;
};
