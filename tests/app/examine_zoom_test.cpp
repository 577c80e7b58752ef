// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Zooming and the axis dialogs through the window: the right-button band inverted on the
// back buffer as the pointer moves, the zoom texts of bands dragged every way, the double
// click of the graph and of the two axis strips with their dialogs (scripted, and once the
// real dialog answered by keys), and the axis commands during a run.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>

#include "examine_window.h"
#include "graph/ui/capacitance_axis_dialog.h"
#include "graph/ui/time_axis_dialog.h"
#include "records/record_bytes.h"
#include "resources/command_ids.h"
#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

// The four axis texts of the method, time pair first.
std::vector<std::string> LimitTexts(const MethodRecord& m) {
  return {m.TimeMinText().Get(), m.TimeMaxText().Get(), m.CapMinText().Get(), m.CapMaxText().Get()};
}

const std::vector<std::string> Unzoomed{"0", "80.0 s", "0", "5.000 nF"};

// A few points on axes of 0 to 80.0 s (10 pixels a second; two decimals, as for every limit
// below 100) and 0 to 5.000 nF (10 pF a pixel; three decimals).
class ZoomWindow : public ExamineWindowTest {
 protected:
  void LoadCurve(const char* timeMax = "80.0 s") {
    std::vector<TDataPoint> points;
    for (int i = 0; i <= 10; ++i) points.emplace_back(5.0 + 6 * i, 1000.0 + 300.0 * i);
    Load(points, "0", timeMax, "0", "5.000 nF");
  }
  std::vector<std::string> Limits() const { return LimitTexts(Exp().Method); }
  const TZoom& Zoom() const { return Access::Zoom(*Window); }
  // The picture of a repaint now.
  QImage Repainted() {
    Graph().Repaint();
    return Picture();
  }
};

// A dialog script: the texts typed into the minimum and maximum fields, then OK.
TScriptedPrompts::DialogScript TypeAxis(std::string min, std::string max,
                                        std::vector<std::string>* shown = nullptr) {
  return [min, max, shown](QDialog& d) {
    auto* minField = d.findChild<QLineEdit*>("101");
    auto* maxField = d.findChild<QLineEdit*>("102");
    ASSERT_NE(minField, nullptr);
    ASSERT_NE(maxField, nullptr);
    if (shown) *shown = {minField->text().toStdString(), maxField->text().toStdString()};
    minField->setText(QString::fromStdString(min));
    maxField->setText(QString::fromStdString(max));
    QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
  };
}

// ---- The band

// The band is the inverted rectangle between the press and the pointer, whichever way it
// is dragged, limited to the plot; each move erases the last band and draws the new one.
TEST_F(ZoomWindow, BandFollowsThePointerInvertedAndLimitedToThePlot) {
  Open();
  LoadCurve();
  const QImage plain = Picture();

  RightPress({200, 150});
  EXPECT_EQ(Picture(), plain);  // a band of no size
  EXPECT_TRUE(Zoom().ZoomDragging());
  MoveTo({300, 250});
  EXPECT_EQ(Picture(), InvertedIn(plain, {200, 150, 300, 250}));
  MoveTo({150, 400});  // left of and below the press
  EXPECT_EQ(Picture(), InvertedIn(plain, {150, 150, 200, 400}));
  MoveTo({120, 100});  // left of and above
  EXPECT_EQ(Picture(), InvertedIn(plain, {120, 100, 200, 150}));
  MoveTo({875, 590});  // in the window beyond the plot's right and bottom edges
  EXPECT_EQ(Picture(), InvertedIn(plain, {200, 150, 865, 570}));
  MoveTo({200, 150});
  EXPECT_EQ(Picture(), plain);
  RightRelease({200, 150});
  EXPECT_FALSE(Zoom().ZoomDragging());
  EXPECT_FALSE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), Unzoomed);
}

struct BandCase {
  const char* Name;
  QPoint From;
  QPoint To;
  std::vector<std::string> Texts;  // time min, time max, capacitance min, capacitance max
  double TimeLow, TimeHigh, CapLow, CapHigh;
  friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.Name; }
};

class Bands : public ZoomWindow, public ::testing::WithParamInterface<BandCase> {};

// The press corner gives the time minimum and the capacitance maximum, the pointer's corner
// the time maximum and the capacitance minimum, in the axes' units and decimals; a band
// dragged to the left or upwards mirrors its axis. The graph is repainted at once.
TEST_P(Bands, ReleaseZoomsIntoTheBand) {
  const BandCase& c = GetParam();
  Open();
  LoadCurve();
  Band(c.From, {(c.From + c.To) / 2, c.To});
  EXPECT_EQ(Limits(), c.Texts);
  EXPECT_TRUE(Zoom().Zoomed());
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.Low, c.TimeLow);
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, c.TimeHigh);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.Low, c.CapLow);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, c.CapHigh);
  EXPECT_EQ(Exp().TimeAxis.UnitName, "s");
  EXPECT_EQ(Exp().CapacitanceAxis.UnitName, "nF");
  // Repainted on the new scales, the band gone; 29 s and 3 nF lie where the new axes put
  // them.
  EXPECT_EQ(Picture(), Repainted());
  EXPECT_EQ(ColumnOf(29.0), 65 + std::lround((29.0 - c.TimeLow) / (c.TimeHigh - c.TimeLow) * 800));
  EXPECT_EQ(RowOf(3000.0), 570 - std::lround((3000.0 - c.CapLow) / (c.CapHigh - c.CapLow) * 500));
}

// 265 to 465 is 20 to 40 s; row 370 is 2 nF, row 120 4.5 nF.
INSTANTIATE_TEST_SUITE_P(
    EveryWay, Bands,
    ::testing::Values(BandCase{"DownRight",
                               {265, 120},
                               {465, 370},
                               {"20.00", "40.00 s", "2.000", "4.500 nF"},
                               20,
                               40,
                               2000,
                               4500},
                      BandCase{"UpLeft",
                               {465, 370},
                               {265, 120},
                               {"40.00", "20.00 s", "4.500", "2.000 nF"},
                               40,
                               20,
                               4500,
                               2000},
                      BandCase{"UpRight",
                               {265, 370},
                               {465, 120},
                               {"20.00", "40.00 s", "4.500", "2.000 nF"},
                               20,
                               40,
                               4500,
                               2000},
                      BandCase{"DownLeft",
                               {465, 120},
                               {265, 370},
                               {"40.00", "20.00 s", "2.000", "4.500 nF"},
                               40,
                               20,
                               2000,
                               4500},
                      // A press left of and above the plot starts on its edges.
                      BandCase{"FromOutsideTopLeft",
                               {30, 40},
                               {265, 320},
                               {"0.00", "20.00 s", "2.500", "5.000 nF"},
                               0,
                               20,
                               2500,
                               5000}),
    [](const auto& info) { return std::string(info.param.Name); });

// A press right of or below the plot keeps its place there: the band reaches beyond the
// plot, and the zoom's limits come from that corner; the release erases the band.
TEST_F(ZoomWindow, BandBegunRightOfAndBelowThePlot) {
  Open();
  LoadCurve();
  const QImage plain = Picture();
  RightPress({875, 585});
  EXPECT_EQ(Picture(), InvertedIn(plain, {865, 570, 875, 585}));
  MoveTo({665, 320});
  EXPECT_EQ(Picture(), InvertedIn(plain, {665, 320, 875, 585}));
  RightRelease({665, 320});
  EXPECT_EQ(Limits(), (std::vector<std::string>{"81.00", "60.00 s", "2.500", "-0.150 nF"}));
  EXPECT_EQ(Picture(), Repainted());
}

// A press and a release without a band in between change nothing.
TEST_F(ZoomWindow, BandOfNoSizeZoomsNothing) {
  Open();
  LoadCurve();
  const QImage plain = Picture();
  Band({300, 300}, {});
  Band({300, 300}, {{400, 300}, {300, 300}});
  Band({300, 300}, {{300, 200}});  // no width
  Band({300, 300}, {{200, 300}});  // no height
  EXPECT_FALSE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), Unzoomed);
  EXPECT_EQ(Picture(), plain);
  EXPECT_EQ(Prompts.Beeps, 0);
}

// A limit that would not fit the 20 characters of its text refuses the zoom with a beep;
// nothing changes and the band is gone.
TEST_F(ZoomWindow, ZoomTextTooLongIsRefusedWithABeep) {
  Open();
  LoadCurve("2e19 s");
  const QImage plain = Picture();
  const std::vector<std::string> before = Limits();
  const AxisRange time = Exp().TimeAxis;
  Band({265, 120}, {{465, 370}});
  EXPECT_EQ(Prompts.Beeps, 1);
  EXPECT_FALSE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), before);
  EXPECT_EQ(Exp().TimeAxis.High, time.High);
  EXPECT_EQ(Picture(), plain);
}

// The pointer is not captured: moves and the release outside the client area do not
// reach the band, which stays until a repaint; the next press starts a new one.
TEST_F(ZoomWindow, ReleaseOutsideTheWindowLeavesTheBand) {
  Open();
  LoadCurve();
  const QImage plain = Picture();
  RightPress({200, 150});
  MoveTo({300, 250});
  MoveTo({-5, 300});
  RightRelease({-5, 300});
  EXPECT_TRUE(Zoom().ZoomDragging());
  EXPECT_EQ(Picture(), InvertedIn(plain, {200, 150, 300, 250}));
  MoveTo({400, 400});  // no button held: no band follows
  EXPECT_EQ(Picture(), InvertedIn(plain, {200, 150, 300, 250}));
  Band({500, 300}, {{600, 400}});
  EXPECT_TRUE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), (std::vector<std::string>{"43.50", "53.50 s", "1.700", "2.700 nF"}));
}

// The right button does nothing while a run is recording or paused.
TEST_F(ZoomWindow, NoBandDuringARun) {
  Open();
  Record(3);
  for (Qt::Key state : {Qt::Key_R, Qt::Key_P}) {
    if (state == Qt::Key_P) Key(Qt::Key_P);
    const QImage before = Picture();
    RightPress({200, 150});
    MoveTo({300, 250});
    EXPECT_FALSE(Zoom().ZoomDragging());
    EXPECT_EQ(Picture(), before);
    RightRelease({300, 250});
    EXPECT_FALSE(Zoom().Zoomed());
  }
}

// ---- Double clicks

// Two zooms in a row, then a double click in the plot: the texts from before the first
// zoom come back, and the picture with them.
TEST_F(ZoomWindow, DoubleClickUndoesTwoZooms) {
  Open();
  LoadCurve();
  const QImage plain = Picture();
  Band({265, 120}, {{465, 370}});  // 20..40 s, 2..4.5 nF
  Band({265, 120}, {{665, 370}});  // 25..35 s, 3..4.25 nF
  EXPECT_EQ(Limits(), (std::vector<std::string>{"25.00", "35.00 s", "3.000", "4.250 nF"}));
  const AxisTextBlock& saved = Zoom().SavedAxisTexts();
  EXPECT_EQ(saved.Time.Max.Get(), "80.0 s");
  EXPECT_EQ(saved.Capacitance.Max.Get(), "5.000 nF");

  DoubleClick({400, 300});
  EXPECT_FALSE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), Unzoomed);
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, 80.0);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, 5000.0);
  EXPECT_EQ(Picture(), plain);
}

// A double click arrives as press, release, double click, release: the first press picks,
// the double click itself is no second pick but the double-click response, once.
TEST_F(ZoomWindow, DoubleClickPicksWithItsFirstPressThenRepaintsOnce) {
  Open();
  LoadCurve();
  const QImage plain = Picture();
  const QPoint five = PointAt(5);
  QTest::mousePress(&Client(), Qt::LeftButton, {}, five);
  QTest::mouseRelease(&Client(), Qt::LeftButton, {}, five);
  EXPECT_EQ(Field(904), "5");
  EXPECT_TRUE(Picking().PickCrossShown);
  QTest::mouseDClick(&Client(), Qt::LeftButton, {}, five);
  QTest::mouseRelease(&Client(), Qt::LeftButton, {}, five);
  EXPECT_FALSE(Picking().PickCrossShown);
  EXPECT_EQ(Field(904), "");
  EXPECT_EQ(Picture(), plain);

  // On the strip left of the plot the double click opens its dialog once.
  Prompts.DialogScripts.push_back([](QDialog&) {});
  DoubleClick({30, 300});
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Capacitance axis"});
}

// Above or right of the plot a double click does nothing; in the corner below and left of
// the plot it only repaints.
TEST_F(ZoomWindow, DoubleClickOutsideTheGraphRegion) {
  Open();
  LoadCurve();
  Band({265, 120}, {{465, 370}});
  Click(PointAt(4));  // 29 s, 2.2 nF
  ASSERT_TRUE(Picking().PickCrossShown);
  const QImage picked = Picture();
  DoubleClick({400, 60});
  DoubleClick({875, 300});
  EXPECT_TRUE(Zoom().Zoomed());
  EXPECT_EQ(Picture(), picked);
  DoubleClick({30, 585});
  EXPECT_TRUE(Prompts.DialogTitles.empty());
  EXPECT_FALSE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), Unzoomed);
}

struct StripCase {
  const char* Name;
  QPoint Where;
  const char* Title;
  std::vector<std::string> Shown;  // minimum and maximum as the dialog opens (zoomed)
  std::string Min, Max;            // typed
  bool Valid;                      // else the message, then Cancel
  const char* Message;
  std::vector<std::string> Stored;  // the stored method's axis texts afterwards
  friend void PrintTo(const StripCase& c, std::ostream* os) { *os << c.Name; }
};

class Strips : public ZoomWindow, public ::testing::WithParamInterface<StripCase> {};

// During a zoom a double click on an axis strip opens that axis' dialog on the zoomed texts.
// The method, with whatever the dialog left, goes into its stored slot (after Cancel too);
// then the zoom is undone, so the method has its texts from before the zoom again.
TEST_P(Strips, DialogDuringAZoom) {
  const StripCase& c = GetParam();
  Open();
  LoadCurve();
  Band({265, 120}, {{465, 370}});
  std::vector<std::string> shown;
  bool stayedOpen = false;
  Prompts.DialogScripts.push_back([&](QDialog& d) {
    TypeAxis(c.Min, c.Max, &shown)(d);
    if (c.Valid) return;
    stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
    QTest::mouseClick(d.findChild<QPushButton*>("2"), Qt::LeftButton);
  });
  if (!c.Valid) Prompts.MessageAnswers = {MessageAnswer::Ok};

  DoubleClick(c.Where);

  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{c.Title});
  EXPECT_EQ(shown, c.Shown);
  if (!c.Valid) {
    ASSERT_EQ(Prompts.Messages.size(), 1u);
    EXPECT_EQ(Prompts.Messages[0].Text, c.Message);
    EXPECT_EQ(Prompts.Messages[0].Caption, c.Title);
    EXPECT_EQ(Prompts.Messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(Prompts.Messages[0].Buttons, MessageButtons::Ok);
    EXPECT_TRUE(stayedOpen);
  }
  const MethodRecord& stored = Config().StoredMethods[Config().MethodIndex];
  EXPECT_EQ(LimitTexts(stored), c.Stored);
  EXPECT_FALSE(Zoom().Zoomed());
  EXPECT_EQ(Limits(), Unzoomed);
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, 80.0);
  // The whole method went into the slot: apart from its axis texts it is the current one.
  MethodRecord expected = Exp().Method;
  expected.TimeTexts = MakeAxisTexts(c.Stored[0], c.Stored[1]);
  expected.CapTexts = MakeAxisTexts(c.Stored[2], c.Stored[3]);
  EXPECT_EQ(RecordBytes(stored), RecordBytes(expected));
}

INSTANTIATE_TEST_SUITE_P(EachStrip, Strips,
                         ::testing::Values(StripCase{"CapacitanceOk",
                                                     {30, 300},
                                                     "Capacitance axis",
                                                     {"2.000", "4.500 nF"},
                                                     "1",
                                                     "3 nF",
                                                     true,
                                                     "",
                                                     {"20.00", "40.00 s", "1", "3 nF"}},
                                           StripCase{"CapacitanceInvalid",
                                                     {30, 300},
                                                     "Capacitance axis",
                                                     {"2.000", "4.500 nF"},
                                                     "0",
                                                     "5",
                                                     false,
                                                     "Invalid value of capacitance",
                                                     {"20.00", "40.00 s", "2.000", "4.500 nF"}},
                                           StripCase{"TimeOk",
                                                     {400, 580},
                                                     "Time axis",
                                                     {"20.00", "40.00 s"},
                                                     "10",
                                                     "60 s",
                                                     true,
                                                     "",
                                                     {"10", "60 s", "2.000", "4.500 nF"}},
                                           StripCase{"TimeInvalid",
                                                     {400, 580},
                                                     "Time axis",
                                                     {"20.00", "40.00 s"},
                                                     "x",
                                                     "50 s",
                                                     false,
                                                     "Invalid value of time",
                                                     {"20.00", "40.00 s", "2.000", "4.500 nF"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The strip's dialog without a zoom: OK gives the graph the new limits at once; Cancel keeps
// them, and the stored slot still gets the method.
TEST_F(ZoomWindow, StripDialogWithoutAZoom) {
  Open();
  LoadCurve();
  Prompts.DialogScripts.push_back(TypeAxis("1.0", "3.0 nF"));
  DoubleClick({30, 300});
  EXPECT_EQ(Limits(), (std::vector<std::string>{"0", "80.0 s", "1.0", "3.0 nF"}));
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.Low, 1000.0);
  EXPECT_EQ(RowOf(2000.0), 320);  // repainted on the new scale
  EXPECT_EQ(LimitTexts(Config().StoredMethods[Config().MethodIndex]), Limits());

  Config().StoredMethods[Config().MethodIndex] = DefaultMethodRecord();
  Prompts.DialogScripts.push_back([](QDialog&) {});
  DoubleClick({400, 580});
  EXPECT_EQ(Limits(), (std::vector<std::string>{"0", "80.0 s", "1.0", "3.0 nF"}));
  EXPECT_EQ(RecordBytes(Config().StoredMethods[Config().MethodIndex]), RecordBytes(Exp().Method));
}

// The real dialog, answered by keys: an invalid maximum gets the real message box, the
// corrected input is accepted; Escape cancels the time axis dialog.
TEST_F(ZoomWindow, RealAxisDialogsAnsweredByKeys) {
  TQtPrompts real;
  Open(&real);
  // The default axes 0 to 100 s and 0 to 5 nF.
  Band({265, 170}, {{465, 470}});
  ASSERT_EQ(Limits(), (std::vector<std::string>{"25.0", "50.0 s", "1.000", "4.000 nF"}));
  std::string message;
  std::string caption;
  std::vector<std::string> shown;
  auto retype = [](QLineEdit& field, const char* text) {
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
  };
  TModalScript script;
  script
      .Then<TCapacitanceAxisDialog>([&](TCapacitanceAxisDialog& d) {
        shown = {d.Edit(101).text().toStdString(), d.Edit(102).text().toStdString()};
        EXPECT_EQ(QApplication::focusWidget(), &d.Edit(102));  // the maximum comes first
        retype(d.Edit(102), "5");
        QTest::keyClick(&d.Edit(102), Qt::Key_Return);
      })
      .Then<QMessageBox>([&](QMessageBox& box) {
        message = box.text().toStdString();
        caption = box.windowTitle().toStdString();
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        QTest::keyClick(&box, Qt::Key_Return);
      })
      .Then<TCapacitanceAxisDialog>([&](TCapacitanceAxisDialog& d) {
        EXPECT_EQ(d.Edit(102).text().toStdString(), "5");  // kept as typed
        retype(d.Edit(102), "3 nF");
        QTest::keyClick(&d.Edit(102), Qt::Key_Tab);
        retype(d.Edit(101), "2");
        QTest::keyClick(&d.Edit(101), Qt::Key_Return);
      });
  script.Start();
  DoubleClick({30, 300});
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown, (std::vector<std::string>{"1.000", "4.000 nF"}));
  EXPECT_EQ(message, "Invalid value of capacitance");
  EXPECT_EQ(caption, "Capacitance axis");
  EXPECT_EQ(LimitTexts(Config().StoredMethods[Config().MethodIndex]),
            (std::vector<std::string>{"25.0", "50.0 s", "2", "3 nF"}));
  const std::vector<std::string> unzoomed{"0", "100 s", "0", "5 nF"};
  EXPECT_EQ(Limits(), unzoomed);

  TModalScript cancel;
  cancel.Then<TTimeAxisDialog>([](TTimeAxisDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  cancel.Start();
  DoubleClick({400, 580});
  EXPECT_TRUE(cancel.Done());
  EXPECT_EQ(Limits(), unzoomed);
  EXPECT_EQ(LimitTexts(Config().StoredMethods[Config().MethodIndex]), unzoomed);
}

// ---- The axis commands

// X and Y work in every run state: during a run the dialog's result is used at once, and
// the run goes on plotting on the new scales.
TEST_F(ZoomWindow, AxisCommandsDuringARun) {
  Open();
  Record(5);
  Prompts.DialogScripts.push_back(TypeAxis("0", "50 s"));
  Key(Qt::Key_X);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Time axis"});
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, 50.0);
  EXPECT_EQ(Exp().Method.TimeMaxText().Get(), "50 s");
  ASSERT_EQ(FireTimers(3), 3);
  EXPECT_EQ(Exp().Data.Count(), 8);

  Key(Qt::Key_P);
  Prompts.DialogScripts.push_back(TypeAxis("1", "2 nF"));
  Command(CmYAxis);
  EXPECT_EQ(RunState(), RunStateCode::Paused);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, 2000.0);
  Prompts.DialogScripts.push_back([](QDialog&) {});  // cancelled
  Key(Qt::Key_Y);
  EXPECT_DOUBLE_EQ(Exp().CapacitanceAxis.High, 2000.0);
  EXPECT_EQ(Prompts.DialogTitles,
            (std::vector<std::string>{"Time axis", "Capacitance axis", "Capacitance axis"}));
  // During a run the strip dialog works too.
  Prompts.DialogScripts.push_back(TypeAxis("0", "40 s"));
  DoubleClick({400, 580});
  EXPECT_DOUBLE_EQ(Exp().TimeAxis.High, 40.0);
}

// A zoom stays in force through the axis commands: a later double click brings back the
// texts from before the zoom, not the command's.
TEST_F(ZoomWindow, AxisCommandKeepsTheZoom) {
  Open();
  LoadCurve();
  Band({265, 120}, {{465, 370}});
  Prompts.DialogScripts.push_back(TypeAxis("0", "30 s"));
  Command(CmXAxis);
  EXPECT_EQ(Exp().Method.TimeMaxText().Get(), "30 s");
  EXPECT_TRUE(Zoom().Zoomed());
  DoubleClick({400, 300});
  EXPECT_EQ(Limits(), Unzoomed);
}

}  // namespace
