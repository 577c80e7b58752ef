// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// What run control tells the experiment's observers (the window's recording journal): the
// beginning of each recording, new or continued, with the experiment as it then is, and
// every stored point with its index, once, after it is in the collection; nothing for the
// readings of a pause or of monitoring, nothing for a point the collection refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.h"

namespace {

using Events = std::vector<std::string>;

// Notes each call with what the experiment holds at that moment.
class TRecordingObserver final : public TExperimentObserver {
 public:
  void RecordingBegun(const Experiment& e, bool continued) override {
    Log.push_back(std::string(continued ? "continued" : "new") + " points " +
                  std::to_string(e.Data.Count()) + " at " + e.Method.TimeText.Get());
  }
  void PointStored(const Experiment& e, int index) override {
    Log.push_back("point " + std::to_string(index) + " of " + std::to_string(e.Data.Count()));
    Stored.push_back(e.Data.At(index));
  }
  void PointChanged(const Experiment&, int index) override {
    Log.push_back("changed " + std::to_string(index));
  }
  void MethodChanged(const Experiment&) override { Log.push_back("method"); }
  void MarkAdded(const Experiment&, std::size_t position) override {
    Log.push_back("mark " + std::to_string(position));
  }
  void Saved(const Experiment&, const std::filesystem::path&, bool) override {
    Log.push_back("saved");
  }
  void Discarded(const Experiment&) override { Log.push_back("discarded"); }

  Events Log;
  DataCollection::PointVector Stored;
};

class RunObserver : public RunFixture {
 protected:
  RunObserver() { Exp.Observers = {&Observer}; }
  TRecordingObserver Observer;
};

TEST_F(RunObserver, HearsEachRecordingBegunAndEveryStoredPoint) {
  Clock.DateTime = {2024, 6, 11, 9, 30, 0};
  ASSERT_EQ(Control.Run(), CommandOutcome::Done);
  FireTimer();
  FireTimer();
  // Paused, then monitoring: readings, but no points.
  Control.Pause();
  FireTimer();
  Control.Stop();
  Control.Pause();
  FireTimer();
  Control.Stop();
  Clock.DateTime = {2024, 6, 11, 9, 45, 0};
  ASSERT_EQ(Control.Continue(), CommandOutcome::Done);
  FireTimer();

  EXPECT_EQ(Observer.Log, (Events{"new points 0 at 9:30:00", "point 0 of 1", "point 1 of 2",
                                  "continued points 2 at 9:30:00, 9:45:00", "point 2 of 3"}));
  EXPECT_EQ(Observer.Stored, Exp.Data.All());
}

TEST_F(RunObserver, APointTheCollectionRefusesIsNotTold) {
  Exp.Data = DataCollection(2, 0);
  ASSERT_EQ(Control.Continue(), CommandOutcome::Done);
  EXPECT_EQ(RunUntilStopped(10), 3);
  EXPECT_EQ(Exp.Data.Count(), 2);
  EXPECT_EQ(Observer.Log,
            (Events{"continued points 0 at , 9:05:07", "point 0 of 1", "point 1 of 2"}));
}

// The experiment's own calls, with and without observers: what changes the points counts
// as unsaved, a save as saved.
TEST_F(RunObserver, TheExperimentForwardsItsNotesAndStoresOnlyWhatFits) {
  Exp.Data = DataCollection(1, 0);
  EXPECT_TRUE(Exp.StorePoint(TDataPoint(0.1, 900.0)));
  EXPECT_TRUE(Exp.DataModified);
  EXPECT_FALSE(Exp.StorePoint(TDataPoint(0.2, 901.0)));
  Exp.NoteSaved("a.frm", false);
  EXPECT_FALSE(Exp.DataModified);
  Exp.ChangePoint(0, WriteReal6(950.0));
  EXPECT_TRUE(Exp.DataModified);
  EXPECT_EQ(Exp.Data.At(0).Capacitance.Get(), 950.0);
  Exp.NoteMethodChanged();
  Exp.NoteDiscarded();
  EXPECT_EQ(Observer.Log, (Events{"point 0 of 1", "saved", "changed 0", "method", "discarded"}));

  Exp.Observers.clear();
  Exp.Data.Clear();
  EXPECT_TRUE(Exp.StorePoint(TDataPoint(0.1, 900.0)));
  Exp.NoteDiscarded();
  EXPECT_EQ(Observer.Log.size(), 5u);
}

}  // namespace
