// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Parsing both axes from the method's texts: each axis from its own pair, and a pair that
// does not parse keeps its axis while the other is still parsed; a new experiment's axes
// are the default method's. The event marks in time order, the unsaved flag as each
// change of the points or marks leaves it, and each change told to every observer in the
// order of the list.

#include "experiment/experiment.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Texts {
  const char* Min;
  const char* Max;
};

struct Range {
  double Low;
  double High;
};

struct AxesCase {
  const char* Name;
  Texts Time;
  Texts Capacitance;
  bool TimeParsed;
  bool CapacitanceParsed;
  Range TimeAfter;         // seconds
  Range CapacitanceAfter;  // picofarads
  friend void PrintTo(const AxesCase& c, std::ostream* os) { *os << c.Name; }
};

// The ranges before the parse, so that a kept range shows.
constexpr Range TimeBefore{-1.0, 7.0};
constexpr Range CapacitanceBefore{-2.0, 9.0};

class ParseAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(ParseAxes, TakesEachAxisFromItsTexts) {
  const AxesCase& c = GetParam();
  Experiment e;
  e.TimeAxis.Low = TimeBefore.Low;
  e.TimeAxis.High = TimeBefore.High;
  e.CapacitanceAxis.Low = CapacitanceBefore.Low;
  e.CapacitanceAxis.High = CapacitanceBefore.High;
  e.Method.TimeTexts = MakeAxisTexts(c.Time.Min, c.Time.Max);
  e.Method.CapTexts = MakeAxisTexts(c.Capacitance.Min, c.Capacitance.Max);
  const AxesParsed parsed = e.ParseAxes();
  EXPECT_EQ(parsed.Time, c.TimeParsed);
  EXPECT_EQ(parsed.Capacitance, c.CapacitanceParsed);
  EXPECT_EQ(static_cast<bool>(parsed), c.TimeParsed && c.CapacitanceParsed);
  EXPECT_DOUBLE_EQ(e.TimeAxis.Low, c.TimeAfter.Low);
  EXPECT_DOUBLE_EQ(e.TimeAxis.High, c.TimeAfter.High);
  EXPECT_DOUBLE_EQ(e.CapacitanceAxis.Low, c.CapacitanceAfter.Low);
  EXPECT_DOUBLE_EQ(e.CapacitanceAxis.High, c.CapacitanceAfter.High);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ParseAxes,
    ::testing::Values(
        AxesCase{"Both", {"10 s", "2 min"}, {"1 nF", "3 nF"}, true, true, {10, 120}, {1000, 3000}},
        AxesCase{"TimeRefused", {"0", "abc"}, {"0", "5 nF"}, false, true, TimeBefore, {0, 5000}},
        // Equal limits are refused.
        AxesCase{"CapacitanceRefused",
                 {"0", "100 s"},
                 {"5 nF", "5 nF"},
                 true,
                 false,
                 {0, 100},
                 CapacitanceBefore}),
    [](const auto& info) { return std::string(info.param.Name); });

// Texts that never parse leave the axes a new experiment starts with: those of the default
// method, so that a method read from outside always has a range to draw on.
TEST(ExperimentAxes, ANewExperimentHasTheDefaultMethodsAxes) {
  Experiment e;
  e.Method.TimeTexts = MakeAxisTexts("0", "100");
  e.Method.CapTexts = MakeAxisTexts("5 mins", "5 nF");
  EXPECT_FALSE(e.ParseAxes().Time);
  EXPECT_FALSE(e.ParseAxes().Capacitance);
  Experiment defaults;
  defaults.Method = DefaultMethodRecord();
  EXPECT_TRUE(defaults.ParseAxes());
  for (const Experiment* x : {&e, &defaults}) {
    EXPECT_EQ(x->TimeAxis.Low, 0);
    EXPECT_EQ(x->TimeAxis.High, 100);
    EXPECT_EQ(x->TimeAxis.UnitName, "s");
    EXPECT_EQ(x->TimeAxis.Decimals, 1);
    EXPECT_EQ(x->CapacitanceAxis.Low, 0);
    EXPECT_EQ(x->CapacitanceAxis.High, 5000);
    EXPECT_EQ(x->CapacitanceAxis.UnitName, "nF");
    EXPECT_EQ(x->CapacitanceAxis.Decimals, 3);
  }
}

}  // namespace

namespace {

EventMark MarkAt(double time, const char* text) {
  EventMark m;
  m.Time = WriteReal6(time);
  m.Text = text;
  return m;
}

// Marks stay in time order whatever order they are made in; marks of one time keep the
// order they were made in; each is a change the save question asks about.
TEST(ExperimentMarks, KeptInTimeOrderAndCountedAsAChange) {
  Experiment e;
  EXPECT_EQ(e.AddMark(MarkAt(5, "b")), 0u);
  EXPECT_TRUE(e.DataModified);
  e.DataModified = false;
  EXPECT_EQ(e.AddMark(MarkAt(2, "a")), 0u);
  EXPECT_EQ(e.AddMark(MarkAt(5, "c")), 2u);
  EXPECT_EQ(e.AddMark(MarkAt(9, "d")), 3u);
  EXPECT_EQ(e.AddMark(MarkAt(5, "e")), 3u);
  EXPECT_TRUE(e.DataModified);
  std::string order;
  for (const EventMark& m : e.Marks) order += m.Text;
  EXPECT_EQ(order, "abced");
}

// Whatever changes the points or the marks says itself whether they are unsaved: nobody
// sets the flag beside it.
struct DataFlagCase {
  const char* Name;
  std::function<void(Experiment&)> Change;
  bool Modified;  // DataModified afterwards, whatever it was before
  friend void PrintTo(const DataFlagCase& c, std::ostream* os) { *os << c.Name; }
};

class DataFlag : public ::testing::TestWithParam<DataFlagCase> {};

TEST_P(DataFlag, SetOrClearedByTheChangeItself) {
  for (const bool before : {false, true}) {
    Experiment e;
    ASSERT_TRUE(e.StorePoint(TDataPoint(1, 1000)));
    e.DataModified = before;
    GetParam().Change(e);
    EXPECT_EQ(e.DataModified, GetParam().Modified) << "before: " << before;
  }
}

DataCollection OnePoint() {
  DataCollection data;
  data.Add(TDataPoint(3, 1200));
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DataFlag,
    ::testing::Values(
        DataFlagCase{"PointStored", [](Experiment& e) { e.StorePoint(TDataPoint(2, 1100)); }, true},
        DataFlagCase{"PointChanged", [](Experiment& e) { e.ChangePoint(0, WriteReal6(900)); },
                     true},
        DataFlagCase{"MarkMade", [](Experiment& e) { e.AddMark(MarkAt(1, "m")); }, true},
        DataFlagCase{"UnsavedDataTaken",
                     [](Experiment& e) { e.TakeUnsavedData(OnePoint(), {MarkAt(3, "m")}); }, true},
        DataFlagCase{"DataReplaced", [](Experiment& e) { e.ReplaceData(OnePoint()); }, false},
        DataFlagCase{"Saved", [](Experiment& e) { e.NoteSaved("a.frm", true); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Notes each call it hears, with its name and whether the data was unsaved at that moment.
class TNotingObserver final : public TExperimentObserver {
 public:
  TNotingObserver(std::string name, std::vector<std::string>& log)
      : Name(std::move(name)), Log(log) {}

  void RecordingBegun(const Experiment& e, bool continued) override {
    Note(e, continued ? "continued" : "new run");
  }
  void PointStored(const Experiment& e, int index) override {
    Note(e, "point " + std::to_string(index) + " of " + std::to_string(e.Data.Count()));
  }
  void PointChanged(const Experiment& e, int index) override {
    Note(e, "changed " + std::to_string(index) + " to " +
                std::to_string(static_cast<int>(e.Data.At(index).Capacitance.Get())));
  }
  void DataReplaced(const Experiment& e) override {
    Note(e, "replaced by " + std::to_string(e.Data.Count()) + " points " +
                std::to_string(e.Marks.size()) + " marks");
  }
  void MethodChanged(const Experiment& e) override { Note(e, "method"); }
  void MarkAdded(const Experiment& e, std::size_t position) override {
    Note(e, "mark " + std::to_string(position) + " " + e.Marks[position].Text);
  }
  void MarkReplaced(const Experiment& e, std::size_t position) override {
    Note(e, "mark " + std::to_string(position) + " now " + e.Marks[position].Text + " of " +
                std::to_string(e.Marks.size()));
  }
  void MarkRemoved(const Experiment& e, const EventMark& mark) override {
    Note(e, "mark " + mark.Text + " removed, " + std::to_string(e.Marks.size()) + " left");
  }
  void Saved(const Experiment& e, const std::filesystem::path& file, bool) override {
    Note(e, "saved " + file.string());
  }
  void Discarded(const Experiment& e) override { Note(e, "discarded"); }

 private:
  void Note(const Experiment& e, const std::string& what) {
    Log.push_back(Name + ": " + what + (e.DataModified ? ", unsaved" : ""));
  }

  std::string Name;
  std::vector<std::string>& Log;
};

struct TellCase {
  const char* Name;
  std::function<void(Experiment&)> Change;
  const char* Told;  // what each observer hears
  friend void PrintTo(const TellCase& c, std::ostream* os) { *os << c.Name; }
};

class ToldObservers : public ::testing::TestWithParam<TellCase> {};

TEST_P(ToldObservers, HearEachChangeInTheOrderOfTheList) {
  std::vector<std::string> log;
  TNotingObserver journal("journal", log);
  TNotingObserver graph("graph", log);
  TNotingObserver summary("summary", log);
  Experiment e;
  ASSERT_TRUE(e.StorePoint(TDataPoint(1, 1000)));
  e.AddMark(MarkAt(0.5, "first"));
  e.DataModified = false;
  e.Observers = {&journal, &graph, &summary};
  GetParam().Change(e);
  const std::string told = GetParam().Told;
  EXPECT_EQ(log,
            (std::vector<std::string>{"journal: " + told, "graph: " + told, "summary: " + told}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ToldObservers,
    ::testing::Values(
        TellCase{"PointStored", [](Experiment& e) { e.StorePoint(TDataPoint(2, 1100)); },
                 "point 1 of 2, unsaved"},
        TellCase{"PointChanged", [](Experiment& e) { e.ChangePoint(0, WriteReal6(900)); },
                 "changed 0 to 900, unsaved"},
        TellCase{"MarkMade", [](Experiment& e) { e.AddMark(MarkAt(1, "m")); }, "mark 1 m, unsaved"},
        TellCase{"MarkReplaced", [](Experiment& e) { e.ReplaceMark(0, MarkAt(7, "other")); },
                 "mark 0 now other of 1, unsaved"},
        TellCase{"MarkRemoved", [](Experiment& e) { e.RemoveMark(0); },
                 "mark first removed, 0 left, unsaved"},
        TellCase{"UnsavedDataTaken",
                 [](Experiment& e) { e.TakeUnsavedData(OnePoint(), {MarkAt(3, "m")}); },
                 "replaced by 1 points 1 marks, unsaved"},
        TellCase{"DataReplaced", [](Experiment& e) { e.ReplaceData(DataCollection()); },
                 "replaced by 0 points 0 marks"},
        TellCase{"MethodNoted", [](Experiment& e) { e.NoteMethodChanged(); }, "method"},
        TellCase{"RecordingBegun", [](Experiment& e) { e.NoteRecordingBegun(true); }, "continued"},
        TellCase{"Saved", [](Experiment& e) { e.NoteSaved("a.frm", true); }, "saved a.frm"},
        TellCase{"Discarded", [](Experiment& e) { e.NoteDiscarded(); }, "discarded"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
