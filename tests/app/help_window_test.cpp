// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The help window: one window for the whole program, opened at the contents or at a named
// page, with its contents list, Back and Forward, and the search within the page; usable
// while a modal dialog (the calibration dialog) is open.

#include "app/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <set>
#include <string>

#include "calibration/ui/calibration_dialog.h"
#include "ui/qt_prompts.h"
#include "window_fixture.h"

namespace {

class HelpWindowTest : public WindowTest {
 protected:
  // Each test starts without a help window, as the program does.
  void SetUp() override {
    WindowTest::SetUp();
    delete ExistingHelpWindow();
  }
  void TearDown() override {
    delete ExistingHelpWindow();
    WindowTest::TearDown();
  }
  static std::string Shown(THelpWindow& help) {
    return help.Browser().source().toString().toStdString();
  }
  static std::string Selected(THelpWindow& help) {
    return help.Browser().textCursor().selectedText().toStdString();
  }
};

TEST_F(HelpWindowTest, OpensAtTheContentsAndASecondCallBringsTheSameWindow) {
  Make();
  THelpWindow& help = ShowHelp();
  EXPECT_TRUE(help.isVisible());
  EXPECT_FALSE(help.isModal());
  EXPECT_EQ(Shown(help), "qrc:/help/index.html");
  EXPECT_EQ(help.windowTitle().toStdString(), "Kestrom Help - Contents");
  EXPECT_NE(help.Browser().toPlainText().indexOf("Kestrom manual"), -1);

  help.ShowPage("files");
  THelpWindow& again = ShowHelp();
  EXPECT_EQ(&again, &help);
  EXPECT_EQ(Shown(help), "qrc:/help/index.html");
  help.close();
  EXPECT_EQ(&ShowHelp(HelpCalibrationPage), &help) << "a closed window is shown again";
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(Shown(help), "qrc:/help/calibration.html");
}

TEST_F(HelpWindowTest, NamedPagesAndAnchors) {
  THelpWindow& help = ShowHelp("calibration#range");
  EXPECT_EQ(Shown(help), "qrc:/help/calibration.html#range");
  EXPECT_EQ(help.windowTitle().toStdString(), "Kestrom Help - Calibration");
  EXPECT_EQ(HelpUrl("recording#pause").toString().toStdString(), "qrc:/help/recording.html#pause");
}

// The contents list names every page of the manual, each with the title the page itself
// carries, and every page of the manual is in it.
TEST_F(HelpWindowTest, TheContentsListOpensEveryPage) {
  THelpWindow& help = ShowHelp();
  QTreeWidget& list = help.Contents();
  ASSERT_EQ(list.topLevelItemCount(), static_cast<int>(HelpPages().size()));
  std::set<std::string> listed;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list.topLevelItem(i);
    const HelpPage& page = HelpPages()[static_cast<std::size_t>(i)];
    const QRect where = list.visualItemRect(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where.center());
    EXPECT_EQ(Shown(help), HelpUrl(page.Name).toString().toStdString());
    EXPECT_EQ(help.Browser().documentTitle().toStdString(), page.Title) << page.Name;
    EXPECT_EQ(list.currentItem(), item);
    listed.insert(std::string(page.Name) + ".html");
  }
  std::set<std::string> files;
  for (const QString& name : QDir(":/help").entryList({"*.html"})) files.insert(name.toStdString());
  EXPECT_EQ(listed, files);
}

TEST_F(HelpWindowTest, BackAndForwardByKeys) {
  THelpWindow& help = ShowHelp();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  help.ShowPage("recording");
  help.ShowPage("files#text-export");
  QTest::keySequence(&help, QKeySequence::Back);
  EXPECT_EQ(Shown(help), "qrc:/help/recording.html");
  QTest::keySequence(&help, QKeySequence::Back);
  EXPECT_EQ(Shown(help), "qrc:/help/index.html");
  QTest::keySequence(&help, QKeySequence::Forward);
  EXPECT_EQ(Shown(help), "qrc:/help/recording.html");
  QTest::keyClick(&help, Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(Shown(help), "qrc:/help/index.html");
}

TEST_F(HelpWindowTest, FindsInThePageGoingRoundAtItsEnd) {
  THelpWindow& help = ShowHelp("recording");
  const QString page = help.Browser().toPlainText();
  const int matches = page.count("pause", Qt::CaseInsensitive);
  ASSERT_GE(matches, 3);
  // Typed as a user types it; Return finds the next one, Shift+Return the previous one.
  QTest::keyClicks(&help.SearchField(), "PAUSE");
  EXPECT_EQ(Selected(help), "Pause");
  const int first = help.Browser().textCursor().selectionStart();
  QTest::keyClick(&help.SearchField(), Qt::Key_Return);
  const int second = help.Browser().textCursor().selectionStart();
  EXPECT_GT(second, first);
  QTest::keyClick(&help.SearchField(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(help.Browser().textCursor().selectionStart(), first);
  // From the first match, once round the page comes back to it.
  for (int i = 0; i < matches; ++i) EXPECT_TRUE(help.Find("pause"));
  EXPECT_EQ(help.Browser().textCursor().selectionStart(), first);

  auto* result = help.findChild<QLabel*>("search result");
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->text().isEmpty());
  EXPECT_FALSE(help.Find("no such words here"));
  EXPECT_EQ(result->text().toStdString(), "Not found");
  EXPECT_EQ(help.Browser().textCursor().selectionStart(), first) << "the match stays";
}

// A modal dialog blocks every window but its own: the help window opened from one (the
// calibration dialog's Help button) belongs to that dialog while it is open, and is a free
// window again, still shown, once it closes.
TEST_F(HelpWindowTest, UsableOverAModalDialogAndFreeAfterIt) {
  Make();
  QDialog dialog(Window.get());
  THelpWindow* seen = nullptr;
  QWidget* ownerWhileOpen = nullptr;
  QTimer::singleShot(0, &dialog, [&] {
    seen = &ShowHelp(HelpCalibrationPage);
    ownerWhileOpen = seen->parentWidget();
    dialog.accept();
  });
  dialog.exec();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(ownerWhileOpen, &dialog);
  EXPECT_EQ(seen->parentWidget(), nullptr);
  EXPECT_TRUE(seen->isVisible());
  EXPECT_EQ(Shown(*seen), "qrc:/help/calibration.html");
}

// The calibration dialog's Help button opens the calibration page in the help window, which
// takes typed keys while the modal dialog stays open, and stays open after it.
TEST_F(HelpWindowTest, TheCalibrationHelpButtonOpensTheCalibrationPage) {
  Make();
  TQtPrompts real;
  TCalibrationDialog dialog(
      CalibrationTable{}, {*Modules.Kapmod, *Modules.Voltan, *Modules.Ticklib}, real, Dir,
      [] { ShowHelp(HelpCalibrationPage); }, Window.get());
  std::string shown, selected;
  QWidget* owner = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != &dialog) return;
    poll.stop();
    QTest::mouseClick(dialog.findChild<QPushButton*>("105"), Qt::LeftButton);
    THelpWindow* help = ExistingHelpWindow();
    if (help) {
      shown = Shown(*help);
      owner = help->parentWidget();
      QTest::keyClicks(&help->SearchField(), "range calibration");
      selected = Selected(*help);
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
  });
  poll.start(10);
  EXPECT_EQ(real.RunDialog(dialog), QDialog::Rejected);
  EXPECT_EQ(shown, "qrc:/help/calibration.html");
  EXPECT_EQ(owner, &dialog);
  EXPECT_EQ(QString::fromStdString(selected).toLower().toStdString(), "range calibration");
  ASSERT_NE(ExistingHelpWindow(), nullptr);
  EXPECT_TRUE(ExistingHelpWindow()->isVisible());
  EXPECT_EQ(ExistingHelpWindow()->parentWidget(), nullptr);
}

}  // namespace
