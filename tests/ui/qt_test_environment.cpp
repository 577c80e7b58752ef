// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// One QApplication for all tests of a window test program, made before the first test
// and destroyed after the last. The platform comes from QT_QPA_PLATFORM (offscreen, set
// by the test's environment).

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class TQtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    App = std::make_unique<QApplication>(Argc, Argv);
    // Tests close windows; the application outlives them.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override { App.reset(); }

 private:
  int Argc = 1;
  char Name[16] = "kestrom_tests";
  char* Argv[2] = {Name, nullptr};
  std::unique_ptr<QApplication> App;
};

[[maybe_unused]] const auto* const Registered =
    ::testing::AddGlobalTestEnvironment(new TQtApplicationEnvironment);

}  // namespace
