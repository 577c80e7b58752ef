// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph as pixels of the back buffer: the frame and curve after Repaint with the
// default axes ("0".."100 s", "0".."5 nF"), after a resize, the tool strip of a window
// wider than it, the live canvas of a run and the repaint of a click activation.

#include <QApplication>
#include <QTest>
#include <cmath>

#include "app/back_buffer_widget.h"
#include "graph/image_canvas.h"
#include "graph/qt_color.h"
#include "window_fixture.h"

namespace {

constexpr Color Black = 0x000000;
constexpr Color White = 0xFFFFFF;
constexpr Color Grey = 0x808080;
constexpr Color Red = 0x0000FF;

class GraphBufferTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Make();
    ShowActive();
  }

  Color Pixel(int x, int y) const { return ToColorRef(Graph().BackBuffer().pixel(x, y)); }

  // Any pixel of colour c within one pixel of (x, y).
  bool Near(int x, int y, Color c) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (Pixel(x + dx, y + dy) == c) return true;
      }
    }
    return false;
  }

  int CountInColumn(int x, int top, int bottom, Color c) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) n += Pixel(x, y) == c;
    return n;
  }

  // Resizes the client area by (dx, dy) and waits until the buffer follows.
  void Grow(int dx, int dy) {
    const QSize wanted = Client().size() + QSize(dx, dy);
    Window->resize(Window->size() + QSize(dx, dy));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Client().size() == wanted && Graph().BackBuffer().size() == wanted; }));
  }

  static int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
  QPoint Map(double t, double c) const {
    const CanvasRect& r = Graph().View().PlotRect();
    return QPoint(r.Left + Round(t * Graph().View().XScale()),
                  r.Bottom - Round(c * Graph().View().YScale()));
  }

  void AddLine() {
    Exp().Data.Add(TDataPoint(10.0, 1000.0));
    Exp().Data.Add(TDataPoint(90.0, 4000.0));
  }
};

TEST_F(GraphBufferTest, FrameOfTheDefaultAxes) {
  Graph().Repaint();
  const QSize client = Client().size();
  ASSERT_EQ(Graph().BackBuffer().size(), client);
  const CanvasRect& r = Graph().View().PlotRect();
  ASSERT_EQ(r, (CanvasRect{65, 70, client.width() - 20, client.height() - 25}));
  const int midX = (r.Left + r.Right) / 2 + 3;
  const int midY = (r.Top + r.Bottom) / 2 + 3;
  // The black outline along the inside of the plot rectangle.
  EXPECT_EQ(Pixel(r.Left, midY), Black);
  EXPECT_EQ(Pixel(r.Right - 1, midY), Black);
  EXPECT_EQ(Pixel(midX, r.Top), Black);
  EXPECT_EQ(Pixel(midX, r.Bottom - 1), Black);
  // Ten divisions from the left edge (time 0 lies on it): grey dots on each mark column,
  // none between them.
  const double step = (r.Right - r.Left) / 10.0;
  const int mark = r.Left + Round(step);
  EXPECT_GT(CountInColumn(mark, r.Top + 1, r.Bottom - 1, Grey), 10);
  EXPECT_EQ(CountInColumn(mark + Round(step / 2), r.Top + 1, r.Bottom - 1, Black), 0);
  EXPECT_EQ(Pixel(mark + Round(step / 2), r.Bottom - 1 - Round((r.Bottom - r.Top) / 20.0)), White);
  // The tool strip right of the buttons.
  EXPECT_EQ(Pixel(700, 22), Black);
  QImage probe(1, 1, QImage::Format_RGB32);
  EXPECT_EQ(Pixel(700, 35), TImageCanvas(probe).SystemColor(SystemColorId::ButtonFace));
  // The labels: some text below the plot's left end ("0") and left of its top ("5 nF").
  int dark = 0;
  for (int y = r.Bottom; y < r.Bottom + 20; ++y) {
    for (int x = r.Left; x < r.Left + 20; ++x)
      dark += qGray(Graph().BackBuffer().pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 0);
}

TEST_F(GraphBufferTest, CurveIsRedrawnWithTheNewScalesAfterAResize) {
  AddLine();
  Texts().SetStatusText(905, "readout");
  Graph().Repaint();
  EXPECT_EQ(Texts().StatusText(905), "");  // a repaint clears the readout
  QPoint mid = Map(50.0, 2500.0);
  EXPECT_TRUE(Near(mid.x(), mid.y(), Red));
  const QPoint before = mid;

  Grow(200, 120);
  const CanvasRect& r = Graph().View().PlotRect();
  const QSize client = Client().size();
  EXPECT_EQ(r.Right, client.width() - 20);
  EXPECT_EQ(r.Bottom, client.height() - 25);
  EXPECT_EQ(Pixel(r.Right - 1, (r.Top + r.Bottom) / 2 + 3), Black);
  mid = Map(50.0, 2500.0);
  ASSERT_NE(mid, before);
  EXPECT_TRUE(Near(mid.x(), mid.y(), Red));
  EXPECT_FALSE(Near(before.x(), before.y(), Red));
}

// The strip keeps its place right of the buttons; the client area beyond it stays empty.
TEST_F(GraphBufferTest, TheToolStripEndsAtThirteenHundredOnAWideWindow) {
  Grow(1500 - Client().width(), 0);
  QImage probe(1, 1, QImage::Format_RGB32);
  const TImageCanvas canvas(probe);
  const Color face = canvas.SystemColor(SystemColorId::ButtonFace);
  const Color window = canvas.SystemColor(SystemColorId::Window);
  EXPECT_EQ(Pixel(540, 22), Black);
  EXPECT_EQ(Pixel(1298, 35), face);
  EXPECT_EQ(Pixel(1299, 35), Black);
  EXPECT_EQ(Pixel(1299, 46), Black);
  EXPECT_EQ(Pixel(1300, 35), window);
  EXPECT_EQ(Pixel(1450, 35), window);
  EXPECT_EQ(Pixel(1299, 47), window);
}

TEST_F(GraphBufferTest, LiveCanvasKeepsPenAndClipAcrossAResize) {
  Graph().Repaint();
  const CanvasRect clip = Graph().View().PlotRect();
  Canvas& live = Graph().TakeRunDC();
  EXPECT_EQ(&Graph().TakeRunDC(), &live);
  Grow(150, 0);
  ASSERT_NE(Graph().RunDC(), nullptr);
  const int y = (clip.Top + clip.Bottom) / 2 + 5;
  Graph().RunDC()->MoveTo(0, y);
  Graph().RunDC()->LineTo(Client().width(), y);
  EXPECT_EQ(Pixel(clip.Left + 10, y), Red);
  EXPECT_EQ(Pixel(clip.Right - 2, y), Red);
  EXPECT_NE(Pixel(clip.Right + 20, y), Red);  // inside the new plot, outside the run's clip
  EXPECT_NE(Pixel(30, y), Red);
  Graph().ReleaseRunDC();
  EXPECT_EQ(Graph().RunDC(), nullptr);
}

TEST_F(GraphBufferTest, ClickActivationRepaintsKeyboardActivationDoesNot) {
  Graph().Repaint();
  const CanvasRect& r = Graph().View().PlotRect();
  const QPoint spot(r.Left + 13, r.Top + 17);
  const QPoint outsidePlot(30, 60);  // left of the plot: no pick
  const auto scribble = [&] { Client().Buffer().setPixel(spot, qRgb(0, 0, 0)); };

  scribble();
  QEvent activated(QEvent::WindowActivate);
  QApplication::sendEvent(Window.get(), &activated);
  QTest::keyClick(Window.get(), Qt::Key_Shift);
  QTest::mouseClick(&Client(), Qt::LeftButton, Qt::NoModifier, outsidePlot);
  EXPECT_EQ(Pixel(spot.x(), spot.y()), Black);  // keyboard activation: no repaint

  QApplication::sendEvent(Window.get(), &activated);
  QTest::mouseClick(&Client(), Qt::LeftButton, Qt::NoModifier, outsidePlot);
  EXPECT_EQ(Pixel(spot.x(), spot.y()), White);  // the activating click repainted

  scribble();
  QTest::mouseClick(&Client(), Qt::LeftButton, Qt::NoModifier, outsidePlot);
  EXPECT_EQ(Pixel(spot.x(), spot.y()), Black);  // later clicks do not
}

}  // namespace
