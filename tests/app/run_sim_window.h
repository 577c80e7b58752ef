// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A main window on the simulated modules and their virtual time: nothing blocks, the
// system millisecond clock, the date and time stamps and the timer module all follow one
// time, and a run of thousands of points takes little test time. The window is shown and
// active (keys reach it) and every command runs its handler.
//
// The window timer is not left to fire by itself: FireTimer lets virtual time run on to
// when the timer falls due and then sends the QTimer its own timer event, so that each
// tick takes the path of a real timer message (QTimer -> timeout -> the window's tick).
// The timer's own messages are held off, so that an event loop that runs for a while (a
// message box's) records no points of its own.

#include <QTimer>
#include <cstdint>
#include <memory>

#include "acquisition/run_control.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/virtual_clock.h"
#include "drivers/sim/virtual_time.h"
#include "window_fixture.h"

// The run state a table-driven test puts the window in before the command it tries.
enum class WindowRunState { Stopped, Recording, Paused, Monitoring };

// A case of the tests of a command that may restart the window timer: the state it is
// tried in and the timer's interval afterwards.
struct TimerCase {
  const char* Name;
  WindowRunState In;
  int Interval;  // afterwards; 0: no timer
};

class SimWindowTest : public WindowTest {
 protected:
  void TearDown() override;

  // The normal scenario made exact: the membrane is there from the start (a wait ends at
  // its first reading), no noise, no wander, no zero drift, a gain of 1 pF per raw unit,
  // so that every reading is 1000 raw and the zero reading 37.25 raw.
  static SimScenario Quiet();

  // Builds, shows and activates the window on `scenario`. The date and time at virtual
  // time 0 are 2024.06.11 9:30:00. The window asks through `prompts` (the real dialogs,
  // for example), else through the scripted Prompts.
  void MakeSim(SimScenario scenario = Quiet(), TPrompts* prompts = nullptr);
  // The same without showing it: for what the window is before it shows (ShowSim then).
  void BuildSim(SimScenario scenario = Quiet(), TPrompts* prompts = nullptr);
  void ShowSim();

  // A command as the menu or a key sends it; the timer's next due time counts from here.
  void Command(int command);
  // A key pressed on the main window (its accelerator, if any, runs the command).
  void Key(Qt::Key key);
  // Brings a stopped window into `state` by its keys: R to record, then P to pause (or, from
  // a stop, to monitor).
  void EnterRunState(WindowRunState state);
  // The same key as the window system delivers it: to the native window, then through
  // the modality check, the shortcut map and the application's event filters to the
  // window's focus widget. The window is made active first, as a window manager does
  // when a box over it closes.
  void SystemKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // Lets virtual time reach the timer's next due time (one interval after the previous
  // firing or command, or after the end of a tick that started the timer again; at once
  // when a tick overran it), then delivers the timer's event. Fails the test when the timer
  // is not running.
  void FireTimer();
  // Lets virtual time reach the timer's next due time without delivering its event: a
  // FireTimer right after runs its tick at this very moment.
  void AdvanceToTimer();
  // Fires until `count` ticks have run or the timer stops; returns how many ran.
  int FireTimers(int count);

  std::int64_t NowUs() { return Time->Micros(); }
  // When FireTimer would deliver the window timer's next message, in virtual microseconds.
  std::int64_t TimerDueUs() const;

  // Set before MakeSim: the free space the window's journal writer sees (asked on that
  // thread); else the system's.
  TFreeSpace* JournalSpace = nullptr;

  std::shared_ptr<TVirtualTime> Time;
  std::shared_ptr<TSimWorld> World;
  std::unique_ptr<TVirtualClock> VirtualClock;

 private:
  std::int64_t LastFireUs = 0;
  bool Firing = false;  // FireTimer is delivering the timer's event
  std::unique_ptr<QObject> TimerGate;
};
