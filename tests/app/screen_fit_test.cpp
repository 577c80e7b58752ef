// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The main window and the help window inside the screen they open on, run on three screens:
// one with room for both (1920 x 1200 at scale 1), and at scale factor 2 one of 1400 x 900
// pixels (700 x 450 logical, smaller than both windows would like) and one of 1024 x 768
// (512 x 384, smaller even than the main window's least size for its rows).

#include "ui/screen_fit.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <string>

#include "app/help_window.h"
#include "resources/control_layout.h"
#include "window_fixture.h"

namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         " x " + std::to_string(r.height());
}

class ScreenFitTest : public WindowTest {
 protected:
  QRect Area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  // The window shown, inside the area with its frame, at the size it asked for where the
  // area has room for it and as large as the room where it has not.
  void ExpectOpensInside(QWidget& window, QSize asked) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(Area().contains(window.frameGeometry()))
        << Text(window.frameGeometry()) << " in " << Text(Area());
    const QSize frame = window.frameGeometry().size() - window.size();
    EXPECT_EQ(window.size(), asked.boundedTo(Area().size() - frame));
  }
};

TEST_F(ScreenFitTest, TheMainWindowOpensInsideTheScreenAndStaysThereMadeSmall) {
  Make();
  ExpectOpensInside(*Window, QSize(880, 640));
  // Made as small as it can be it stays inside too; where the area has room for the rows,
  // every button is whole in the client area.
  Window->resize(100, 100);
  QApplication::processEvents();
  EXPECT_EQ(Window->size(), Window->minimumSize());
  EXPECT_TRUE(Area().contains(Window->frameGeometry())) << Text(Window->frameGeometry());
  const QSize rows = Controls().Extent();
  if (Area().width() >= rows.width() + 20) {
    for (const ButtonResource& b : MainButtons) {
      EXPECT_TRUE(Client().rect().contains(Controls().Button(b.Id)->geometry())) << b.Text;
    }
  } else {
    EXPECT_LT(Client().width(), rows.width());
  }
}

TEST_F(ScreenFitTest, TheHelpWindowOpensInsideTheScreenWithItsFindButtons) {
  THelpWindow help;
  ExpectOpensInside(help, QSize(960, 720));
  const QList<QToolButton*> buttons = help.findChildren<QToolButton*>();
  ASSERT_FALSE(buttons.isEmpty());
  for (const QToolButton* button : buttons) {
    if (!button->isVisibleTo(&help)) continue;
    const QRect inHelp(button->mapTo(&help, QPoint(0, 0)), button->size());
    EXPECT_TRUE(help.rect().contains(inHelp))
        << button->text().toStdString() << " " << Text(inHelp);
  }
}

// The room a shown window has is the available area less the frame the platform gives it.
TEST_F(ScreenFitTest, RoomOnTheScreenIsTheAvailableAreaLessTheFrame) {
  QWidget window;
  window.resize(100, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QSize frame = window.frameGeometry().size() - window.size();
  EXPECT_EQ(RoomOnScreen(window), Area().size() - frame);
}

}  // namespace
