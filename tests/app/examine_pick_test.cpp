// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Picking, correcting and fitting through the window: real mouse and key events on the graph
// widget, the points loaded from an experiment file or recorded on the simulated modules;
// the dispatch of a left press in every state and with every key, the crosses and the
// curve as pixels of the back buffer, the readout fields, the undo of corrections and the
// slope analysis.

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <functional>
#include <set>
#include <utility>

#include "app/main_menu.h"
#include "examine_window.h"
#include "resources/command_ids.h"

namespace {

// Eleven points 6 s apart from 5 s, alternating between 1.5 and 2.5 nF, on axes of 0 to
// 80 s and 0 to 5 nF: point i lies at column 115 + 60 i, on row 420 (1.5 nF) or 320.
std::vector<TDataPoint> Zigzag() {
  std::vector<TDataPoint> points;
  for (int i = 0; i <= 10; ++i) points.emplace_back(5.0 + 6 * i, i % 2 ? 2500.0 : 1500.0);
  return points;
}

class PickWindow : public ExamineWindowTest {
 protected:
  void LoadZigzag(const char* capMin = "0", const char* capMax = "5.000 nF") {
    Load(Zigzag(), "0", "80.0 s", capMin, capMax);
  }
  Color LineColour() const { return Exp().Options.LineColor.Get(); }
  Color PixelAt(int x, int y) const { return ToColor(Graph().BackBuffer().pixel(x, y)); }
  // Any pixel of colour c within one pixel of (x, y).
  bool Near(QPoint p, Color c) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (PixelAt(p.x() + dx, p.y() + dy) == c) return true;
      }
    }
    return false;
  }
  static Color ToColor(QRgb rgb) {
    return static_cast<Color>(qRed(rgb)) | static_cast<Color>(qGreen(rgb)) << 8 |
           static_cast<Color>(qBlue(rgb)) << 16;
  }
  std::vector<std::string> Readout() const {
    return {Field(902), Field(903), Field(904), Field(905)};
  }
  bool UndoEnabled() const { return Menu().IsEnabled(CmUndoCorrection); }
};

// The pixels a cross at (x, y) changes: its arms without the centre, which both lines
// invert.
std::set<std::pair<int, int>> CrossPixels(int x, int y) {
  std::set<std::pair<int, int>> pixels;
  for (int d = -10; d < 10; ++d) {
    if (d != 0) pixels.insert({x + d, y});
  }
  for (int d = -9; d <= 10; ++d) {
    if (d != 0) pixels.insert({x, y + d});
  }
  return pixels;
}

std::set<std::pair<int, int>> AsSet(const std::vector<QPoint>& points) {
  std::set<std::pair<int, int>> set;
  for (const QPoint& p : points) set.insert({p.x(), p.y()});
  return set;
}

// ---- The dispatch of a left press

enum class RunAt { Stopped, Recording, Paused };
enum class Spot { Inside, LeftLine, RightLine, TopLine, BottomLine, InsideCorner };
enum class Outcome { Nothing, Pick, Correct, Slope };

struct DispatchCase {
  const char* Name;
  RunAt State;
  bool Points;   // the zigzag is loaded (recorded points in a run or a pause)
  bool SlopeOn;  // the option "S&lope analysis" is on
  bool Picked;   // point 2 is picked before
  Qt::KeyboardModifiers Keys;
  Spot Where;
  Outcome Expected;
  friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.Name; }
};

// The press lands on column 415 (point 5 of the zigzag), row 150 (4.2 nF), or on a frame
// line of the plot.
QPoint SpotPixel(Spot where) {
  const CanvasRect& r = Plot800x500;
  switch (where) {
    case Spot::Inside:
      return {415, 150};
    case Spot::LeftLine:
      return {r.Left, 150};
    case Spot::RightLine:
      return {r.Right, 150};
    case Spot::TopLine:
      return {415, r.Top};
    case Spot::BottomLine:
      return {415, r.Bottom};
    case Spot::InsideCorner:
      return {r.Left + 1, r.Top + 1};
  }
  return {};
}

class Dispatch : public PickWindow, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, PressDoesWhatItsStateKeysAndPlaceSay) {
  const DispatchCase& c = GetParam();
  Open();
  if (c.SlopeOn) Command(CmSlopeAnalysis);
  if (c.State == RunAt::Stopped) {
    if (c.Points) LoadZigzag();
    if (c.Picked) {
      Click(PointAt(2));
      ASSERT_EQ(Field(904), "2");
    }
  } else {
    Record(5);
    if (c.State == RunAt::Paused) Key(Qt::Key_P);
  }
  const std::vector<std::string> readout = Readout();
  const PickState picking = Picking();
  const QImage before = Picture();
  std::vector<TDataPoint> points;
  for (int i = 0; i < Exp().Data.Count(); ++i) points.push_back(Exp().Data.At(i));

  Click(SpotPixel(c.Where), c.Keys);

  const PickState& now = Picking();
  switch (c.Expected) {
    case Outcome::Nothing:
      EXPECT_EQ(Readout(), readout);
      EXPECT_EQ(now.PickCrossShown, picking.PickCrossShown);
      EXPECT_EQ(now.PickIndex, picking.PickIndex);
      EXPECT_EQ(now.SecondCrossShown, picking.SecondCrossShown);
      EXPECT_TRUE(DifferingPixels(before, Picture()).empty());
      break;
    case Outcome::Pick: {
      const int index = c.Where == Spot::InsideCorner ? 0 : 5;
      EXPECT_TRUE(now.PickCrossShown);
      EXPECT_FALSE(now.SecondCrossShown);
      EXPECT_EQ(now.PickIndex, index);
      EXPECT_EQ(Field(904), std::to_string(index));
      EXPECT_EQ(Field(905), "");
      EXPECT_FALSE(DifferingPixels(before, Picture()).empty());
      break;
    }
    case Outcome::Correct:
      // Point 2 moves to the pointer's height: 420 pixels above the bottom, 10 pF each.
      EXPECT_EQ(now.PickIndex, 2);
      EXPECT_EQ(Exp().Data.At(2).Capacitance.Get(), 4200.0);
      EXPECT_EQ(Field(904), "4.200 nF");
      EXPECT_EQ(Field(903), readout[1]);
      EXPECT_TRUE(Exp().DataModified);
      break;
    case Outcome::Slope:
      EXPECT_EQ(now.PickIndex, 2);
      EXPECT_TRUE(now.SecondCrossShown);
      EXPECT_EQ(now.SecondIndex, 5);
      EXPECT_EQ(Field(904), "5");
      // Points 2 to 5: 17 to 35 s, 1.5, 2.5, 1.5, 2.5 nF.
      EXPECT_EQ(Field(905), "33.333 pF/s   2.0000 nF   26.0 s");
      break;
  }
  if (c.Expected != Outcome::Correct) {
    ASSERT_EQ(Exp().Data.Count(), static_cast<int>(points.size()));
    for (int i = 0; i < Exp().Data.Count(); ++i) {
      EXPECT_EQ(Exp().Data.At(i).Capacitance.Get(), points[i].Capacitance.Get()) << i;
    }
  }
}

constexpr Qt::KeyboardModifiers None{};
constexpr Qt::KeyboardModifiers Shift{Qt::ShiftModifier};
constexpr Qt::KeyboardModifiers Ctrl{Qt::ControlModifier};
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Alt{Qt::AltModifier};
constexpr RunAt Stopped = RunAt::Stopped;

INSTANTIATE_TEST_SUITE_P(
    EveryKeyStateAndPlace, Dispatch,
    ::testing::Values(
        DispatchCase{"Plain", Stopped, true, false, false, None, Spot::Inside, Outcome::Pick},
        DispatchCase{"PlainAfterAPick", Stopped, true, false, true, None, Spot::Inside,
                     Outcome::Pick},
        DispatchCase{"ShiftWithoutAPick", Stopped, true, false, false, Shift, Spot::Inside,
                     Outcome::Pick},
        DispatchCase{"ShiftCorrects", Stopped, true, false, true, Shift, Spot::Inside,
                     Outcome::Correct},
        DispatchCase{"CtrlWithoutAPick", Stopped, true, true, false, Ctrl, Spot::Inside,
                     Outcome::Pick},
        DispatchCase{"CtrlFits", Stopped, true, true, true, Ctrl, Spot::Inside, Outcome::Slope},
        DispatchCase{"CtrlWithTheOptionOff", Stopped, true, false, true, Ctrl, Spot::Inside,
                     Outcome::Pick},
        DispatchCase{"CtrlShiftFitsFirst", Stopped, true, true, true, CtrlShift, Spot::Inside,
                     Outcome::Slope},
        DispatchCase{"CtrlShiftCorrectsWithTheOptionOff", Stopped, true, false, true, CtrlShift,
                     Spot::Inside, Outcome::Correct},
        DispatchCase{"AltIsAPlainPick", Stopped, true, true, true, Alt, Spot::Inside,
                     Outcome::Pick},
        DispatchCase{"JustInsideTheCorner", Stopped, true, false, false, None, Spot::InsideCorner,
                     Outcome::Pick},
        DispatchCase{"LeftFrameLine", Stopped, true, false, true, None, Spot::LeftLine,
                     Outcome::Nothing},
        DispatchCase{"RightFrameLine", Stopped, true, false, true, Shift, Spot::RightLine,
                     Outcome::Nothing},
        DispatchCase{"TopFrameLine", Stopped, true, true, true, Ctrl, Spot::TopLine,
                     Outcome::Nothing},
        DispatchCase{"BottomFrameLine", Stopped, true, false, true, None, Spot::BottomLine,
                     Outcome::Nothing},
        DispatchCase{"NoPoints", Stopped, false, false, false, None, Spot::Inside,
                     Outcome::Nothing},
        DispatchCase{"NoPointsShift", Stopped, false, true, false, Shift, Spot::Inside,
                     Outcome::Nothing},
        DispatchCase{"Recording", RunAt::Recording, true, false, false, None, Spot::Inside,
                     Outcome::Nothing},
        DispatchCase{"RecordingShift", RunAt::Recording, true, true, false, Shift, Spot::Inside,
                     Outcome::Nothing},
        DispatchCase{"Paused", RunAt::Paused, true, false, false, None, Spot::Inside,
                     Outcome::Nothing},
        DispatchCase{"PausedCtrl", RunAt::Paused, true, true, false, Ctrl, Spot::Inside,
                     Outcome::Nothing}),
    [](const auto& info) { return std::string(info.param.Name); });

// The keys count as they are when the press is handled, not as the press recorded them:
// a Shift held down corrects even when the press event says no key, and a press event that
// says Shift while no key is held is a plain pick.
TEST_F(PickWindow, KeysAreReadWhenThePressIsHandled) {
  Open();
  LoadZigzag();
  Click(PointAt(2));
  auto press = [&](QPoint p, Qt::KeyboardModifiers said) {
    QMouseEvent event(QEvent::MouseButtonPress, p, Client().mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, said);
    QCoreApplication::sendEvent(&Client(), &event);
  };

  QTest::keyPress(Window.get(), Qt::Key_Shift, Qt::ShiftModifier);
  press({415, 150}, None);
  QTest::keyRelease(Window.get(), Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(Exp().Data.At(2).Capacitance.Get(), 4200.0);
  EXPECT_EQ(Picking().PickIndex, 2);

  press({415, 150}, Shift);
  EXPECT_EQ(Picking().PickIndex, 5);
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 2500.0);
}

// ---- Crosses

// Every cross is drawn by inverting: a new pick erases the old cross to the last pixel, a
// second cross on the picked point cancels it, and a plain pick erases both crosses.
TEST_F(PickWindow, CrossesRestoreTheBackBufferByteForByte) {
  Open();
  Command(CmSlopeAnalysis);
  LoadZigzag();
  const QImage plain = Picture();

  Click(PointAt(5));
  const QImage five = Picture();
  EXPECT_EQ(AsSet(DifferingPixels(plain, five)), CrossPixels(415, 320));
  for (const QPoint& p : DifferingPixels(plain, five)) {
    EXPECT_EQ(five.pixel(p) & 0xFFFFFF, ~plain.pixel(p) & 0xFFFFFF);
  }

  Click(PointAt(7));
  const QImage seven = Picture();
  EXPECT_EQ(AsSet(DifferingPixels(plain, seven)), CrossPixels(535, 320));

  // The slope analysis' cross on the picked point itself cancels the pick cross.
  Click(PointAt(7), Ctrl);
  EXPECT_TRUE(DifferingPixels(plain, Picture()).empty());
  EXPECT_EQ(Field(904), "7");
  EXPECT_EQ(Field(905), "");

  Click(PointAt(3), Ctrl);
  EXPECT_EQ(AsSet(DifferingPixels(seven, Picture())), CrossPixels(295, 320));
  // A plain pick erases the pick cross and the second cross.
  Click(PointAt(5));
  EXPECT_EQ(Picture(), five);
  EXPECT_FALSE(Picking().SecondCrossShown);

  // A repaint forgets the crosses with the pick: the next pick draws only its own.
  Prompts.DialogScripts.push_back([](QDialog&) {});  // the X axis dialog, cancelled
  Command(CmXAxis);
  EXPECT_FALSE(Picking().PickCrossShown);
  EXPECT_EQ(Readout(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Picture(), plain);
  Click(PointAt(7));
  EXPECT_EQ(Picture(), seven);
}

// ---- The Shift-click correction

struct CorrectionCase {
  const char* Name;
  const char* CapMin;
  const char* CapMax;
  int Index;
  int Row;             // where the Shift-click lands
  double Value;        // the point's capacitance afterwards, pF
  const char* Before;  // 903, the value before
  const char* Shown;   // 904, the new value
  friend void PrintTo(const CorrectionCase& c, std::ostream* os) { *os << c.Name; }
};

class Correction : public PickWindow, public ::testing::WithParamInterface<CorrectionCase> {};

// The point takes the capacitance at the pointer's height; the cross jumps there; the curve
// runs through the new place, its old segments drawn over in the background; nothing else
// of the picture changes; 903 keeps the old value and 904 shows the new one.
TEST_P(Correction, ShiftClickMovesThePointToThePointer) {
  const CorrectionCase& c = GetParam();
  Open();
  LoadZigzag(c.CapMin, c.CapMax);
  const int last = Exp().Data.Count() - 1;
  const QPoint old = PointAt(c.Index);
  Click(old);
  const QImage picked = Picture();

  Click({old.x(), c.Row}, Shift);

  EXPECT_EQ(Exp().Data.At(c.Index).Capacitance.Get(), c.Value);
  EXPECT_EQ(Exp().Data.At(c.Index).Time.Get(), 5.0 + 6 * c.Index);
  EXPECT_EQ(Field(903), c.Before);
  EXPECT_EQ(Field(904), c.Shown);
  // Whole in the field (it read "2.395 n" once).
  const QLabel& shown = *Controls().StatusField(904);
  EXPECT_EQ(shown.text().toStdString(), c.Shown);
  EXPECT_LE(QFontMetrics(shown.font()).horizontalAdvance(shown.text()),
            shown.contentsRect().width());
  EXPECT_EQ(PointAt(c.Index), QPoint(old.x(), c.Row));  // on the axis at the pointer
  EXPECT_EQ(Picking().PickCross, (CanvasPoint{old.x(), c.Row}));
  EXPECT_TRUE(Picking().PickCrossShown);
  EXPECT_TRUE(Exp().DataModified);

  const Color line = LineColour();
  const QPoint now(old.x(), c.Row);
  for (int n : {c.Index - 1, c.Index + 1}) {
    if (n < 0 || n > last) continue;
    const QPoint neighbour = PointAt(n);
    EXPECT_TRUE(Near((neighbour + now) / 2, line)) << "new segment to point " << n;
    EXPECT_FALSE(Near((neighbour + old) / 2, line)) << "old segment to point " << n;
  }
  // Left of the first segment drawn over and right of the last one, nothing changed.
  const int from = std::min(PointAt(std::max(c.Index - 1, 0)).x(), old.x() - 10) - 1;
  const int to = std::max(PointAt(std::min(c.Index + 1, last)).x(), old.x() + 10) + 1;
  for (const QPoint& p : DifferingPixels(picked, Picture())) {
    EXPECT_TRUE(p.x() >= from && p.x() <= to) << p.x() << "," << p.y();
  }
}

INSTANTIATE_TEST_SUITE_P(
    FirstMiddleLastAndMirrored, Correction,
    ::testing::Values(
        CorrectionCase{"First", "0", "5.000 nF", 0, 270, 3000.0, "1.500 nF", "3.000 nF"},
        CorrectionCase{"Middle", "0", "5.000 nF", 5, 470, 1000.0, "2.500 nF", "1.000 nF"},
        CorrectionCase{"Last", "0", "5.000 nF", 10, 95, 4750.0, "1.500 nF", "4.750 nF"},
        // The greater limit first: the top of the plot is 0, the bottom 5 nF.
        CorrectionCase{"MirroredAxis", "5.000", "0.000 nF", 5, 470, 4000.0, "2.500 nF",
                       "4.000 nF"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Undo of corrections

// Ctrl+Z and the item "Undo correction" take the corrections back latest first, each with
// the value it had and the curve repainted through it: the picture is again the one from
// before the corrections. The item is enabled exactly while there is something to undo.
TEST_F(PickWindow, UndoRestoresValuesAndPictureInReverseOrder) {
  Open();
  LoadZigzag();
  const QImage plain = Picture();
  EXPECT_FALSE(UndoEnabled());
  EXPECT_FALSE(Exp().DataModified);

  Click(PointAt(5));
  Click({415, 470}, Shift);
  Click({415, 170}, Shift);  // the same point again
  Click(PointAt(3));
  Click({295, 200}, Shift);
  EXPECT_TRUE(UndoEnabled());
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 4000.0);
  EXPECT_EQ(Exp().Data.At(3).Capacitance.Get(), 3700.0);

  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Exp().Data.At(3).Capacitance.Get(), 2500.0);
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 4000.0);
  EXPECT_FALSE(Picking().PickCrossShown);  // repainted
  Menu().Item(CmUndoCorrection)->trigger();
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 1000.0);
  EXPECT_TRUE(UndoEnabled());
  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 2500.0);
  EXPECT_FALSE(UndoEnabled());
  EXPECT_EQ(Picture(), plain);
  // Taken back or not, the data has been changed since it was loaded.
  EXPECT_TRUE(Exp().DataModified);

  // Nothing left: the key does nothing.
  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Picture(), plain);
}

// A correction sets the data modified, so that the save question guards it.
TEST_F(PickWindow, CorrectionIsGuardedByTheSaveQuestion) {
  Open();
  LoadZigzag();
  Click(PointAt(5));
  Click({415, 470}, Shift);
  Prompts.MessageAnswers = {MessageAnswer::Cancel};
  Command(CmNew);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, "Data not saved. Save the file?");
  EXPECT_EQ(Exp().Data.Count(), 11);
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 1000.0);
}

// The undo history belongs to the points as they were corrected: what replaces them or
// saves them clears it, the rest keeps it.
class History;

struct HistoryCase {
  const char* Name;
  std::function<void(History&)> Act;
  bool Cleared;
  friend void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.Name; }
};

class History : public PickWindow, public ::testing::WithParamInterface<HistoryCase> {
 public:
  void SendKey(Qt::Key key) { Key(key); }
  void Send(int command) { Command(command); }
  TScriptedPrompts& Answers() { return Prompts; }
  std::filesystem::path Folder() const { return Dir; }
};

TEST_P(History, ClearedByWhatReplacesOrSavesThePoints) {
  Open();
  LoadZigzag();
  Click(PointAt(5));
  Click({415, 470}, Shift);
  ASSERT_TRUE(UndoEnabled());

  GetParam().Act(*this);

  EXPECT_EQ(UndoEnabled(), !GetParam().Cleared);
  if (!GetParam().Cleared) {
    EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 1000.0);
    KeyWith(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 2500.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, History,
    ::testing::Values(
        HistoryCase{"New",
                    [](History& h) {
                      h.Answers().MessageAnswers = {MessageAnswer::No};
                      h.Send(CmNew);
                    },
                    true},
        HistoryCase{"NewCancelled",
                    [](History& h) {
                      h.Answers().MessageAnswers = {MessageAnswer::Cancel};
                      h.Send(CmNew);
                    },
                    false},
        HistoryCase{"Open",
                    [](History& h) {
                      h.Answers().MessageAnswers = {MessageAnswer::No};
                      h.Answers().FileAnswers = {FileDialogAnswer{h.Folder() / "examined.frm", 1}};
                      h.Send(CmOpen);
                    },
                    true},
        HistoryCase{"Save", [](History& h) { h.Send(CmSave); }, true},
        HistoryCase{"FailedSave",
                    [](History& h) {
                      // A folder where the file was: the save cannot put its file there.
                      std::filesystem::remove(h.Folder() / "examined.frm");
                      std::filesystem::create_directory(h.Folder() / "examined.frm");
                      h.Answers().MessageAnswers = {MessageAnswer::Ok};
                      h.Send(CmSave);
                    },
                    false},
        HistoryCase{"TextExport",
                    [](History& h) {
                      h.Answers().FileAnswers = {FileDialogAnswer{h.Folder() / "points.txt", 2}};
                      h.Send(CmSaveAs);
                    },
                    false},
        HistoryCase{"NewRun",
                    [](History& h) {
                      h.Answers().MessageAnswers = {MessageAnswer::No};
                      h.SendKey(Qt::Key_R);
                      h.SendKey(Qt::Key_S);
                    },
                    true},
        HistoryCase{"ContinuedRun",
                    [](History& h) {
                      h.SendKey(Qt::Key_C);
                      h.SendKey(Qt::Key_S);
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.Name); });

// No correction is taken back while a run is in progress.
TEST_F(PickWindow, UndoWaitsForTheRunToStop) {
  Open();
  LoadZigzag();
  Click(PointAt(5));
  Click({415, 470}, Shift);
  Key(Qt::Key_C);
  ASSERT_EQ(RunState(), RunStateCode::Recording);
  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 1000.0);
  Key(Qt::Key_S);
  KeyWith(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Exp().Data.At(5).Capacitance.Get(), 2500.0);
}

// ---- The slope analysis

// C = 2 T + 1000 (T in s, C in pF), points 5 s apart from 0 s.
std::vector<TDataPoint> Line() {
  std::vector<TDataPoint> points;
  for (int i = 0; i <= 12; ++i) points.emplace_back(5.0 * i, 2.0 * (5.0 * i) + 1000.0);
  return points;
}

struct SlopeCase {
  const char* Name;
  int First;
  int Second;
  std::vector<std::string> Readout;  // 902 to 905 afterwards
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.Name; }
};

class Slope : public PickWindow, public ::testing::WithParamInterface<SlopeCase> {};

// A pick, then a Ctrl-click: the second point in 902 to 904 and the line through the
// stretch in 905, in pF/s, nF and s whatever the axes show.
TEST_P(Slope, CtrlClickFitsTheStretch) {
  const SlopeCase& c = GetParam();
  Open();
  Command(CmSlopeAnalysis);
  Load(Line(), "0", "1.333 min", "0", "0.0020 uF");
  Click(PointAt(c.First));
  Click(PointAt(c.Second), Ctrl);
  EXPECT_EQ(Readout(), c.Readout);
  EXPECT_TRUE(Picking().SecondCrossShown);
  EXPECT_EQ(Picking().PickIndex, c.First);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, Slope,
    ::testing::Values(
        SlopeCase{
            "Forward", 2, 8, {"0.667 min", "0.0011 uF", "8", "2.000 pF/s   1.0500 nF   25.0 s"}},
        SlopeCase{
            "Backward", 8, 2, {"0.167 min", "0.0010 uF", "2", "2.000 pF/s   1.0500 nF   25.0 s"}},
        SlopeCase{
            "Neighbours", 5, 6, {"0.500 min", "0.0011 uF", "6", "2.000 pF/s   1.0550 nF   27.5 s"}},
        SlopeCase{"SamePoint", 7, 7, {"0.583 min", "0.0011 uF", "7", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A falling curve gives a negative slope; the first point stays picked while the second
// moves, and a Shift-click then corrects the first point.
TEST_F(PickWindow, FallingSlopeAndTheFirstPointStaysPicked) {
  Open();
  Command(CmSlopeAnalysis);
  std::vector<TDataPoint> falling;
  for (int i = 0; i <= 12; ++i) falling.emplace_back(5.0 + 5 * i, 4000.0 - 12.5 * (5.0 + 5 * i));
  Load(falling, "0", "80.0 s", "0", "5.000 nF");
  Click(PointAt(0));
  Click(PointAt(12), Ctrl);
  EXPECT_EQ(Field(905), "-12.500 pF/s   3.5625 nF   35.0 s");
  Click(PointAt(4), Ctrl);
  EXPECT_EQ(Field(904), "4");
  EXPECT_EQ(Field(905), "-12.500 pF/s   3.8125 nF   15.0 s");
  Click({PointAt(0).x(), 270}, Shift);
  EXPECT_EQ(Exp().Data.At(0).Capacitance.Get(), 3000.0);
  EXPECT_EQ(Field(904), "3.000 nF");
  EXPECT_EQ(Field(905), "-12.500 pF/s   3.8125 nF   15.0 s");
  EXPECT_TRUE(Picking().SecondCrossShown);
}

// Recorded on the simulated modules, stopped, then examined: the readout follows the
// points as recorded.
TEST_F(PickWindow, RecordedCurveIsPickedAfterStop) {
  ConfigRecord config = DefaultConfigRecord();
  config.StoredMethods[0].Period.Set(1.0);  // one point a second: 8 pixels apart
  WriteSettings(config);
  Open();
  Record(40);
  Key(Qt::Key_S);
  ASSERT_EQ(Exp().Data.Count(), 40);
  const int index = 20;
  Click(PointAt(index));
  EXPECT_EQ(Field(904), "20");
  EXPECT_EQ(Picking().PickIndex, index);
  const TDataPoint& p = Exp().Data.At(index);
  EXPECT_EQ(Picking().PickCross, (CanvasPoint{ColumnOf(p.Time.Get()), RowOf(p.Capacitance.Get())}));
  EXPECT_FALSE(Field(902).empty());
  EXPECT_NE(Field(903).find(" nF"), std::string::npos);
}

}  // namespace
