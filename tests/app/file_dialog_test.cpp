// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The program's real save dialog (the toolkit's own, on the offscreen platform) driven as a
// user drives it: the file types shown exactly as the program names them, the type chosen
// reported back, and a name typed without extension completed with the chosen type's.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "file_test_window.h"
#include "ui/qt_prompts.h"

namespace {

using namespace filewindow;

// Runs `act` on the file dialog as soon as it is open (polling, not a timed wait).
void WhenOpen(std::function<void(QFileDialog&)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (dialog && dialog->isVisible()) {
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        return;
      }
    }
  });
  poll->start(5);
}

struct FileDialogCase {
  const char* Name;
  int FilterIndex;  // as remembered
  int KeysDown;     // presses of the down key in the list of file types
  const char* Written;
  int Reported;
  friend void PrintTo(const FileDialogCase& c, std::ostream* os) { *os << c.Name; }
};

class RealSaveDialog : public FileWindowTest,
                       public ::testing::WithParamInterface<FileDialogCase> {};

TEST_P(RealSaveDialog, CompletesTheNameWithTheChosenType) {
  TQtPrompts prompts;
  FileDialogRequest request;
  request.Title = "Save as";
  request.Filters = {{"Experiment data", "*.frm", "frm"}, {"Text file data   ", "*.txt", "txt"}};
  request.FilterIndex = GetParam().FilterIndex;
  request.DefaultExtension = "frm";
  request.InitialDirectory = Dir;
  std::vector<std::string> shown;
  WhenOpen([&](QFileDialog& d) {
    auto* types = d.findChild<QComboBox*>("fileTypeCombo");
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    if (!types || !name) {
      ADD_FAILURE() << "not the toolkit's own dialog";
      d.reject();
      return;
    }
    for (int i = 0; i < types->count(); ++i) shown.push_back(types->itemText(i).toStdString());
    for (int i = 0; i < GetParam().KeysDown; ++i) QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClicks(name, "run");
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<FileDialogAnswer> answer = prompts.AskSaveFileName(nullptr, request);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Experiment data (*.frm)", "Text file data    (*.txt)"}));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->Path, Dir / GetParam().Written);
  EXPECT_EQ(answer->FilterIndex, GetParam().Reported);
}

INSTANTIATE_TEST_SUITE_P(Types, RealSaveDialog,
                         ::testing::Values(FileDialogCase{"Experiment", 1, 0, "run.frm", 1},
                                           FileDialogCase{"TextChosen", 1, 1, "run.txt", 2},
                                           FileDialogCase{"TextRemembered", 2, 0, "run.txt", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
