// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The simulated measuring system beyond the contract: the membrane model, the converter's
// scale (so that calibrating it gives its true gain), the noise, and the controls that let
// tests script a run.

#include "drivers/sim/sim_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "drivers/sim/sim_kapmod.h"
#include "drivers/sim/sim_scenario.h"
#include "drivers/sim/sim_ticklib.h"
#include "drivers/sim/sim_voltan.h"
#include "drivers/sim/simulated_modules.h"
#include "drivers/sim/virtual_time.h"

namespace {

// A world in the named scenario on virtual time, claims kept inside it.
struct World {
  // The adjustment works on a copy, so the named scenario stays as it is for the other tests. Sim
  // can be built here because Time's initializer has already run.
  explicit World(const char* name, void (*adjust)(SimScenario&) = nullptr) {
    SimScenario scenario = *FindSimScenario(name);
    if (adjust != nullptr) adjust(scenario);
    Sim = std::make_shared<TSimWorld>(scenario, Time);
  }
  void AdvanceMs(double ms) { Time->AdvanceMillis(ms); }
  // Reading costs virtual time, normally 0.1 ms, so Mean(100) also moves the clock by 10 ms. The
  // count must be above zero, or the division gives NaN.
  double Mean(int count) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += Sim->Read();
    return sum / count;
  }

  std::shared_ptr<TVirtualTime> Time = std::make_shared<TVirtualTime>();
  std::shared_ptr<TSimWorld> Sim;
};

// Switches off noise, wander and zero drift, so that a reading follows from the membrane, stray
// capacitance, gain and zero alone and can be compared exactly.
void Quiet(SimScenario& s) {
  s.NoiseRaw = 0;
  s.WanderPf = 0;
  s.ZeroDriftRaw = 0;
}

TEST(SimWorldTest, EveryNamedScenarioCanBeFoundAndTheDefaultComesFirst) {
  ASSERT_FALSE(SimScenarios().empty());
  EXPECT_EQ(SimScenarios().front().Name, DefaultSimScenario);
  for (const char* name : {"normal", "break", "no-membrane", "not-ready", "busy", "no-3-electrodes",
                           "reference", "timer-stops", "converter-stops", "timer-wrap",
                           "flaky-converter", "slow-read", "unplug-mid-window"}) {
    auto found = FindSimScenario(name);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(found->Name, name);
    EXPECT_FALSE(found->Description.empty()) << name;
  }
  EXPECT_FALSE(FindSimScenario("Normal"));
  EXPECT_FALSE(FindSimScenario(""));
}

TEST(SimWorldTest, NoMembraneBeforeTheConverterIsFirstPrepared) {
  World w("normal");
  // A minute would be ample for a membrane, but its timeline starts with Prepare, which this test
  // leaves out; readings hold little more than the zero and the stray capacitance.
  w.AdvanceMs(60000);
  EXPECT_EQ(w.Sim->MembranePf(), 0.0);
  EXPECT_LT(w.Mean(100), 100.0);
  EXPECT_FALSE(w.Sim->OriginMs());
}

TEST(SimWorldTest, TheMembraneAppearsThenThinsSmoothlyTowardsItsFinalCapacitance) {
  World w("normal", Quiet);
  w.Sim->Prepare();
  // Forming takes 5000 ms from Prepare: at 4999 ms there is still nothing, and one millisecond
  // later exactly StartPf.
  w.AdvanceMs(4999);
  EXPECT_EQ(w.Sim->MembranePf(), 0.0);
  w.AdvanceMs(1);
  const SimScenario& s = w.Sim->Scenario();
  EXPECT_DOUBLE_EQ(w.Sim->MembranePf(), s.StartPf);
  double previous = w.Sim->MembranePf();
  for (int second = 1; second <= 60; ++second) {
    w.AdvanceMs(1000);
    const double now = w.Sim->MembranePf();
    EXPECT_GT(now, previous) << second << " s after forming";
    EXPECT_LT(now - previous, 200.0) << "no jumps while thinning";
    previous = now;
  }
  EXPECT_GT(previous, 0.95 * s.FinalPf) << "nearly thinned out after a minute";
  EXPECT_LT(previous, s.FinalPf);
}

TEST(SimWorldTest, ABrokenMembraneFormsAnewAtTheNextStartButALivingOneGoesOn) {
  World w("break", Quiet);
  w.Sim->Prepare();
  w.AdvanceMs(20000);
  const double living = w.Sim->MembranePf();
  ASSERT_GT(living, 0.0);
  w.Sim->Prepare();  // a new run while the membrane lives: its timeline goes on
  EXPECT_DOUBLE_EQ(w.Sim->MembranePf(), living);
  // 20 s plus 25 s. Had the second Prepare restarted the timeline, the membrane would be only 25 s
  // old here.
  w.AdvanceMs(25000);  // 45 s after the first start: broken
  EXPECT_EQ(w.Sim->MembranePf(), 0.0);
  EXPECT_LT(w.Mean(50), 100.0);
  w.Sim->Prepare();
  EXPECT_EQ(w.Sim->MembranePf(), 0.0);
  w.AdvanceMs(5000);
  EXPECT_DOUBLE_EQ(w.Sim->MembranePf(), w.Sim->Scenario().StartPf);
}

TEST(SimWorldTest, AReadingIsTheZeroPlusTheCapacitanceOverTheGain) {
  World w("normal", Quiet);
  const SimScenario& s = w.Sim->Scenario();
  w.Sim->Prepare();
  w.AdvanceMs(30000);
  const std::uint16_t reading = w.Sim->Read();
  const double expected = s.ZeroRaw + (s.StrayPf + w.Sim->MembranePf()) / s.GainPfPerRaw;
  EXPECT_EQ(reading, static_cast<std::uint16_t>(std::nearbyint(expected)));
  EXPECT_DOUBLE_EQ(w.Sim->Zero(), s.ZeroRaw);
  EXPECT_NE(s.GainPfPerRaw, 1.0) << "the neutral calibration must not be right by chance";
}

TEST(SimWorldTest, ReadingsStayWithinTheConverterRange) {
  for (double pf : {-1e6, 1e9}) {
    World w("reference", Quiet);
    SimScenario s = w.Sim->Scenario();
    s.ReferencePf = pf;
    TSimWorld extreme(s, w.Time);
    EXPECT_EQ(extreme.Read(), pf < 0 ? 0 : 65535) << pf;
  }
}

// The calibration procedures as the program runs them, on the simulated converter: zeroing
// with nothing connected, then the range calibration on the 10 nF reference capacitor,
// recover the converter's true gain; the neutral gain of 1 would be wrong by 8 %.
TEST(SimWorldTest, CalibratingTheSimulatedConverterRecoversItsTrueGain) {
  // Returns the mean reading above the zero, in raw units. The zero is taken first, before
  // Prepare, and the 1000 readings, 0.5 ms of delay plus 0.1 ms of conversion apart, average the
  // noise over 600 ms.
  auto procedure = [](TSimWorld& w) {
    w.SetOutputA(0.05);
    w.SetOutputB(0.0);
    w.Delay(50);
    const double z = w.Zero();
    w.SetElectrodes(2);
    w.Prepare();
    w.Delay(100);
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
      w.Delay(0.5);
      sum += w.Read();
    }
    return sum / 1000.0 - z;
  };
  World empty("no-membrane");
  // With nothing connected, what remains above the zero is the stray capacitance. The same amount
  // sits in the reference run, so subtracting it there leaves the capacitor alone.
  const double offset = procedure(*empty.Sim);
  const SimScenario& s = empty.Sim->Scenario();
  EXPECT_NEAR(offset, s.StrayPf / s.GainPfPerRaw, 0.5);

  World reference("reference");
  const double c = 10.0;  // nF
  const double net = procedure(*reference.Sim) - offset;
  // 10 nF is 10000 pF, and dividing by the net raw units gives picofarads per unit. A net of 9260,
  // say, would mean a gain of about 1.08.
  const double gain = c * 1000.0 / net;
  EXPECT_NEAR(gain, s.GainPfPerRaw, 0.002);
  const double neutralReadingNf = net * 1.0 * 0.001;
  EXPECT_GT(std::abs(neutralReadingNf - c) / c, 0.05);
}

TEST(SimWorldTest, NoiseIsRealisticAndReproducible) {
  auto sample = [](std::uint64_t seed) {
    // w lends its clock and scenario only; the readings come from the second world with the chosen
    // seed, so both calls with seed 7 start from the same state.
    World w("normal", [](SimScenario&) {});
    SimScenario s = w.Sim->Scenario();
    s.Seed = seed;
    TSimWorld world(s, w.Time);
    world.Prepare();
    // Near the end of thinning the capacitance hardly moves during the 2000 readings (200 ms), so
    // the spread measured below is mostly noise rather than growth.
    w.AdvanceMs(60000);
    std::vector<double> values;
    for (int i = 0; i < 2000; ++i) values.push_back(world.Read());
    return values;
  };
  const std::vector<double> a = sample(7);
  EXPECT_EQ(a, sample(7)) << "the same seed gives the same readings";
  EXPECT_NE(a, sample(8));
  double mean = 0;
  for (double v : a) mean += v;
  mean /= a.size();
  double variance = 0;
  for (double v : a) variance += (v - mean) * (v - mean);
  const double deviation = std::sqrt(variance / a.size());
  // A few raw units (a few picofarads) on a membrane of about 4 nF.
  EXPECT_GT(deviation, 0.5);
  EXPECT_LT(deviation, 6.0);
}

TEST(SimWorldTest, ScriptedReadingsAndFaults) {
  World w("normal");
  w.Sim->ForceReading(777);
  EXPECT_EQ(w.Sim->Read(), 777);
  w.Sim->ForceReading(std::nullopt);
  EXPECT_LT(w.Sim->Read(), 100);

  w.Sim->SetConverterAnswering(false);
  EXPECT_FALSE(w.Sim->ConverterReady());
  const double before = w.Sim->NowMs();
  EXPECT_EQ(w.Sim->Read(), 0);
  EXPECT_DOUBLE_EQ(w.Sim->NowMs() - before, 0.1) << "a silent converter still takes its time";
  EXPECT_EQ(w.Sim->Zero(), 0.0);
  w.Sim->SetConverterAnswering(std::nullopt);
  EXPECT_TRUE(w.Sim->ConverterReady());

  w.Sim->SetForeignOwner("Lab monitor");
  EXPECT_EQ(w.Sim->ConverterOwner(), "Lab monitor");
  EXPECT_EQ(w.Sim->VoltageOwner(), "Lab monitor");
}

TEST(SimWorldTest, AStoppedTimerResumesWithoutAJump) {
  World w("normal");
  w.AdvanceMs(1000);
  w.Sim->SetTimerRunning(false);
  EXPECT_FALSE(w.Sim->TimerReady());
  w.AdvanceMs(500);
  // The clock stands at 1500 ms, but the timer froze at 1000. The 500 ms are dropped for good:
  // after 20 ms more it shows 1020, not 1520.
  EXPECT_EQ(w.Sim->TimerMillis(), 1000);
  w.Sim->SetTimerRunning(true);
  EXPECT_TRUE(w.Sim->TimerReady());
  EXPECT_EQ(w.Sim->TimerMillis(), 1000);
  w.AdvanceMs(20);
  EXPECT_EQ(w.Sim->TimerMillis(), 1020);
}

TEST(SimWorldTest, TheTimerWrapsLikeASigned32BitCounter) {
  World w("normal");
  w.Time->Advance(std::int64_t{2147483647} * 1000);
  EXPECT_EQ(w.Sim->TimerMillis(), 2147483647);
  w.AdvanceMs(1);
  EXPECT_EQ(w.Sim->TimerMillis(), -2147483647 - 1);
  // The program compares differences, which stay right across the wrap.
  const std::int32_t before = w.Sim->TimerMillis();
  w.Sim->Delay(5);
  // Subtracting as unsigned keeps the overflow defined. From 2147483645 to -2147483646, for
  // example, the result is 5.
  EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(w.Sim->TimerMillis()) -
                                      static_cast<std::uint32_t>(before)),
            5);
}

// ---- What real modules do now and then

TEST(SimWorldTest, TimerWrapStartsTwentySecondsBeforeTheWrap) {
  World w("timer-wrap");
  // The start is 2147463648; 19999 ms lead to the largest value and the next one wraps, 20000 ms
  // in all.
  EXPECT_EQ(w.Sim->TimerMillis(), 2147483647 - 19999);
  w.AdvanceMs(19999);
  EXPECT_EQ(w.Sim->TimerMillis(), 2147483647);
  w.AdvanceMs(1);
  EXPECT_EQ(w.Sim->TimerMillis(), -2147483647 - 1);
  w.AdvanceMs(1000);
  EXPECT_EQ(w.Sim->TimerMillis(), -2147483647 - 1 + 1000);
}

TEST(SimWorldTest, FlakyConverterDropsOutForThreeMillisecondsEvery400Readings) {
  World w("flaky-converter", Quiet);
  for (int i = 0; i < 1000; ++i) ASSERT_LT(w.Sim->Read(), 100) << "no drop before the start";
  w.Sim->Prepare();
  w.AdvanceMs(6000);
  // Readings of 0.1 ms: each drop is the 30 readings of its 3 ms, then the membrane again.
  std::vector<int> runs;  // lengths of the runs of zeros
  int run = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::uint16_t r = w.Sim->Read();
    if (r == 0) {
      EXPECT_FALSE(w.Sim->ConverterReady()) << "not ready during a drop";
      ++run;
      continue;
    }
    EXPECT_GT(r, 500);
    // A run is stored when the readings return, so one cut off by the end of the loop is not
    // counted and cannot spoil the comparison with 30.
    if (run > 0) runs.push_back(run);
    run = 0;
  }
  // An empty list would pass this comparison, hence the count after it. Even if the 30 zeros come
  // on top of 400 good readings, 9 x 430 = 3870 fits in 4000.
  EXPECT_EQ(runs, std::vector<int>(runs.size(), 30));
  EXPECT_GE(runs.size(), 9u);
  EXPECT_TRUE(w.Sim->ConverterReady());
  // A drop also passes without readings.
  for (int i = 0; i < 399 && w.Sim->Read() != 0;) ++i;
  EXPECT_FALSE(w.Sim->ConverterReady());
  w.AdvanceMs(3);
  EXPECT_TRUE(w.Sim->ConverterReady());
  EXPECT_GT(w.Sim->Read(), 500);
}

TEST(SimWorldTest, SlowReadBlocksOnceForThreeSeconds) {
  World w("slow-read", Quiet);
  w.Sim->Prepare();
  // Starts 0.2 ms short of 7 s so that the loop crosses it at a known reading. The block adds 3000
  // ms to that reading's own 0.1 ms, and the later ones are normal again.
  w.AdvanceMs(6999.8);
  std::vector<double> took;
  for (int i = 0; i < 5; ++i) {
    const double before = w.Sim->NowMs();
    EXPECT_GT(w.Sim->Read(), 500);
    took.push_back(w.Sim->NowMs() - before);
  }
  // 6999.9 and 7000.0 after the start: the second reading is the first at 7 s.
  EXPECT_NEAR(took[0], 0.1, 1e-9);
  EXPECT_NEAR(took[1], 3000.1, 1e-9);
  for (int i = 2; i < 5; ++i) EXPECT_NEAR(took[i], 0.1, 1e-9) << i;
}

TEST(SimWorldTest, UnpluggedMidWindowAnswersSevenReadingsThenStaysAway) {
  World w("unplug-mid-window", Quiet);
  w.Sim->Prepare();
  w.AdvanceMs(6000);
  EXPECT_GT(w.Sim->Read(), 500);
  w.AdvanceMs(1000);
  // About 7000.1 ms after Prepare, past 7 s, yet still ready: the loss is counted in readings,
  // seven of them.
  EXPECT_TRUE(w.Sim->ConverterReady()) << "it goes away while it is read";
  for (int i = 0; i < 7; ++i) EXPECT_GT(w.Sim->Read(), 500) << i;
  EXPECT_FALSE(w.Sim->ConverterReady());
  EXPECT_EQ(w.Sim->Read(), 0);
  EXPECT_EQ(w.Sim->Zero(), 0.0);
  w.AdvanceMs(600000);
  EXPECT_FALSE(w.Sim->ConverterReady());
  EXPECT_EQ(w.Sim->Read(), 0);
}

TEST(SimWorldTest, HugeAndInvalidDelaysDoNotBreakTheClock) {
  World w("normal");
  // Neither NaN nor a negative delay may move the clock, since virtual time only goes forward.
  w.Sim->Delay(std::nan(""));
  w.Sim->Delay(-1e300);
  EXPECT_EQ(w.Sim->NowMs(), 0.0);
  w.Sim->Delay(1e300);  // bounded to the 32-bit millisecond range
  EXPECT_NEAR(w.Sim->NowMs(), 2147483647.0, 1.0);
}

TEST(SimWorldTest, AMissingConfigurationIsIgnored) {
  World w("no-3-electrodes");
  w.Sim->SetElectrodes(4);
  // This scenario lacks 3 electrodes, so the request is refused and 4 stays in force; 2 is
  // accepted afterwards.
  w.Sim->SetElectrodes(3);
  EXPECT_EQ(w.Sim->Electrodes(), 4);
  w.Sim->SetElectrodes(2);
  EXPECT_EQ(w.Sim->Electrodes(), 2);
}

TEST(SimWorldTest, TheModuleObjectsShareOneWorldAndConvertReals) {
  World w("normal", Quiet);
  ModuleSet m = MakeSimulatedModules(w.Sim);
  EXPECT_EQ(m.Origin, "simulated (normal)");
  m.Voltan->VoltanSetOutputA(WriteReal6(0.05));
  m.Voltan->VoltanSetOutputB(WriteReal6(-1.5));
  // 0.05 has no exact binary form and loses digits as a Real6, so it is compared with its rounded
  // value; -1.5 is exact.
  EXPECT_DOUBLE_EQ(w.Sim->OutputA(), RoundReal6(0.05));
  EXPECT_DOUBLE_EQ(w.Sim->OutputB(), -1.5);
  EXPECT_EQ(m.Kapmod->KapmodZero(), WriteReal6(w.Sim->Zero()));
  m.Kapmod->KapmodPrepare();
  EXPECT_TRUE(w.Sim->Prepared());
  // Time passed through Ticklib must make the membrane in the world Kapmod reads from: 5000 ms is
  // just when it forms. The time is checked before KapmodRead adds 0.1 ms.
  m.Ticklib->TicklibDelay(WriteReal6(5000));
  EXPECT_EQ(m.Ticklib->TicklibTime(), 5000);
  EXPECT_GT(m.Kapmod->KapmodRead(), 500) << "the membrane of the converter's world";
  m.Kapmod->KapmodFinish();
  EXPECT_FALSE(w.Sim->Prepared());
}

}  // namespace
