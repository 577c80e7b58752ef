// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A late tick is not made up for: after a tick that began late or ran long (a reading that
// blocked), the sampling timer starts again, so that the next tick comes a full interval
// after it ended and not at once; an ordinary tick leaves the timer's phase alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "acquisition/run_timing.h"
#include "run_fixture.h"

namespace {

struct LateTickCase {
  const char* Name;
  bool Paused;
  std::int64_t LateUs;   // the timer message comes this much after it was due
  std::int64_t BlockUs;  // the tenth reading of the window blocks this long
  bool Restarts;
  friend void PrintTo(const LateTickCase& c, std::ostream* os) { *os << c.Name; }
};

class LateTick : public RunFixture, public ::testing::WithParamInterface<LateTickCase> {
 protected:
  LateTick() {
    Exp.Options.WaitForMembrane = 0;
    Exp.Options.EndBeep = 0;
    Exp.Options.StopOnBreak = 0;
  }
  int TimerStarts() const {
    return static_cast<int>(std::count_if(Host.Calls.begin(), Host.Calls.end(), [](const auto& c) {
      return c.starts_with("StartTimer(");
    }));
  }
};

TEST_P(LateTick, NextTickAFullIntervalAfterIt) {
  const LateTickCase& c = GetParam();
  ASSERT_EQ(CommandOutcome::Done, Control.Run());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FireTimer());
  if (c.Paused) {
    Control.Pause();
    ASSERT_TRUE(FireTimer());
  }
  const std::int64_t intervalUs = std::int64_t{Host.TimerInterval} * 1000;
  ClearLogs();
  int reads = 0;
  Kapmod->OnRead = [&] {
    if (++reads == 10) Fakes->Time.Advance(c.BlockUs);
    return std::uint16_t{1000};
  };

  // The message that was due at NextDueUs, c.LateUs late.
  const std::int64_t dueUs = Host.NextDueUs;
  Host.NextDueUs += intervalUs;
  Fakes->MoveTo(dueUs + c.LateUs);
  Control.Tick();
  const std::int64_t endUs = Fakes->Time.Micros();

  EXPECT_EQ(c.Paused ? RunStateCode::Paused : RunStateCode::Recording, Control.RunState());
  if (c.Restarts) {
    ASSERT_EQ(1, TimerStarts());
    EXPECT_EQ("StartTimer(" + std::to_string(Host.TimerInterval) + ")", Host.Calls.back());
    EXPECT_EQ(endUs + intervalUs, Host.NextDueUs);
  } else {
    EXPECT_EQ(0, TimerStarts());
    EXPECT_EQ(dueUs + intervalUs, Host.NextDueUs);
  }
  // The ticks after it are ordinary again: the timer keeps its phase.
  Kapmod->OnRead = nullptr;
  const std::int64_t phaseUs = Host.NextDueUs;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(FireTimer());
  EXPECT_EQ(c.Restarts ? 1 : 0, TimerStarts());
  EXPECT_EQ(phaseUs + 20 * intervalUs, Host.NextDueUs);
}

// clang-format off
const LateTickCase LateTickCases[] = {
    {.Name = "Ordinary",              .Paused = false, .LateUs = 0,
     .BlockUs = 0,         .Restarts = false},
    // One reading of the window blocks for 3 s: the timer fell due meanwhile.
    {.Name = "ReadBlocksThreeSeconds", .Paused = false, .LateUs = 0,
     .BlockUs = 3'000'000, .Restarts = true},
    {.Name = "TickAsLongAsAPeriod",   .Paused = false, .LateUs = 0,
     .BlockUs = 100'000,   .Restarts = true},
    {.Name = "TickShorterThanAPeriod", .Paused = false, .LateUs = 0,
     .BlockUs = 50'000,    .Restarts = false},
    // The message itself comes late (the event loop was held up).
    {.Name = "HalfAPeriodLate",       .Paused = false, .LateUs = 50'000,
     .BlockUs = 0,         .Restarts = true},
    {.Name = "SlightlyLate",          .Paused = false, .LateUs = 20'000,
     .BlockUs = 0,         .Restarts = false},
    {.Name = "PausedReadBlocks",      .Paused = true,  .LateUs = 0,
     .BlockUs = 3'000'000, .Restarts = true},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Cases, LateTick, ::testing::ValuesIn(LateTickCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RestartAfterTick, LateByHalfAnIntervalOrDueAgainBeforeTheEnd) {
  EXPECT_FALSE(RestartAfterTick(0, 9, 100));
  EXPECT_FALSE(RestartAfterTick(49, 9, 100));
  EXPECT_TRUE(RestartAfterTick(50, 9, 100));
  EXPECT_FALSE(RestartAfterTick(0, 99, 100));
  EXPECT_TRUE(RestartAfterTick(0, 100, 100));
  EXPECT_TRUE(RestartAfterTick(40, 60, 100));
  EXPECT_TRUE(RestartAfterTick(0, 3009, 100));
  EXPECT_FALSE(RestartAfterTick(0, 209, 300));
  EXPECT_TRUE(RestartAfterTick(2'000'000'000, 2'000'000'000, 100));
}

}  // namespace
