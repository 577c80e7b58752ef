// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The Help menu through the window on the simulated modules: F1 opens the manual beside the
// window and a second F1 brings the same help window forward, the About box names the
// modules and the settings directory in use, and each Help command ends by drawing the
// graph again.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include "app/help_window.h"
#include "app/program_info.h"
#include "app/window_texts.h"
#include "resources/command_ids.h"
#include "run_sim_window.h"

namespace {

class HelpCommandsTest : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    delete ExistingHelpWindow();
  }
  void TearDown() override {
    delete ExistingHelpWindow();
    SimWindowTest::TearDown();
  }
};

TEST_F(HelpCommandsTest, F1OpensTheIndexAndASecondF1BringsTheSameWindowForward) {
  MakeSim();
  Key(Qt::Key_F1);
  THelpWindow* help = ExistingHelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(help->Browser().source().toString().toStdString(), "qrc:/help/index.html");
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));

  // The main window goes on working beside it: a run records.
  help->ShowPage("files");
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Command(CmRun);
  EXPECT_EQ(FireTimers(5), 5);
  EXPECT_EQ(Texts().StatusText(StatusCount), "5");

  Key(Qt::Key_F1);
  EXPECT_EQ(ExistingHelpWindow(), help);
  EXPECT_EQ(help->Browser().source().toString().toStdString(), "qrc:/help/index.html");
  EXPECT_TRUE(QTest::qWaitForWindowActive(help));
  EXPECT_EQ(RunState(), RunStateCode::Recording);
}

// Keys typed into the help window are the help window's: the letters of the main window's
// keys (R, S, P, C, Esc...) do not reach the run.
TEST_F(HelpCommandsTest, KeysTypedIntoTheHelpWindowDoNotReachTheRun) {
  MakeSim();
  Command(CmRun);
  EXPECT_EQ(FireTimers(3), 3);
  Key(Qt::Key_F1);
  THelpWindow* help = ExistingHelpWindow();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClicks(&help->SearchField(), "stop pause run");
  EXPECT_EQ(help->SearchField().text().toStdString(), "stop pause run");
  EXPECT_EQ(RunState(), RunStateCode::Recording);
  EXPECT_EQ(FireTimers(2), 2);
  EXPECT_EQ(Texts().StatusText(StatusCount), "5");
  QTest::keyClick(help, Qt::Key_Escape);  // closes the help window, not the run
  EXPECT_FALSE(help->isVisible());
  EXPECT_EQ(RunState(), RunStateCode::Recording);
}

TEST_F(HelpCommandsTest, AboutNamesTheModulesAndTheSettingsDirectoryInUse) {
  MakeSim();
  std::string version, modules, settings;
  Prompts.DialogScripts = {[&](QDialog& d) {
    version = d.findChild<QLabel*>("version")->text().toStdString();
    modules = d.findChild<QLabel*>("modules")->text().toStdString();
    settings = d.findChild<QLabel*>("settings")->text().toStdString();
    QTest::keyClick(&d, Qt::Key_Return);
  }};
  Command(CmAbout);
  EXPECT_EQ(Prompts.DialogTitles, std::vector<std::string>{"Kestrom"});
  EXPECT_EQ(version, std::string("Version ") + ProgramVersion());
  EXPECT_EQ(modules, "Modules: simulated (quiet)");
  // The directory the window reads its settings and calibration from.
  EXPECT_EQ(settings, "Settings and calibration: " + Dir.string());
}

// The frame drawing of a repaint clears the readout of the status row: a readout left
// there shows whether the command drew the graph again.
class HelpRepaintTest : public HelpCommandsTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelpRepaintTest, EndsByDrawingTheGraphAgain) {
  MakeSim();
  Texts().SetStatusText(StatusReadout, "2.000 pF/s   1.0000 nF   5.0 s");
  const bool dialog = GetParam() != CmHelpIndex;
  if (dialog) Prompts.DialogScripts = {[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }};
  Command(GetParam());
  EXPECT_EQ(Prompts.DialogTitles.size(), dialog ? 1u : 0u);
  EXPECT_EQ(Texts().StatusText(StatusReadout), "");
}

INSTANTIATE_TEST_SUITE_P(Commands, HelpRepaintTest,
                         ::testing::Values(CmHelpIndex, CmModuleInfo, CmAbout));

}  // namespace
