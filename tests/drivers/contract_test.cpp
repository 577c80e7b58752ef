// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The module contracts, checked against every implementation the program can run on: the
// built-in simulated modules and the same simulation built as the three loadable driver
// libraries, loaded through the real loader. Both run on virtual time, so a minute of the
// membrane's life takes a fraction of a second.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_world.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_time.h"
#include "drivers_test_support.h"

namespace {

// Each contract test takes one of these as its parameter and runs once per way of making the
// modules. Make gets a scenario name and a lock directory and returns a whole set; a Session then
// wraps that set, drives it through the claim, prepare and read steps and keeps its own count of
// the time passed. Two sets made on the same lock directory can see each other's claims, which the
// test with a second process needs; a Session makes its set on a directory of its own.
struct Implementation {
  const char* Name;
  std::function<ModuleSet(const std::string& scenario, const fs::path& lockDirectory)> Make;
};

// The scenario name must be one that FindSimScenario knows, since its result is dereferenced
// without a check. Each call makes a new world with a new virtual clock, so no time carries over
// from a set made earlier.
ModuleSet BuiltIn(const std::string& scenario, const fs::path& lockDirectory) {
  auto world = std::make_shared<TSimWorld>(*FindSimScenario(scenario),
                                           std::make_shared<TVirtualTime>(), lockDirectory);
  return MakeSimulatedModules(world);
}

// Same signature as BuiltIn, so that both fit Implementation::Make and the tests cannot tell which
// one they run on.
ModuleSet Loaded(const std::string& scenario, const fs::path& lockDirectory) {
  return LoadSimLibraries(scenario, lockDirectory);
}

// Name becomes the last part of the test's name, so it must be unique here and hold only letters,
// digits and underscores, as GoogleTest asks.
const Implementation Implementations[] = {{"BuiltIn", BuiltIn}, {"Loaded", Loaded}};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Implementation; without it the parameter would be printed as raw bytes.
void PrintTo(const Implementation& implementation, std::ostream* out) {
  *out << implementation.Name;
}

Real6 R(double v) { return WriteReal6(v); }

// A session with one implementation in one scenario; keeps track of the virtual time it
// let pass (readings 0.1 ms each, delays their length), since a stopped timer module
// cannot tell.
class Session {
 public:
  // Locks is declared before Modules and so exists when its path is used here. Members are
  // destroyed in reverse order, so the modules go before their lock directory does. Keep that
  // order of declaration.
  Session(const Implementation& implementation, const std::string& scenario)
      : Modules(implementation.Make(scenario, Locks.path())) {}

  // Must hold before the accessors below are used: they dereference the module pointers without a
  // check.
  bool Ok() const { return Modules.Kapmod && Modules.Voltan && Modules.Ticklib; }
  TKapmod& Kapmod() { return *Modules.Kapmod; }
  TVoltan& Voltan() { return *Modules.Voltan; }
  TTicklib& Ticklib() { return *Modules.Ticklib; }

  // The start of measuring as the program runs it: claim, outputs, zero, prepare.
  void Start() {
    Kapmod().KapmodClaim("Kestrom");
    Voltan().VoltanClaim("Kestrom");
    Voltan().VoltanSetOutputA(R(0.0));
    Voltan().VoltanSetOutputB(R(0.0));
    // Only the call matters here, its result is dropped. The time count does not include it.
    Kapmod().KapmodZero();
    Kapmod().KapmodSetElectrodes(2);
    Delay(5.0);
    Kapmod().KapmodPrepare();
    // Checkpoints count from this moment, not from the end of Start. In a fresh session it is 5
    // ms, and Start ends at 5 + 5 + 50 = 60 ms, which is already 55 ms after the preparation.
    PreparedAtMs = ElapsedMs;
    Delay(5.0);
    Kapmod().KapmodSetElectrodes(2);
    Delay(50.0);
  }
  // Time should pass through here and not through TicklibDelay directly, or ElapsedMs falls behind
  // and WaitUntilMs then waits too long. Pass no negative length: it would be added to ElapsedMs
  // although the module returns at once.
  void Delay(double ms) {
    Ticklib().TicklibDelay(R(ms));
    ElapsedMs += ms;
  }
  // Lets time pass up to ms after KapmodPrepare.
  void WaitUntilMs(double ms) {
    // Time only moves forward: a moment already passed gives no delay. After Start in a fresh
    // session, WaitUntilMs(1000) delays 5 + 1000 - 60 = 945 ms, while WaitUntilMs(0), as for the
    // scenario "reference", delays nothing, so its readings begin 55 ms after the preparation.
    // Without a Start, PreparedAtMs is 0 and the wait counts from the opening of the session.
    if (PreparedAtMs + ms > ElapsedMs) Delay(PreparedAtMs + ms - ElapsedMs);
  }
  std::vector<std::uint16_t> Read(int count) {
    std::vector<std::uint16_t> readings;
    for (int i = 0; i < count; ++i) {
      readings.push_back(Kapmod().KapmodRead());
      // A fixed share of 0.1 ms per reading, not measured: 200 readings add 20 ms.
      // EachReadingTakesOneConversionTime checks this figure against the timer module.
      ElapsedMs += 0.1;
    }
    return readings;
  }

 private:
  TTempDir Locks;
  ModuleSet Modules;
  // Runs on over repeated calls of Start, which sets only PreparedAtMs anew.
  double ElapsedMs = 0.0;
  double PreparedAtMs = 0.0;
};

class ContractTest : public ::testing::TestWithParam<Implementation> {
 protected:
  // Runs for both implementations, so a missing library stops the built-in tests too.
  void SetUp() override {
    // The loadable library is built with the tests; its absence is a broken build.
    ASSERT_TRUE(fs::exists(SimLibraryDirectory() / KapmodLibraryName))
        << SimLibraryDirectory() << " lacks the simulated driver libraries";
  }
  // Uses EXPECT, since a GoogleTest ASSERT can only leave a function that returns void. The
  // session therefore comes back even when a module is missing, and each test has to assert Ok()
  // itself before it touches a module.
  std::unique_ptr<Session> Open(const std::string& scenario) {
    auto session = std::make_unique<Session>(GetParam(), scenario);
    EXPECT_TRUE(session->Ok()) << GetParam().Name << " modules did not open";
    return session;
  }
};

TEST_P(ContractTest, ClaimNamesTheOwnerAndTheEmptyTextFreesIt) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  // No owner yet, because the session's lock directory is new.
  EXPECT_EQ(s->Kapmod().KapmodOwner(), "");
  EXPECT_EQ(s->Voltan().VoltanOwner(), "");

  s->Kapmod().KapmodClaim("Kestrom");
  // The program relies on seeing its own claim.
  EXPECT_EQ(s->Kapmod().KapmodOwner(), "Kestrom");
  EXPECT_EQ(s->Voltan().VoltanOwner(), "") << "the modules are claimed one by one";
  s->Voltan().VoltanClaim("Kestrom");
  EXPECT_EQ(s->Voltan().VoltanOwner(), "Kestrom");

  // The claim being freed is this session's own; ModulesHeldByAnotherProgramStayHeld covers the
  // claim of someone else.
  s->Kapmod().KapmodClaim("");
  s->Voltan().VoltanClaim("");
  EXPECT_EQ(s->Kapmod().KapmodOwner(), "");
  EXPECT_EQ(s->Voltan().VoltanOwner(), "");
}

TEST_P(ContractTest, OwnerTextsAreCutTo255Characters) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  // 45 characters over the limit. The claim must still succeed, with the text cut at the end, not
  // be refused.
  const std::string longName(300, 'k');
  s->Kapmod().KapmodClaim(longName);
  s->Voltan().VoltanClaim(longName);
  EXPECT_EQ(s->Kapmod().KapmodOwner(), std::string(255, 'k'));
  EXPECT_EQ(s->Voltan().VoltanOwner(), std::string(255, 'k'));
}

TEST_P(ContractTest, ModulesHeldByAnotherProgramStayHeld) {
  // In this scenario both modules have an owner from the start, without a second process.
  auto s = Open("busy");
  ASSERT_TRUE(s->Ok());
  EXPECT_EQ(s->Kapmod().KapmodOwner(), "Other program");
  EXPECT_EQ(s->Voltan().VoltanOwner(), "Other program");
  s->Kapmod().KapmodClaim("Kestrom");
  s->Kapmod().KapmodClaim("");  // cannot free someone else's claim either
  s->Voltan().VoltanClaim("Kestrom");
  EXPECT_EQ(s->Kapmod().KapmodOwner(), "Other program");
  EXPECT_EQ(s->Voltan().VoltanOwner(), "Other program");
}

// A second copy of the program, in its own process, sees the first one's claim; a claim
// left behind by a process that died counts as free.
TEST_P(ContractTest, ClaimsAreSeenAcrossProcessesAndDieWithTheirHolder) {
  // One directory for both processes. A Session would make one of its own, so this test calls Make
  // directly.
  TTempDir locks;
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const Implementation implementation = GetParam();
  // The child's return values tell the failures apart: 3 when modules are missing, 4 when a pipe
  // fails. WaitFor below expects 0, so either one fails the test in the parent.
  const pid_t child = Fork([&] {
    // Made after the fork, so the child has its own set and shares only the lock directory and the
    // pipes with the parent.
    ModuleSet m = implementation.Make("normal", locks.path());
    if (!m.Kapmod || !m.Voltan) return 3;
    m.Kapmod->KapmodClaim("Kestrom");
    m.Voltan->VoltanClaim("Kestrom");
    // The first byte says that both claims are made; the wait for the second keeps the child
    // alive, and with it the claims, while the parent looks at them.
    if (!SendByte(toParent[1]) || !ReceiveByte(toChild[0])) return 4;
    return 0;  // ends without giving the claim back, as a crash would
  });
  ASSERT_GT(child, 0);
  // Without this wait the parent could ask for the owners before the child has claimed anything.
  ASSERT_TRUE(ReceiveByte(toParent[0]));

  ModuleSet m = implementation.Make("normal", locks.path());
  ASSERT_TRUE(m.Kapmod && m.Voltan);
  EXPECT_EQ(m.Kapmod->KapmodOwner(), "Kestrom");
  EXPECT_EQ(m.Voltan->VoltanOwner(), "Kestrom");
  m.Kapmod->KapmodClaim("Second copy");  // taken already: nothing changes
  EXPECT_EQ(m.Kapmod->KapmodOwner(), "Kestrom");

  ASSERT_TRUE(SendByte(toChild[1]));
  // The claims may be expected gone only once the child has ended, so the wait must come before
  // the owners are asked.
  EXPECT_EQ(WaitFor(child), 0);
  EXPECT_EQ(m.Kapmod->KapmodOwner(), "");
  EXPECT_EQ(m.Voltan->VoltanOwner(), "");
  // A free owner text is not enough: the module must also be open to a new claim after its holder
  // has died.
  m.Kapmod->KapmodClaim("Second copy");
  EXPECT_EQ(m.Kapmod->KapmodOwner(), "Second copy");
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

// The flags expected from a freshly opened session, before Start and before any time passes. So
// "converter-stops" and "timer-stops" are ready here and lose their flag only in the timelines
// further down.
struct Readiness {
  const char* Scenario;
  bool Kapmod;
  bool Voltan;
  bool Ticklib;
};

TEST_P(ContractTest, ReadinessAndInfoOfEachScenario) {
  // clang-format off
  const Readiness table[] = {
      {.Scenario = "normal",          .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "break",           .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "no-membrane",     .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "not-ready",       .Kapmod = false, .Voltan = true,  .Ticklib = true},
      {.Scenario = "busy",            .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "no-3-electrodes", .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "reference",       .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "timer-stops",     .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "converter-stops", .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "timer-wrap",      .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "flaky-converter", .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "slow-read",       .Kapmod = true,  .Voltan = true,  .Ticklib = true},
      {.Scenario = "unplug-mid-window", .Kapmod = true, .Voltan = true, .Ticklib = true},
  };
  // clang-format on
  for (const Readiness& row : table) {
    // Names the scenario in each failure message, which the line number alone would not tell
    // inside a loop.
    SCOPED_TRACE(row.Scenario);
    auto s = Open(row.Scenario);
    ASSERT_TRUE(s->Ok());
    EXPECT_EQ(s->Kapmod().KapmodReady(), row.Kapmod);
    EXPECT_EQ(s->Voltan().VoltanReady(), row.Voltan);
    EXPECT_EQ(s->Ticklib().TicklibReady(), row.Ticklib);
    // The braces make a list of strings that lives as long as the loop, so the reference to each
    // text stays valid.
    for (const std::string& info :
         {s->Kapmod().KapmodInfo(), s->Voltan().VoltanInfo(), s->Ticklib().TicklibInfo()}) {
      EXPECT_FALSE(info.empty());
      // The limit counts the characters of the text as the program receives it, and a text of
      // exactly ModuleTextMax passes.
      EXPECT_LE(info.size(), ModuleTextMax);
    }
  }
}

TEST_P(ContractTest, ElectrodeConfigurations) {
  struct Row {
    const char* Scenario;
    bool Has2, Has3, Has4;
  };
  // The second row lacks only the 3-electrode configuration, so it shows that 4 is answered on its
  // own and not as "up to the highest one present".
  for (const Row& row :
       {Row{"normal", true, true, true}, Row{"no-3-electrodes", true, false, true}}) {
    SCOPED_TRACE(row.Scenario);
    auto s = Open(row.Scenario);
    ASSERT_TRUE(s->Ok());
    EXPECT_EQ(s->Kapmod().KapmodHasElectrodes(2), row.Has2);
    EXPECT_EQ(s->Kapmod().KapmodHasElectrodes(3), row.Has3);
    EXPECT_EQ(s->Kapmod().KapmodHasElectrodes(4), row.Has4);
    // The neighbours of the valid range 2 to 4, and both ends of the 8-bit range. The message
    // converts to int because a std::uint8_t would be printed as a character.
    for (std::uint8_t n : {0, 1, 5, 255})
      EXPECT_FALSE(s->Kapmod().KapmodHasElectrodes(n)) << int(n);
    // Selecting any configuration, also a missing one, leaves the converter working.
    for (std::uint8_t n : {2, 3, 4, 7}) {
      // 7 exists in no scenario of this test, and 3 is missing in "no-3-electrodes".
      s->Kapmod().KapmodSetElectrodes(n);
      EXPECT_TRUE(s->Kapmod().KapmodReady());
    }
  }
}

// Above500OrZero: a membrane, with drops of readings of 0 among them; Above500ThenZero: a
// membrane, then from one reading on 0 (the converter went away while it was read).
enum class Expect { Below100, Above500, Zero, Above500OrZero, Above500ThenZero };

// Both flags are asked at AtMs, before the readings, which then take about 20 ms more. A converter
// that goes away during the readings therefore still counts as ready at its own checkpoint, as at
// 8000 ms in "unplug-mid-window".
struct Checkpoint {
  double AtMs;  // after KapmodPrepare
  Expect Readings;
  bool ConverterReady;
  bool TimerReady;
};

struct ScenarioTimeline {
  const char* Scenario;
  // In rising order of AtMs, because WaitUntilMs cannot go back.
  std::vector<Checkpoint> Points;
};

// What the readings and the readiness flags do over the life of each scenario.
// clang-format off
const ScenarioTimeline Timelines[] = {
    {"normal",
     {
      {.AtMs = 1000,  .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 5500,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 65000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true}
     }},
    {"break",
     {
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 44000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 46000, .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 90000, .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true}
     }},
    {"no-membrane",
     {
      {.AtMs = 1000,  .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 60000, .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true}
     }},
    {"not-ready",
     {
      {.AtMs = 1000,  .Readings = Expect::Zero,     .ConverterReady = false, .TimerReady = true},
      {.AtMs = 6000,  .Readings = Expect::Zero,     .ConverterReady = false, .TimerReady = true}
     }},
    {"no-3-electrodes",
     {
      {.AtMs = 1000,  .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true}
     }},
    {"reference",
     {
      {.AtMs = 0,     .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 30000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true}
     }},
    {"timer-stops",
     {
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 19000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 21000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = false}
     }},
    {"converter-stops",
     {
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 19000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 21000, .Readings = Expect::Zero,     .ConverterReady = false, .TimerReady = true},
      {.AtMs = 49000, .Readings = Expect::Zero,     .ConverterReady = false, .TimerReady = true},
      {.AtMs = 51000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true}
     }},
    {"timer-wrap",
     {
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 25000, .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true}
     }},
    {"flaky-converter",
     {
      {.AtMs = 1000,  .Readings = Expect::Below100, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 6000,  .Readings = Expect::Above500OrZero, .ConverterReady = true, .TimerReady = true}
     }},
    {"slow-read",
     {
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 8000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true}
     }},
    {"unplug-mid-window",
     {
      {.AtMs = 6000,  .Readings = Expect::Above500, .ConverterReady = true,  .TimerReady = true},
      {.AtMs = 8000,  .Readings = Expect::Above500ThenZero, .ConverterReady = true, .TimerReady = true},
      {.AtMs = 9000,  .Readings = Expect::Zero,     .ConverterReady = false, .TimerReady = true}
     }},
};
// clang-format on

TEST_P(ContractTest, ReadingsKeepTheThresholdsInEveryScenario) {
  for (const ScenarioTimeline& timeline : Timelines) {
    // A new session for each scenario, so neither the time nor the claims of the one before reach
    // it.
    auto s = Open(timeline.Scenario);
    ASSERT_TRUE(s->Ok());
    s->Start();
    for (const Checkpoint& point : timeline.Points) {
      SCOPED_TRACE(std::string(timeline.Scenario) + " at " + std::to_string(point.AtMs) + " ms");
      s->WaitUntilMs(point.AtMs);
      EXPECT_EQ(s->Kapmod().KapmodReady(), point.ConverterReady);
      EXPECT_EQ(s->Ticklib().TicklibReady(), point.TimerReady);
      bool zeroSeen = false;
      // 200 readings cover about 20 ms, so a checkpoint tests a short window and not a single
      // value.
      for (std::uint16_t r : s->Read(200)) {
        switch (point.Readings) {
          case Expect::Below100:
            // The limits leave a gap: a reading from 100 to 500 fits neither Below100 nor
            // Above500, so a value between "no membrane" and "membrane" fails both.
            ASSERT_LT(r, 100);
            break;
          case Expect::Above500:
            ASSERT_GT(r, 500);
            break;
          case Expect::Zero:
            ASSERT_EQ(r, 0);
            break;
          case Expect::Above500OrZero:
            ASSERT_TRUE(r == 0 || r > 500) << r;
            zeroSeen |= r == 0;
            break;
          case Expect::Above500ThenZero:
            // The first 0 switches the rule for the rest of the window: 800, 800, 0, 0 passes,
            // while 800, 0, 800 fails at the third reading.
            if (zeroSeen) {
              ASSERT_EQ(r, 0);
            } else if (r == 0) {
              zeroSeen = true;
            } else {
              ASSERT_GT(r, 500);
            }
            break;
        }
      }
      if (point.Readings == Expect::Above500ThenZero) {
        // Without this a window that stays above 500 to its end would pass, although the converter
        // never went away in it.
        EXPECT_TRUE(zeroSeen);
      }
    }
  }
}

TEST_P(ContractTest, TheMembraneGrowsToAFewNanofaradsInAMinute) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  s->Start();
  // Taken once and subtracted from every mean, so the limits below apply to the membrane alone,
  // without the converter's own baseline.
  const double zero = s->Kapmod().KapmodZero().Get();
  // The mean of 100 readings, a window of about 10 ms. Calls must go forward in time, as the three
  // below do.
  auto meanOver = [&](double atMs) {
    s->WaitUntilMs(atMs);
    double sum = 0;
    for (std::uint16_t r : s->Read(100)) sum += r;
    return sum / 100.0 - zero;
  };
  const double early = meanOver(5500);
  const double later = meanOver(20000);
  const double minute = meanOver(65000);
  // Growth is checked by order as well as by size, since the limits for the first and the last
  // mean say nothing about the one in between.
  EXPECT_LT(early, later);
  EXPECT_LT(later, minute);
  // Raw units are close to picofarads: a membrane of 1 nF at first, 3.5 to 5 nF later.
  EXPECT_GT(early, 700);
  EXPECT_LT(early, 1500);
  EXPECT_GT(minute, 3500);
  EXPECT_LT(minute, 5000);
}

TEST_P(ContractTest, ZeroReadingIsNearTheBaselineAndZeroWhenNotAnswering) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  const double zero = s->Kapmod().KapmodZero().Get();
  EXPECT_GT(zero, 20.0);
  EXPECT_LT(zero, 60.0);
  // A value equal to its own floor is a whole number, so this fails if the fraction is lost on the
  // way through the module interface.
  EXPECT_NE(zero, std::floor(zero)) << "the zero reading is a real number";
  // A second session beside the first: each has its own modules and lock directory, so they do not
  // disturb each other.
  auto dead = Open("not-ready");
  ASSERT_TRUE(dead->Ok());
  EXPECT_EQ(dead->Kapmod().KapmodZero().Get(), 0.0);
}

TEST_P(ContractTest, DelaysMoveTheTimerClockByTheirLength) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  TTicklib& t = s->Ticklib();
  // The clock need not start at 0, so everything below is a difference from this value: 5, then 5
  // + 0.5 + 0.5 = 6, still 6, and at last 106.
  const std::int32_t start = t.TicklibTime();
  t.TicklibDelay(R(5.0));
  EXPECT_EQ(t.TicklibTime() - start, 5);
  t.TicklibDelay(R(0.5));
  t.TicklibDelay(R(0.5));
  EXPECT_EQ(t.TicklibTime() - start, 6) << "fractions of a millisecond add up";
  t.TicklibDelay(R(0.0));
  t.TicklibDelay(R(-20.0));
  EXPECT_EQ(t.TicklibTime() - start, 6) << "zero and negative delays return at once";
  t.TicklibDelay(R(100.0));
  EXPECT_EQ(t.TicklibTime() - start, 106);
}

TEST_P(ContractTest, EachReadingTakesOneConversionTime) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  const std::int32_t start = s->Ticklib().TicklibTime();
  // 100 readings of 0.1 ms make exactly 10 whole milliseconds, so the difference is 10 wherever
  // within a millisecond the count begins.
  s->Read(100);
  EXPECT_EQ(s->Ticklib().TicklibTime() - start, 10) << "0.1 ms per reading";

  // The averaging loop of a tick at the default damping (8 ms) ends after 81 to 90
  // readings, depending on where in a millisecond it starts.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // 0, 3 and 6 extra readings. If the clock stands at a whole millisecond before each of these
    // calls, the loops start 0, 0.3 and 0.6 ms into a millisecond and take 90, 87 and 84 readings.
    s->Read(attempt * 3);  // vary the phase
    const std::int32_t t0 = s->Ticklib().TicklibTime();
    int n = 0;
    // The clock shows whole milliseconds, so the loop ends when it shows 9 more than t0. Started
    // right on a millisecond that takes 9.0 / 0.1 = 90 readings; started 0.9 ms into one it takes
    // 8.1 / 0.1 = 81.
    do {
      s->Kapmod().KapmodRead();
      ++n;
      // Ends the test on a clock that stands still, where the loop would run forever.
      ASSERT_LT(n, 100000) << "the clock does not move";
    } while (s->Ticklib().TicklibTime() - t0 <= 8);
    EXPECT_GE(n, 81);
    EXPECT_LE(n, 90);
  }
}

TEST_P(ContractTest, TheTimerClockOfAnUnpluggedModuleStandsStill) {
  auto s = Open("timer-stops");
  ASSERT_TRUE(s->Ok());
  s->Start();
  // 19 s is still before the stop and 21 s after it, the same two points as in this scenario's
  // timeline.
  s->WaitUntilMs(19000);
  const std::int32_t running = s->Ticklib().TicklibTime();
  s->Delay(10.0);
  EXPECT_EQ(s->Ticklib().TicklibTime() - running, 10);
  // Relies on the session's own count of time, as the timer module can no longer be asked once it
  // has stopped.
  s->WaitUntilMs(21000);
  const std::int32_t stopped = s->Ticklib().TicklibTime();
  s->Delay(1000.0);  // the delay still returns
  s->Read(50);
  // Neither delays nor readings move the stopped clock, though both still return.
  EXPECT_EQ(s->Ticklib().TicklibTime(), stopped);
  EXPECT_FALSE(s->Ticklib().TicklibReady());
}

TEST_P(ContractTest, PrepareAndFinishCanBeRepeated) {
  auto s = Open("normal");
  ASSERT_TRUE(s->Ok());
  // Each round claims again through Start and frees at its end, so a claim or a preparation left
  // over from one round would meet the next.
  for (int run = 0; run < 3; ++run) {
    s->Start();
    s->Read(10);
    s->Kapmod().KapmodSetElectrodes(2);
    s->Delay(10.0);
    s->Kapmod().KapmodFinish();
    s->Kapmod().KapmodClaim("");
    s->Voltan().VoltanClaim("");
    EXPECT_EQ(s->Kapmod().KapmodOwner(), "");
    EXPECT_TRUE(s->Kapmod().KapmodReady());
  }
}

// Makes one copy of each test per entry, named like
// Modules/ContractTest.ElectrodeConfigurations/Loaded. A new implementation needs only a new entry
// in the array.
INSTANTIATE_TEST_SUITE_P(Modules, ContractTest, ::testing::ValuesIn(Implementations),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
