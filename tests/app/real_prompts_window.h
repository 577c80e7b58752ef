// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The window on the simulated modules and their virtual time, asking through the real
// dialogs (TQtPrompts): every message box, file dialog and input dialog is the toolkit's
// own and is answered by Answers with keys and clicks, as a user answers it. The scripted
// seam proves the logic of each question; these tests prove that each question can be
// answered at all, wherever the program asks it.

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <utility>

#include "files/experiment_file.h"
#include "run_sim_window.h"
#include "tests/ui/modal_answerer.h"
#include "ui/qt_prompts.h"

// The save or open dialog answered by typing `name` into its name field (which has the
// focus when it opens) and pressing Return.
inline TModalAnswerer::Action TypeName(std::string name) {
  return [name = std::move(name)](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(nullptr, dialog) << "not the toolkit's file dialog";
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(field->hasFocus());
    TModalAnswerer::Type(*dialog, name);
    TModalAnswerer::Key(*dialog, Qt::Key_Return);
  };
}

// A dialog left with Escape.
inline TModalAnswerer::Action PressEscape() {
  return [](QWidget& modal) { TModalAnswerer::Key(modal, Qt::Key_Escape); };
}

class RealPromptsTest : public SimWindowTest {
 protected:
  void TearDown() override {
    Answers.Finish();
    SimWindowTest::TearDown();
  }

  void MakeReal(SimScenario scenario = Quiet()) { MakeSim(std::move(scenario), &Real); }

  // A finished run with `points` unsaved points: R, the ticks, S.
  void Record(int points) {
    SystemKey(Qt::Key_R);
    FireTimers(points);
    SystemKey(Qt::Key_S);
    ASSERT_EQ(points, Exp().Data.Count());
    ASSERT_TRUE(Exp().DataModified);
  }

  // The points of an experiment file, or -1 when it cannot be read.
  static int PointsIn(const std::filesystem::path& file) {
    const ExperimentLoadResult loaded = LoadExperimentFile(file);
    return loaded.Result ? loaded.Data.Count() : -1;
  }

  TQtPrompts Real;
  TModalAnswerer Answers;
};
