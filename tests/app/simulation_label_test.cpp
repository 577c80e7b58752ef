// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// "Simulated modules" in the window: shown for as long as the window runs on the built-in
// simulated modules, however they were chosen, with the reason in its tooltip; hidden on
// driver libraries (the simulation built as a driver library counts as one). It lies on
// the tool strip right of the buttons and leaves the graph's pixels as they are.

#include "app/simulation_label.h"

#include <QLabel>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "startup/open_modules.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path SimLibraries = KESTROM_SIM_LIBS;
const fs::path DriverFixtures = KESTROM_DRIVER_FIXTURES;

struct LabelCase {
  const char* Name;
  bool Simulate;                 // --simulate
  const char* Drivers;           // --drivers DIR: "sim" or a fixture directory; nullptr: none
  const char* BesideTheProgram;  // a fixture directory as the program's directory; nullptr: empty
  bool Shown;
  const char* Because;  // the start of the tooltip
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.Name; }
};

class SimulationLabel : public WindowTest, public ::testing::WithParamInterface<LabelCase> {
 protected:
  // The window on the modules that the start-up chooses for the case.
  void MakeOn(const LabelCase& c) {
    StartOptions options;
    options.Simulate = c.Simulate;
    if (c.Drivers != nullptr) {
      options.DriverDirectory =
          std::string(c.Drivers) == "sim" ? SimLibraries : DriverFixtures / c.Drivers;
    }
    ModuleSources sources;
    sources.ExecutableDirectory =
        DriverFixtures / (c.BesideTheProgram ? c.BesideTheProgram : "empty");
    sources.SystemDirectories = {DriverFixtures / "empty"};
    sources.LockDirectory = Dir / "locks";
    fs::create_directories(sources.LockDirectory);
    std::optional<ModuleSet> opened = OpenModules(options, sources, nullptr);
    ASSERT_TRUE(opened);
    Modules = std::move(*opened);
    Window = std::make_unique<TMainWindow>(
        MainWindowEnvironment{Modules, Prompts, Clock, Dir, JournalDir});
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  QLabel* Label() const { return Window->findChild<QLabel*>("simulation"); }
};

TEST_P(SimulationLabel, IsShownExactlyOnTheSimulatedModules) {
  const LabelCase& c = GetParam();
  ASSERT_TRUE(fs::exists(DriverFixtures / "stub")) << "the loader test fixtures were not built";
  MakeOn(c);
  QLabel* label = Label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->isVisible(), c.Shown);
  if (!c.Shown) return;
  EXPECT_EQ(label->text().toStdString(), "Simulated modules");
  EXPECT_EQ(label->toolTip().toStdString().substr(0, std::string(c.Because).size()), c.Because)
      << label->toolTip().toStdString();
  // Inside the tool strip that the frame drawing paints at (540, 22)-(1300, 47), right of
  // the last button, above the plot.
  const QRect strip(QPoint(541, 23), QPoint(1299, 46));
  EXPECT_TRUE(strip.contains(label->geometry()))
      << label->geometry().x() << "," << label->geometry().y() << " " << label->geometry().width()
      << "x" << label->geometry().height();
  EXPECT_GE(label->sizeHint().width(), 1);
  EXPECT_LE(label->sizeHint().width(), label->width());
  EXPECT_LT(label->geometry().bottom(), Graph().View().PlotRect().Top);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SimulationLabel,
    ::testing::Values(
        LabelCase{"NothingInstalled", false, nullptr, nullptr, true, "no driver library installed"},
        LabelCase{"Simulate", true, nullptr, nullptr, true, "chosen with --simulate"},
        LabelCase{"RefusedBesideTheProgram", false, nullptr, "no-zero", true, "libkapmod.so in "},
        LabelCase{"OneOfThreeMissingBesideTheProgram", false, nullptr, "no-voltan", true,
                  "libvoltan.so was not found in "},
        LabelCase{"DriverLibraries", false, "stub", nullptr, false, ""},
        LabelCase{"TheSimulationAsDriverLibraries", false, "sim", nullptr, false, ""},
        LabelCase{"DriverLibrariesBesideTheProgram", false, nullptr, "stub", false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The label is a widget over the strip: the back buffer, where the graph is drawn, is the
// same pixel for pixel as on driver libraries.
TEST_F(WindowTest, TheGraphIsTheSameWithTheLabel) {
  auto graphOn = [&](bool simulate) {
    StartOptions options;
    options.Simulate = simulate;
    if (!simulate) options.DriverDirectory = DriverFixtures / "stub";
    ModuleSources sources;
    sources.LockDirectory = Dir / "locks";
    fs::create_directories(sources.LockDirectory);
    std::optional<ModuleSet> opened = OpenModules(options, sources, nullptr);
    EXPECT_TRUE(opened);
    if (!opened) return QImage();
    Window.reset();
    Modules = std::move(*opened);
    Window = std::make_unique<TMainWindow>(
        MainWindowEnvironment{Modules, Prompts, Clock, Dir, JournalDir});
    Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Access::Graph(*Window).Repaint();
    return Client().Buffer().copy();
  };
  const QImage simulated = graphOn(true);
  ASSERT_TRUE(Window->findChild<QLabel*>("simulation")->isVisible());
  const QImage real = graphOn(false);
  ASSERT_FALSE(Window->findChild<QLabel*>("simulation")->isVisible());
  ASSERT_FALSE(simulated.isNull());
  EXPECT_EQ(simulated.size(), real.size());
  EXPECT_TRUE(simulated == real);
}

}  // namespace
