// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The graph setup command (603) through the window: OK stores the graph block into the
// options, Cancel keeps it, and either way the data pen is made again from LineColor and the
// graph repainted, so the recorded curve shows in the colour in force; and the command once
// with the real dialog answered by keys.

#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include "graph/qt_color.h"
#include "graph/ui/graph_setup_dialog.h"
#include "prepare_window.h"
#include "records/record_bytes.h"
#include "tests/ui/modal_script.h"
#include "ui/qt_prompts.h"

namespace {

constexpr Color Red = 0x0000FF;  // the default line colour, 0x00BBGGRR
constexpr Color Green = 0x00FF00;
constexpr Color Blue = 0xFF0000;

class GraphSetupCommand : public PrepareWindowTest {
 protected:
  void SetUp() override {
    PrepareWindowTest::SetUp();
    MakeSim();
  }
  // Pixels of the back buffer in `color`.
  int PixelsOf(Color color) const {
    const QImage& image = Graph().BackBuffer();
    const QRgb wanted = ToQColor(color).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == wanted ? 1 : 0;
    }
    return count;
  }
};

struct SetupCase {
  const char* Name;
  bool Ok;
  Color LineAfter;
};

class GraphSetupAnswer : public GraphSetupCommand,
                         public ::testing::WithParamInterface<SetupCase> {};

// A recorded curve in red; the options' line colour set to blue behind the pen's back; the
// dialog changes it to green. Cancel keeps blue, OK takes green, and the whole curve is
// drawn again in that colour with a new pen.
TEST_P(GraphSetupAnswer, PenMadeAgainAndGraphRepaintedWhateverTheAnswer) {
  const SetupCase& c = GetParam();
  Key(Qt::Key_R);
  FireTimers(40);
  Key(Qt::Key_S);
  ASSERT_GT(PixelsOf(Red), 0);
  Exp().Options.LineColor.Set(Blue);
  const auto before = RecordBytes(Exp().Options);

  Prompts.ColorAnswers.push_back({Green});
  InDialog<TGraphSetupDialog>([&c](TGraphSetupDialog& d) {
    QTest::mouseClick(&d.Button(107), Qt::LeftButton);
    QTest::mouseClick(&d.Radio(106), Qt::LeftButton);
    Retype(d.Edit(101), "4");
    QTest::mouseClick(&d.Button(c.Ok ? 1 : 2), Qt::LeftButton);
  });
  Choose(603);

  EXPECT_EQ(c.LineAfter, Exp().Options.LineColor.Get());
  EXPECT_EQ(c.LineAfter, Graph().DataPen().Colour);
  EXPECT_EQ(0, PixelsOf(Red));
  EXPECT_GT(PixelsOf(c.LineAfter), 0);
  if (c.Ok) {
    EXPECT_EQ(MarkSolid, Exp().Options.MarkType.Get());
    EXPECT_EQ(4, Exp().Options.AxisPartition.Get());
  } else {
    EXPECT_EQ(before, RecordBytes(Exp().Options));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, GraphSetupAnswer,
                         ::testing::Values(SetupCase{"Cancel", false, Blue},
                                           SetupCase{"Ok", true, Green}),
                         [](const auto& info) { return std::string(info.param.Name); });

// During a recording the new pen draws the next points.
TEST_F(GraphSetupCommand, RecordingGoesOnWithTheNewPen) {
  Key(Qt::Key_R);
  FireTimers(5);
  Prompts.ColorAnswers.push_back({Blue});
  InDialog<TGraphSetupDialog>([](TGraphSetupDialog& d) {
    QTest::mouseClick(&d.Button(107), Qt::LeftButton);
    QTest::mouseClick(&d.Button(1), Qt::LeftButton);
  });
  Choose(603);
  const int blue = PixelsOf(Blue);
  FireTimers(20);
  EXPECT_GT(PixelsOf(Blue), blue);
  EXPECT_EQ(0, PixelsOf(Red));
}

// In its own modal loop: the partition typed over, Enter.
TEST_F(GraphSetupCommand, RealDialogByKeys) {
  TQtPrompts real;
  Window.reset();
  MakeSim(Quiet(), &real);
  TModalScript script;
  script.Then<TGraphSetupDialog>([](TGraphSetupDialog& d) {
    QTest::mouseClick(&d.Edit(101), Qt::LeftButton);
    QTest::keyClick(&d.Edit(101), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&d.Edit(101), "12");
    QTest::keyClick(&d.Edit(101), Qt::Key_Return);  // OK is the default button
  });
  script.Start();
  Choose(603);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(12, Exp().Options.AxisPartition.Get());
}

}  // namespace
