// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The membrane parameters in the window: Setup > "Membrane..." and its dialog, the values
// kept with the experiment in NAME.membrane (written by Save, read by Open), and the values
// entered last kept per user as the default of the next experiment and the next start.

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <string>

#include "app/membrane_commands.h"
#include "file_test_window.h"
#include "membrane/membrane_defaults.h"
#include "resources/command_ids.h"
#include "tests/files/file_test_support.h"

namespace {

using namespace filewindow;

// A script for the membrane dialog: the aperture field gets `aperture` (typed over what it
// shows, "" for blank), the permittivity `permittivity`, then OK.
TScriptedPrompts::DialogScript EnterMembrane(std::string aperture, std::string permittivity,
                                             int kind = 0) {
  // The arguments are captured by value because the script is only queued here and runs later,
  // when the command opens the dialog.
  return [aperture, permittivity, kind](QDialog& d) {
    auto* field = d.findChild<QLineEdit*>("aperture");
    auto* er = d.findChild<QLineEdit*>("permittivity");
    auto* kinds = d.findChild<QComboBox*>("aperture kind");
    auto* box = d.findChild<QDialogButtonBox*>();
    // ASSERT_TRUE returns from this lambda alone: a missing widget is reported without being
    // dereferenced, and the test that queued the script carries on.
    ASSERT_TRUE(field && er && kinds && box);
    // Index 0 gives a diameter in micrometres and index 1 an area, as the expectations on
    // Diameter(150) and Area(0.02) below show.
    kinds->setCurrentIndex(kind);
    // The field may already show the value in use, so without the clearing a second entry would be
    // typed onto the first.
    field->clear();
    QTest::keyClicks(field, QString::fromLatin1(aperture.c_str()));
    er->clear();
    QTest::keyClicks(er, QString::fromLatin1(permittivity.c_str()));
    // OK is clicked rather than the dialog accepted in code, so the dialog's own checks run. After
    // a refusal the script returns with the dialog still open.
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
  };
}

class MembraneFileWindowTest : public FileWindowTest {
 protected:
  // The order matters: the base set-up comes first, Config is then derived from Dir, and Make
  // hands Config to the window.
  void SetUp() override {
    FileWindowTest::SetUp();
    Config = Dir / "config" / "Kestrom";
    Make();
  }
  // The window with the user's configuration directory Config.
  void Make() {
    // The old window goes before Modules is replaced, since it was built on the previous set. It
    // also means that a second call can bring values over only through the files under Config.
    Window.reset();
    Modules = MakeFakeModules();
    MainWindowEnvironment env{Modules, Prompts, Clock, Dir, JournalDir, Space};
    env.UserConfigDirectory = Config;
    Window = std::make_unique<TMainWindow>(env);
  }
  // Do not keep the reference across Make(), which destroys the window it was read from.
  const MembraneParameters& InUse() { return Access::Membrane(*Window).Parameters(); }
  // The script has to be queued before the dispatch, because the dialog is opened and answered
  // inside it.
  void Enter(std::string aperture, std::string permittivity, int kind = 0) {
    Prompts.DialogScripts.push_back(
        EnterMembrane(std::move(aperture), std::move(permittivity), kind));
    Window->Dispatch(CmMembrane);
  }
  static MembraneParameters With(MembraneAperture aperture, double permittivity) {
    MembraneParameters p;
    p.Aperture = aperture;
    p.Permittivity = permittivity;
    return p;
  }

  fs::path Config;  // the user's configuration directory
};

TEST_F(MembraneFileWindowTest, TheItemEndsTheSetupMenuAfterASeparator) {
  // The menu is found through a command it holds, so the test does not depend on its place in the
  // bar.
  const QMenu* setup = Menu().PopupOf(CmGraphSetup);
  ASSERT_TRUE(setup);
  const QList<QAction*> items = setup->actions();
  // Guards the index size() - 2 below, which would be negative for a shorter menu.
  ASSERT_GE(items.size(), 2);
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(items.back()->data().toInt(), CmMembrane);
  EXPECT_EQ(items.back()->text().toStdString(), "&Membrane...");
}

TEST_F(MembraneFileWindowTest, DialogValuesAreUsedAndKeptForTheUser) {
  EXPECT_EQ(InUse(), MembraneParameters{});
  Enter("150", "2.2");
  EXPECT_EQ(Prompts.DialogTitles.back(), "Membrane");
  EXPECT_EQ(InUse(), With(MembraneAperture::Diameter(150), 2.2));
  // The defaults file is read straight after OK, with no Save in between: accepting the dialog is
  // what writes it.
  EXPECT_EQ(ReadMembraneDefaults(MembraneDefaultsFileIn(Config)), InUse());

  Enter("0.02", "2.1", 1);
  EXPECT_EQ(InUse(), With(MembraneAperture::Area(0.02), 2.1));
  // A blank aperture is a valid entry meaning unknown. It replaces the area entered before and, as
  // the check on Messages shows, is not refused.
  Enter("", "2.1");
  EXPECT_EQ(InUse(), With(MembraneAperture{}, 2.1));
  EXPECT_TRUE(Prompts.Messages.empty());

  // A new start takes the values entered last.
  Enter("80", "2.1");
  Make();
  EXPECT_EQ(InUse(), With(MembraneAperture::Diameter(80), 2.1));
}

struct Refusal {
  const char* Name;
  const char* Aperture;
  const char* Permittivity;
  const char* Message;
};

class MembraneDialogRefusal : public MembraneFileWindowTest,
                              public ::testing::WithParamInterface<Refusal> {};

// The answer to the message is queued along with the script, because the refusal is shown while
// the script's click on OK is still being handled.
TEST_P(MembraneDialogRefusal, NamesTheValueAndKeepsTheDialogOpen) {
  const Refusal& c = GetParam();
  bool stillOpen = false;
  Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  // Capturing by reference is fine here, as the script runs within the Dispatch below, while c and
  // stillOpen exist.
  Prompts.DialogScripts.push_back([&](QDialog& d) {
    EnterMembrane(c.Aperture, c.Permittivity)(d);
    stillOpen = d.isVisible() && d.result() != QDialog::Accepted;
  });
  Window->Dispatch(CmMembrane);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_EQ(Prompts.Messages[0].Text, c.Message);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(InUse(), MembraneParameters{});  // the dialog was left by Cancel
  // A refused entry must not reach the user's defaults either, so the file has not even been
  // created.
  EXPECT_FALSE(fs::exists(MembraneDefaultsFileIn(Config)));
}

// Each case breaks one rule: 150000 is above 10000, "150 um" starts with a number but is not one
// as a whole, and 0.5 is below 1. \xB5 is the micro sign in Latin-1.
INSTANTIATE_TEST_SUITE_P(
    Values, MembraneDialogRefusal,
    ::testing::Values(Refusal{"DiameterTooLarge", "150000", "2.1",
                              "The aperture diameter must be a number from 1 to 10000 \xB5m."},
                      Refusal{"NoNumber", "150 um", "2.1",
                              "The aperture diameter must be a number from 1 to 10000 \xB5m."},
                      Refusal{"Permittivity", "150", "0.5",
                              "The relative permittivity must be a number from 1 to 20."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MembraneFileWindowTest, SaveKeepsTheValuesBesideTheExperimentAndOpenBringsThemBack) {
  Enter("150", "2.2");
  Record({TDataPoint(1.0, 4000.0), TDataPoint(2.0, 4010.0)});
  Prompts.FileAnswers.push_back(Chose(Dir / "run.frm"));
  Window->Dispatch(CmSave);
  // The name comes from the experiment's: run.frm gives run.membrane in the same directory.
  const std::string kept = filetest::ReadText(Dir / "run.membrane");
  EXPECT_NE(kept.find("aperture\tdiameter\t150\npermittivity\t2.2\n"), std::string::npos) << kept;

  // Other values entered since: New starts with them, the experiment opened has its own.
  Enter("200", "2.1");
  Window->Dispatch(CmNew);
  EXPECT_EQ(InUse(), With(MembraneAperture::Diameter(200), 2.1));
  OpenFile(Dir / "run.frm");
  EXPECT_EQ(InUse(), With(MembraneAperture::Diameter(150), 2.2));
  EXPECT_TRUE(Prompts.Messages.empty());
  // Opening the experiment put 150 in use but left the user's default alone, so New goes back to
  // 200.
  Window->Dispatch(CmNew);
  EXPECT_EQ(InUse(), With(MembraneAperture::Diameter(200), 2.1));
}

TEST_F(MembraneFileWindowTest, AMembraneFileThatCannotBeUsedIsToldAndTheDefaultsStay) {
  Enter("200", "2.1");
  Record({TDataPoint(1.0, 4000.0)});
  Prompts.FileAnswers.push_back(Chose(Dir / "run.frm"));
  Window->Dispatch(CmSave);
  // Overwrites what Save has just written. The 200 expected at the end can therefore come only
  // from the user's defaults.
  filetest::WriteAll(Dir / "run.membrane", filetest::Bytes{'x', '\n'});
  Window->Dispatch(CmNew);
  Prompts.MessageAnswers.push_back(MessageAnswer::Ok);
  OpenFile(Dir / "run.frm");
  // The unusable membrane file does not stop the experiment itself from loading: its one point is
  // there.
  EXPECT_EQ(Exp().Data.Count(), 1);
  ASSERT_EQ(Prompts.Messages.size(), 1u);
  EXPECT_NE(Prompts.Messages[0].Text.find("run.membrane"), std::string::npos);
  EXPECT_EQ(InUse(), With(MembraneAperture::Diameter(200), 2.1));
}

}  // namespace
