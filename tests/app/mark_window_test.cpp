// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Event marks through the window on the simulated modules and their virtual time: E and
// the item "Mark event..." open the entry while recording, paused or stopped with points;
// the run and its ticks go on while the user types; Enter keeps the mark with the moment
// of E, Escape drops it; the marks on the back buffer after the live drawing, a repaint, a
// zoom and a resize; what clears them and what counts them as a change. A view of the
// recording added to the window's experiment hears the points and marks after the journal
// and the graph.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/ui/event_mark_entry.h"
#include "app/main_menu.h"
#include "app/window_journal.h"
#include "app/window_layout.h"
#include "experiment/experiment_observer.h"
#include "graph/event_mark_drawing.h"
#include "graph/qt_color.h"
#include "journal/journal_writer.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"
#include "units/axis_range.h"

namespace {

// A colour nothing else on the graph has.
constexpr Color MarkBlue = 0x00C06000;

class MarkWindowTest : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    MakeSim();
    // No mark lines of the grid: a column of the mark colour is an event mark.
    Exp().Options.MarkType.Set(MarkNone);
    Exp().Options.MarkColor.Set(MarkBlue);
    Graph().Repaint();
  }

  TEventMarkEntry& Entry() const { return Access::MarkEntry(*Window); }
  QLineEdit& Field() const { return Entry().Field(); }
  std::string Status(int id) const { return Texts().StatusText(id); }
  int Count() const { return std::stoi(Status(StatusCount)); }

  // A key typed where the keyboard focus is, as the user types it.
  void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }
  // E pressed on the window without moving the timer's next due time.
  void PressE() { QTest::keyClick(Window.get(), Qt::Key_E); }

  Color Pixel(int x, int y) const { return ToColorRef(Graph().BackBuffer().pixel(x, y)); }
  // Pixels of the mark colour in column x, inside the plot.
  int MarkPixels(int x) const {
    const CanvasRect& plot = Graph().View().PlotRect();
    int n = 0;
    for (int y = plot.Top + 1; y < plot.Bottom - 1; ++y) n += Pixel(x, y) == MarkBlue;
    return n;
  }
  int MarkColumn(const EventMark& mark) const {
    return Graph().View().TimeToX(mark.Time.Get(), Exp().TimeAxis);
  }
  // The dashed line of a mark in column x, and none beside it.
  void ExpectMarkLine(int x) const {
    const int height = Graph().View().PlotRect().Bottom - Graph().View().PlotRect().Top;
    EXPECT_GT(MarkPixels(x), height / 2) << "column " << x;
    EXPECT_LT(MarkPixels(x), height - 4) << "column " << x << " is not dashed";
    EXPECT_EQ(MarkPixels(x - 2), 0) << "column " << x - 2;
    EXPECT_EQ(MarkPixels(x + 2), 0) << "column " << x + 2;
  }
  // Something drawn in the text row right of a mark's line.
  bool TextRightOf(int x) const {
    const CanvasRect& plot = Graph().View().PlotRect();
    const Color background = Exp().Options.BackgroundColor.Get();
    for (int y = plot.Top + 2; y < plot.Top + 16; ++y) {
      for (int dx = 3; dx < 40; ++dx) {
        if (Pixel(x + dx, y) != background) return true;
      }
    }
    return false;
  }

  // The entry whole inside the client area, clear of the buttons and of the label
  // "Simulated modules".
  void ExpectWhollyShown() const {
    const QRect entry = Entry().geometry();
    EXPECT_TRUE(Entry().IsWhollyShown());
    EXPECT_TRUE(Client().rect().contains(entry))
        << entry.x() << "," << entry.y() << " " << entry.width() << "x" << entry.height();
    EXPECT_GE(entry.width(), 100);
    const auto* label = Client().findChild<QWidget*>(QStringLiteral("simulation"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    EXPECT_FALSE(entry.intersects(label->geometry()));
    const ButtonResource& last = MainButtons.back();
    EXPECT_FALSE(entry.intersects(QRect(last.X, ButtonY, ButtonWidth, ButtonHeight)));
  }

  void Record(int ticks) {
    Key(Qt::Key_R);
    ASSERT_EQ(RunState(), RunStateCode::Recording);
    ASSERT_EQ(FireTimers(ticks), ticks);
  }
};

TEST_F(MarkWindowTest, EWhileRecordingTheRunGoesOnWhileTheUserTypesAndEnterKeepsTheMoment) {
  Record(5);
  // E at the moment the next tick falls due: that tick shows the moment in field 902.
  AdvanceToTimer();
  PressE();
  ASSERT_TRUE(Entry().IsOpen());
  ExpectWhollyShown();
  EXPECT_EQ(Entry().y(), 23);  // in the tool strip, as wide as the client leaves it
  EXPECT_EQ(Entry().geometry().right(), Client().width() - 3);
  EXPECT_EQ(QApplication::focusWidget(), &Field());
  const std::string prefilled = Field().text().toStdString();
  EXPECT_EQ(Field().selectedText(), Field().text());
  EXPECT_TRUE(Exp().Marks.empty());
  FireTimer();
  EXPECT_EQ(Status(StatusTime), prefilled);
  const Real6 pressedAt = Exp().Data.At(5).Time;

  // The user types; each key between two ticks. The letters of the run keys are text here.
  int count = Count();
  for (const Qt::Key key :
       {Qt::Key_S, Qt::Key_O, Qt::Key_L, Qt::Key_V, Qt::Key_E, Qt::Key_R, Qt::Key_P, Qt::Key_C}) {
    Type(key);
    FireTimer();
    EXPECT_EQ(RunState(), RunStateCode::Recording);
    EXPECT_EQ(Count(), count + 1);
    count = Count();
  }
  EXPECT_EQ(Field().text().toStdString(), "solverpc");
  Type(Qt::Key_Return);

  ASSERT_EQ(Exp().Marks.size(), 1u);
  const EventMark& mark = Exp().Marks[0];
  EXPECT_EQ(mark.Time, pressedAt);
  EXPECT_EQ(mark.PointIndex, 4);  // the latest point when E was pressed
  EXPECT_EQ(mark.Text, "solverpc");
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_EQ(QApplication::focusWidget(), &Client());
  // Drawn at once, beside the live curve; the run goes on.
  ExpectMarkLine(MarkColumn(mark));
  EXPECT_TRUE(TextRightOf(MarkColumn(mark)));
  FireTimer();
  EXPECT_EQ(Count(), count + 1);
  EXPECT_EQ(RunState(), RunStateCode::Recording);
}

// A window narrower than the tool strip needs: the entry comes below the strip, whole, and
// what the user types there is the mark's text. The client area is made smaller than the
// window's rows need (as on a small screen, where the least size gives way to the screen).
TEST_F(MarkWindowTest, InANarrowWindowTheEntryIsWholeAndTakesTheTypedKeys) {
  Client().setMinimumSize(0, 0);
  Window->setMinimumSize(0, 0);
  Window->resize(420, 300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->width() == 420; }));
  Record(3);
  PressE();
  ASSERT_TRUE(Entry().IsOpen());
  EXPECT_TRUE(Client().rect().contains(Entry().geometry()));
  EXPECT_GE(Entry().y(), WindowLayout::ToolStrip.Bottom);  // below the strip
  EXPECT_EQ(QApplication::focusWidget(), &Field());
  for (const Qt::Key key : {Qt::Key_S, Qt::Key_P, Qt::Key_C}) Type(key);
  EXPECT_EQ(RunState(), RunStateCode::Recording);  // S and P were text
  Type(Qt::Key_Return);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  EXPECT_EQ(Exp().Marks[0].Text, "spc");

  // Made wider while open, the entry goes back into the strip.
  PressE();
  Window->resize(1100, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->width() == 1100; }));
  EXPECT_EQ(Entry().y(), 23);
  EXPECT_EQ(Entry().width(), WindowLayout::EventMarkEntry.Width);
  ExpectWhollyShown();
  Type(Qt::Key_Escape);
}

// The entry at the window's default size and at its least size: whole, and clear of the
// label "Simulated modules".
TEST_F(MarkWindowTest, AtTheDefaultAndTheLeastSizeTheEntryIsWholeBesideTheLabel) {
  Record(1);
  PressE();
  ExpectWhollyShown();
  Window->resize(Window->minimumSize());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->size() == Window->minimumSize(); }));
  ExpectWhollyShown();
  Type(Qt::Key_Escape);
}

// An entry put where it cannot be seen whole types nothing: no letter and no mark from
// Return; Escape still drops it.
TEST(EventMarkEntry, TakesNoKeyWhileNotWhollyShown) {
  QWidget parent;
  parent.resize(300, 100);
  TEventMarkEntry entry(parent, QRect(250, 10, 200, 23));
  int entered = 0;
  int escaped = 0;
  entry.OnEnter = [&](const QString&) { ++entered; };
  entry.OnEscape = [&] { ++escaped; };
  parent.show();
  entry.Open(QStringLiteral("1.5 s"));
  ASSERT_TRUE(entry.IsOpen());
  EXPECT_FALSE(entry.IsWhollyShown());
  QTest::keyClick(&entry.Field(), Qt::Key_S);
  QTest::keyClick(&entry.Field(), Qt::Key_Return);
  EXPECT_EQ(entry.Field().text(), QStringLiteral("1.5 s"));
  EXPECT_EQ(entered, 0);

  entry.setGeometry(QRect(10, 10, 200, 23));
  ASSERT_TRUE(entry.IsWhollyShown());
  QTest::keyClick(&entry.Field(), Qt::Key_S);
  QTest::keyClick(&entry.Field(), Qt::Key_Return);
  EXPECT_EQ(entry.Field().text(), QStringLiteral("s"));
  EXPECT_EQ(entered, 1);
  QTest::keyClick(&entry.Field(), Qt::Key_Escape);
  EXPECT_EQ(escaped, 1);
}

TEST_F(MarkWindowTest, EscapeDropsTheMarkAndStopsNothing) {
  Record(3);
  PressE();
  Type(Qt::Key_X);
  Type(Qt::Key_Escape);
  EXPECT_TRUE(Exp().Marks.empty());
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  FireTimer();
  EXPECT_EQ(Count(), 4);
  // With the entry gone, Escape is the Stop key again.
  Type(Qt::Key_Escape);
  EXPECT_EQ(RunState(), RunStateCode::Stopped);
}

TEST_F(MarkWindowTest, WhilePausedAtThePauseAndWhileStoppedAtTheLatestPoint) {
  // Stopped without a point: nothing.
  PressE();
  EXPECT_FALSE(Entry().IsOpen());
  Record(4);
  Key(Qt::Key_P);
  FireTimer();  // a paused tick
  Menu().Item(CmMarkEvent)->trigger();
  ASSERT_TRUE(Entry().IsOpen());
  const double pausedAt = RoundReal6(Control().HaltTime() - Control().StartTime());
  EXPECT_EQ(Field().text().toStdString(), FormatWithUnit(pausedAt, Exp().TimeAxis));
  Type(Qt::Key_A);
  Type(Qt::Key_Enter);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  EXPECT_EQ(Exp().Marks[0].Time.Get(), pausedAt);
  EXPECT_EQ(Exp().Marks[0].PointIndex, 3);

  Key(Qt::Key_S);
  Exp().DataModified = false;
  PressE();
  ASSERT_TRUE(Entry().IsOpen());
  // Enter without typing keeps the time as the text.
  const std::string text = Field().text().toStdString();
  Type(Qt::Key_Return);
  // At the latest point, so before the mark of the pause.
  ASSERT_EQ(Exp().Marks.size(), 2u);
  EXPECT_EQ(Exp().Marks[0].Time, Exp().Data.At(3).Time);
  EXPECT_EQ(Exp().Marks[0].Text, text);
  EXPECT_EQ(Exp().Marks[1].Text, "a");
  // A change the save question asks about.
  EXPECT_TRUE(Exp().DataModified);
  // Drawn by the repaint of the stopped graph.
  ExpectMarkLine(MarkColumn(Exp().Marks[0]));
}

TEST_F(MarkWindowTest, ASecondEWhileTheEntryIsOpenKeepsTheFirstMoment) {
  Record(2);
  PressE();
  const std::string first = Field().text().toStdString();
  Client().setFocus();
  FireTimers(3);
  PressE();
  EXPECT_EQ(QApplication::focusWidget(), &Field());
  EXPECT_EQ(Field().text().toStdString(), first);
  Type(Qt::Key_Return);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  EXPECT_EQ(Exp().Marks[0].PointIndex, 1);
}

TEST_F(MarkWindowTest, TheMarksStayOnTheGraphThroughARepaintAZoomAndAResize) {
  for (int t = 10; t <= 90; t += 10) Exp().Data.Add(TDataPoint(t, 1000.0 + 30 * t));
  EventMark mark;
  mark.Time = WriteReal6(47.5);
  mark.PointIndex = 3;
  mark.Text = "peptide added";
  Exp().AddMark(mark);
  Graph().Repaint();
  ExpectMarkLine(MarkColumn(mark));
  EXPECT_TRUE(TextRightOf(MarkColumn(mark)));

  // Zoomed into 40..60 s, as the zoom leaves the axes.
  const int before = MarkColumn(mark);
  Exp().Method.TimeTexts = MakeAxisTexts("40", "60 s");
  Exp().ParseAxes();
  Graph().Repaint();
  ASSERT_NE(MarkColumn(mark), before);
  ExpectMarkLine(MarkColumn(mark));
  EXPECT_EQ(MarkPixels(before), 0);

  // A larger window: the line moves with the plot.
  const int zoomed = MarkColumn(mark);
  const QSize wanted = Client().size() + QSize(200, 60);
  Window->resize(Window->size() + QSize(200, 60));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Graph().BackBuffer().size() == wanted; }));
  ASSERT_NE(MarkColumn(mark), zoomed);
  ExpectMarkLine(MarkColumn(mark));
  EXPECT_TRUE(TextRightOf(MarkColumn(mark)));
}

// Labels of marks close together, in a light grey on white with the grid's mark lines on:
// the text drawn stands out from its box at 4.5:1 at least (measured on the pixels), and
// the box hides the grid and a later mark's line that run through it.
TEST_F(MarkWindowTest, LabelsStandOutOnBoxesThatHideTheLinesBelow) {
  constexpr Color LightGrey = 0x00C0C0C0;
  Exp().Options.MarkType.Set(MarkDot);
  Exp().Options.MarkColor.Set(LightGrey);
  for (int t = 10; t <= 90; t += 10) Exp().Data.Add(TDataPoint(t, 1000.0 + 30 * t));
  EventMark first;
  first.Time = WriteReal6(20);
  first.PointIndex = 1;
  first.Text = "Gramicidin added to the cis side";
  Exp().AddMark(first);
  EventMark second = first;
  second.Time = WriteReal6(21);
  second.Text = "stirred";
  Exp().AddMark(second);
  Graph().Repaint();

  const CanvasRect& plot = Graph().View().PlotRect();
  const Color background = Exp().Options.BackgroundColor.Get();
  const int x1 = MarkColumn(Exp().Marks[0]);
  const int x2 = MarkColumn(Exp().Marks[1]);
  ASSERT_GT(x2, x1 + 3);
  // The first label's row: its text from x1 + 4 on runs past the second line.
  int textPixels = 0;
  int secondLine = 0;
  for (int y = plot.Top + 2; y < plot.Top + 16; ++y) {
    secondLine += Pixel(x2, y) == LightGrey;
    for (int x = x1 + 4; x < x2 + 60; ++x) textPixels += Pixel(x, y) != background;
  }
  // Antialiased glyphs may give a pixel of the grey, but not the dashes of a line.
  EXPECT_LT(secondLine, 3) << "the second line through the first label";
  ASSERT_GT(textPixels, 20);
  // The text's darkest pixel against the box.
  Color ink = background;
  for (int y = plot.Top + 2; y < plot.Top + 16; ++y) {
    for (int x = x1 + 4; x < x2 + 60; ++x) {
      if (ContrastRatio(Pixel(x, y), background) > ContrastRatio(ink, background)) {
        ink = Pixel(x, y);
      }
    }
  }
  EXPECT_GE(ContrastRatio(ink, background), LeastTextContrast);
  // The second label lies in the second row, below the first.
  EXPECT_TRUE(TextRightOf(x1));
  bool below = false;
  for (int y = plot.Top + 19; y < plot.Top + 34 && !below; ++y) {
    for (int x = x2 + 4; x < x2 + 30 && !below; ++x) below = Pixel(x, y) != background;
  }
  EXPECT_TRUE(below);
}

TEST_F(MarkWindowTest, NewAndANewRunClearTheMarksContinueKeepsThem) {
  Record(3);
  PressE();
  Type(Qt::Key_Return);
  Key(Qt::Key_S);
  Key(Qt::Key_C);
  FireTimers(2);
  EXPECT_EQ(Exp().Marks.size(), 1u);
  Key(Qt::Key_S);
  // Run asks about the unsaved data; No starts afresh.
  Prompts.MessageAnswers.push_back(MessageAnswer::No);
  Key(Qt::Key_R);
  EXPECT_TRUE(Exp().Marks.empty());
  FireTimer();
  PressE();
  Type(Qt::Key_Return);
  Key(Qt::Key_S);
  ASSERT_EQ(Exp().Marks.size(), 1u);
  Prompts.MessageAnswers.push_back(MessageAnswer::No);
  Window->Dispatch(CmNew);
  EXPECT_TRUE(Exp().Marks.empty());
}

// A mark made after E whose points were replaced meanwhile (a new run) is not kept.
TEST_F(MarkWindowTest, TheEntryOfPointsThatAreGoneKeepsNothing) {
  Record(3);
  PressE();
  Client().setFocus();
  Key(Qt::Key_S);
  Prompts.MessageAnswers.push_back(MessageAnswer::No);
  Key(Qt::Key_R);
  FireTimers(5);
  Field().setFocus();
  Type(Qt::Key_Return);
  EXPECT_TRUE(Exp().Marks.empty());
  EXPECT_FALSE(Entry().IsOpen());
}

// A view of the recording beside the window's graph (a summary, a remote view): one more
// observer of the experiment, told of each change after the journal has handed it to its
// writer and the graph has drawn it.
class TLateView final : public TExperimentObserver {
 public:
  explicit TLateView(TMainWindow& window) : Window(window) {}

  void RecordingBegun(const Experiment&, bool continued) override {
    Log.push_back(continued ? "continued" : "new run");
    Handed = JournalHanded();
  }
  void PointStored(const Experiment& e, int index) override {
    Log.push_back("point " + std::to_string(index) + " of " + std::to_string(e.Data.Count()));
    EXPECT_GT(JournalHanded(), Handed) << "point " << index;
    Handed = JournalHanded();
    EXPECT_FALSE(Access::Graph(Window).View().PenUp) << "point " << index << " not drawn";
  }
  void MarkAdded(const Experiment& e, std::size_t position) override {
    Log.push_back("mark " + std::to_string(position) + " at point " +
                  std::to_string(e.Marks[position].PointIndex));
    EXPECT_GT(JournalHanded(), Handed);
    Handed = JournalHanded();
  }
  void DataReplaced(const Experiment& e) override {
    Log.push_back("replaced by " + std::to_string(e.Data.Count()) + " points");
  }

  std::vector<std::string> Log;

 private:
  std::uint64_t JournalHanded() const {
    const TJournalWriter* writer = Access::Journal(Window).Writer();
    return writer ? writer->Stats().HandedBytes : 0;
  }

  TMainWindow& Window;
  std::uint64_t Handed = 0;
};

TEST_F(MarkWindowTest, AViewAddedToTheExperimentHearsThePointsAndMarksAfterJournalAndGraph) {
  TLateView view(*Window);
  Exp().Observers.push_back(&view);
  struct Leave {
    std::vector<TExperimentObserver*>& Observers;
    ~Leave() { Observers.pop_back(); }
  } leave{Exp().Observers};

  Record(3);
  PressE();
  Type(Qt::Key_Return);
  FireTimer();
  Key(Qt::Key_S);
  Prompts.MessageAnswers.push_back(MessageAnswer::No);
  Window->Dispatch(CmNew);

  EXPECT_EQ(view.Log, (std::vector<std::string>{"replaced by 0 points", "new run", "point 0 of 1",
                                                "point 1 of 2", "point 2 of 3", "mark 0 at point 2",
                                                "point 3 of 4", "replaced by 0 points"}));
}

}  // namespace
