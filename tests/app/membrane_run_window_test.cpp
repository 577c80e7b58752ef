// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane's live figures on the tool strip: the latest point's specific capacitance
// and hydrophobic thickness over the aperture while a run records or is paused, nothing
// without an aperture or once the run stops; on the simulated modules and virtual time.

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "app/membrane_commands.h"
#include "app/run_end_notice.h"
#include "membrane/membrane_formulas.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"

namespace {

struct FiguresCase {
  const char* Name;
  MembraneAperture Aperture;
  double Permittivity;
  double Picofarads;
  const char* Text;
};

class MembraneFiguresText : public ::testing::TestWithParam<FiguresCase> {};

// Worked by hand: 150 um is 1.767e-4 cm^2, so 0.45 uF/cm^2 is 79.52 pF, and
// d = 8.854e-12 F/m * 2.1 / 4.5e-3 F/m^2 = 4.13 nm; a solvent-free bilayer near 0.8 uF/cm^2
// over 0.1 mm^2 is 800 pF and 2.3 nm thick.
TEST_P(MembraneFiguresText, AreThoseOfTheAperture) {
  const FiguresCase& c = GetParam();
  MembraneParameters p;
  p.Aperture = c.Aperture;
  p.Permittivity = c.Permittivity;
  EXPECT_EQ(::MembraneFiguresText(c.Picofarads, p), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MembraneFiguresText,
    ::testing::Values(FiguresCase{"Diameter150", MembraneAperture::Diameter(150), 2.1, 79.52,
                                  "0.45 \xB5"
                                  "F/cm\xB2, 4.1 nm over the aperture"},
                      FiguresCase{"SolventFree", MembraneAperture::Area(0.1), 2.1, 800,
                                  "0.80 \xB5"
                                  "F/cm\xB2, 2.3 nm over the aperture"},
                      FiguresCase{"Unknown", MembraneAperture{}, 2.1, 800, ""},
                      FiguresCase{"NoCapacitance", MembraneAperture::Area(0.1), 2.1, 0, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

class MembraneRunWindowTest : public SimWindowTest {
 protected:
  TMembraneCommands& Membrane() { return Access::Membrane(*Window); }
  const QLabel& Figures() { return Membrane().Figures(); }
  std::string Expected() {
    const TDataPoint& last = Exp().Data.At(Exp().Data.Count() - 1);
    return ::MembraneFiguresText(last.Capacitance.Get(), Membrane().Parameters());
  }
};

TEST_F(MembraneRunWindowTest, TheLatestPointsFiguresWhileRecordingOrPaused) {
  MakeSim();
  // The values entered are those of the next run.
  Prompts.DialogScripts.push_back([](QDialog& d) {
    auto* field = d.findChild<QLineEdit*>("aperture");
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "150");
    QTest::keyClick(field, Qt::Key_Return);
  });
  Command(CmMembrane);
  EXPECT_EQ(Membrane().Parameters().Aperture, MembraneAperture::Diameter(150));
  EXPECT_FALSE(Figures().isVisible());

  Key(Qt::Key_R);
  FireTimers(5);
  ASSERT_GT(Exp().Data.Count(), 0);
  EXPECT_TRUE(Figures().isVisible());
  EXPECT_FALSE(Expected().empty());
  EXPECT_EQ(Figures().text().toLatin1().toStdString(), Expected());
  EXPECT_NE(Figures().toolTip().indexOf("annulus"), -1);
  // The remote page's status carries the same figures.
  ASSERT_TRUE(Access::Remote(*Window).MembraneFigures);
  EXPECT_EQ(Access::Remote(*Window).MembraneFigures(), Expected());
  // After the "Simulated modules" label, not over it.
  const QWidget* simulation = Client().findChild<QLabel*>("simulation");
  if (simulation && simulation->isVisible()) {
    EXPECT_GT(Figures().geometry().left(), simulation->geometry().right());
  }

  Key(Qt::Key_P);
  EXPECT_EQ(RunState(), RunStateCode::Paused);
  EXPECT_TRUE(Figures().isVisible());
  Key(Qt::Key_S);
  EXPECT_FALSE(Figures().isVisible());
}

TEST_F(MembraneRunWindowTest, NothingWithoutAnAperture) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  ASSERT_GT(Exp().Data.Count(), 0);
  EXPECT_FALSE(Figures().isVisible());
}

// ---- A run that ends by itself says why in the strip, until the next command ----

struct RunEndCase {
  const char* Name;
  std::optional<double> BreaksMs;  // of the simulated membrane
  void (*Arrange)(Experiment& experiment);
  RunEndCause Cause;
  double Seconds;  // about when it stops, on the run's clock
  bool BreakMarked;
};

class RunEndWindowTest : public MembraneRunWindowTest,
                         public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(RunEndWindowTest, SaysWhyUntilTheNextCommandAndMarksABreak) {
  const RunEndCase& c = GetParam();
  SimScenario scenario = *FindSimScenario("break");
  scenario.MembraneBreaksMs = c.BreaksMs;
  MakeSim(scenario);
  c.Arrange(Exp());
  Exp().ParseAxes();
  const QLabel& notice = Access::RunEnd(*Window).Label();

  Key(Qt::Key_R);
  FireTimers(20000);
  ASSERT_EQ(RunState(), RunStateCode::Stopped);
  const std::optional<RunEnd>& end = Access::Control(*Window).EndedByItself();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(c.Cause, end->Cause);
  EXPECT_NEAR(c.Seconds, end->Seconds, 0.5);
  EXPECT_TRUE(notice.isVisible());
  EXPECT_EQ(notice.text().toStdString(), RunEndText(*end));
  EXPECT_EQ(notice.text().indexOf("Stopped: "), 0);
  // In the strip's free part, where the figures stand while a run goes on.
  EXPECT_EQ(notice.geometry(), Figures().geometry());

  // The break is marked (the aperture unknown, the analysis marks nothing else); it is a
  // change the save question asks about.
  int ruptures = 0;
  for (const EventMark& mark : Exp().Marks) {
    EXPECT_EQ(EventMarkKind::Rupture, mark.Kind);
    EXPECT_EQ("Membrane broke", mark.Text);
    EXPECT_NEAR(end->Seconds, mark.Time.Get(), 0.001);
    ++ruptures;
  }
  EXPECT_EQ(c.BreakMarked ? 1 : 0, ruptures);
  EXPECT_TRUE(Exp().DataModified);

  // The next command takes it away, whatever it is.
  Prompts.DialogScripts.push_back([](QDialog& d) { d.reject(); });
  Command(CmMembrane);
  EXPECT_FALSE(notice.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Causes, RunEndWindowTest,
                         ::testing::Values(
                             // The simulated membrane breaks 40 s after it formed, when the run's
                             // clock began (the wait for a membrane has seen it).
                             RunEndCase{"Break", 45000.0,
                                        [](Experiment& e) { e.Options.StopOnBreak = 1; },
                                        RunEndCause::MembraneBroke, 40.0, true},
                             RunEndCase{"MaximumTime", std::nullopt,
                                        [](Experiment& e) {
                                          e.Options.StopOnBreak = 0;
                                          e.Options.StopAtMaxTime = 1;
                                          e.Method.TimeMaxText().Set("30 s");
                                        },
                                        RunEndCause::MaximumTime, 30.0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// With an aperture known the run is analysed as it records: one mark of each event found,
// apart from the user's, and the same marks when the whole curve is analysed again.
TEST_F(MembraneRunWindowTest, AutomaticMarksDuringARunOnceEach) {
  MakeSim(*FindSimScenario("normal"));
  Prompts.DialogScripts.push_back([](QDialog& d) {
    auto* field = d.findChild<QLineEdit*>("aperture");
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "150");
    QTest::keyClick(field, Qt::Key_Return);
  });
  Command(CmMembrane);
  Key(Qt::Key_R);
  FireTimers(1800);  // three minutes at 0.1 s: past the plateau's confirmation
  Key(Qt::Key_S);
  std::vector<EventMarkKind> kinds;
  for (const EventMark& mark : Exp().Marks) kinds.push_back(mark.Kind);
  ASSERT_EQ(kinds, (std::vector<EventMarkKind>{EventMarkKind::Formed, EventMarkKind::Plateau}));
  EXPECT_EQ("Membrane formed", Exp().Marks[0].Text);
  EXPECT_EQ(0, Exp().Marks[1].Text.rfind("Plateau ", 0));
  EXPECT_NE(std::string::npos, Exp().Marks[1].Text.find("F/cm"));

  // Another aperture names another specific capacitance; the first one again gives the
  // same marks as the run did, none twice.
  const std::vector<EventMark> before = Exp().Marks;
  const auto aperture = [](const char* text) {
    return [text](QDialog& d) {
      auto* field = d.findChild<QLineEdit*>("aperture");
      ASSERT_TRUE(field);
      field->clear();
      QTest::keyClicks(field, text);
      QTest::keyClick(field, Qt::Key_Return);
    };
  };
  Prompts.DialogScripts.push_back(aperture("200"));
  Command(CmMembrane);
  ASSERT_EQ(2u, Exp().Marks.size());
  EXPECT_EQ(before[0], Exp().Marks[0]);
  EXPECT_EQ(before[1].Time, Exp().Marks[1].Time);
  EXPECT_NE(before[1].Text, Exp().Marks[1].Text);
  Prompts.DialogScripts.push_back(aperture("150"));
  Command(CmMembrane);
  EXPECT_EQ(before, Exp().Marks);
}

TEST_F(MembraneRunWindowTest, AStopByTheUserSaysNothing) {
  MakeSim();
  Key(Qt::Key_R);
  FireTimers(3);
  Key(Qt::Key_S);
  EXPECT_FALSE(Access::RunEnd(*Window).Label().isVisible());
  EXPECT_TRUE(Exp().Marks.empty());
}

}  // namespace
