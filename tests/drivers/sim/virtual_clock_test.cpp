// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The time bases of the simulated modules and the program's clock seam over virtual time.

#include "drivers/sim/virtual_clock.h"

#include <gtest/gtest.h>

#include <memory>

#include "drivers/sim/real_time.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_time.h"

namespace {

TEST(VirtualTimeTest, MovesOnlyForward) {
  TVirtualTime time;
  EXPECT_EQ(time.Micros(), 0);
  time.Pass(250);
  time.Pass(0);
  time.Pass(-100);
  EXPECT_EQ(time.Micros(), 250);
  time.AdvanceMillis(1.5);
  EXPECT_EQ(time.Micros(), 1750);
}

TEST(VirtualClockTest, SystemMillisecondsFollowTheVirtualTimeAndWrap) {
  auto time = std::make_shared<TVirtualTime>();
  TVirtualClock clock(time, 2147483000);
  EXPECT_EQ(clock.SystemMillis(), 2147483000);
  time->AdvanceMillis(647.9);
  EXPECT_EQ(clock.SystemMillis(), 2147483647);
  time->AdvanceMillis(1);
  EXPECT_EQ(clock.SystemMillis(), -2147483647 - 1);
}

TEST(VirtualClockTest, TheDateMovesAcrossDaysMonthsAndYears) {
  struct Case {
    LocalDateTime Start;
    std::int64_t Seconds;
    LocalDateTime Expected;
  };
  const Case cases[] = {
      {{2024, 12, 31, 23, 59, 58}, 3, {2025, 1, 1, 0, 0, 1}},
      {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
      {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
      {{2000, 1, 1, 0, 0, 0}, 3661, {2000, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    auto time = std::make_shared<TVirtualTime>();
    TVirtualClock clock(time, 0, c.Start);
    time->Advance(c.Seconds * 1000000 + 999999);  // fractions of a second do not count
    const LocalDateTime now = clock.Now();
    EXPECT_EQ(now.Year, c.Expected.Year);
    EXPECT_EQ(now.Month, c.Expected.Month);
    EXPECT_EQ(now.Day, c.Expected.Day);
    EXPECT_EQ(now.Hour, c.Expected.Hour);
    EXPECT_EQ(now.Minute, c.Expected.Minute);
    EXPECT_EQ(now.Second, c.Expected.Second);
  }
}

// The run control measures with the timer module and with the system clock; in tests both
// must move together with the converter's readings.
TEST(VirtualClockTest, TheSystemClockAndTheTimerModuleAgree) {
  auto time = std::make_shared<TVirtualTime>();
  auto world = std::make_shared<TSimWorld>(*FindSimScenario("normal"), time);
  ModuleSet m = MakeSimulatedModules(world);
  TVirtualClock clock(time);
  for (int i = 0; i < 1000; ++i) m.Kapmod->KapmodRead();
  m.Ticklib->TicklibDelay(WriteReal6(250));
  EXPECT_EQ(clock.SystemMillis(), 350);
  EXPECT_EQ(m.Ticklib->TicklibTime(), 350);
}

// Real time only promises "at least": no upper bound is checked here (that would depend on
// the machine's load).
TEST(RealTimeTest, PassWaitsAtLeastTheTimeGiven) {
  auto time = std::make_shared<TRealTime>();
  const std::int64_t start = time->Micros();
  time->Pass(1500);
  EXPECT_GE(time->Micros() - start, 1500);
  auto world = std::make_shared<TSimWorld>(*FindSimScenario("normal"), time);
  const std::int32_t before = world->TimerMillis();
  world->Delay(3.0);
  EXPECT_GE(world->TimerMillis() - before, 3);
  const std::int64_t readStart = time->Micros();
  for (int i = 0; i < 10; ++i) world->Read();
  EXPECT_GE(time->Micros() - readStart, 1000) << "ten conversions of 0.1 ms";
}

// A long loop of conversions sleeps a millisecond at a time and lets the ones that fall
// within it return at once; none may end before its time on real time.
TEST(RealTimeTest, ALoopOfConversionsNeverRunsAheadOfRealTime) {
  auto time = std::make_shared<TRealTime>();
  const std::int64_t start = time->Micros();
  for (int i = 1; i <= 300; ++i) {
    time->Pass(100);
    ASSERT_GE(time->Micros() - start, 100 * i - 100) << "conversion " << i;
  }
  EXPECT_GE(time->Micros() - start, 30000);
}

}  // namespace
