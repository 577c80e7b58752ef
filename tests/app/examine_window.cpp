// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "examine_window.h"

#include <fstream>

#include "app/back_buffer_widget.h"
#include "files/experiment_file.h"
#include "resources/command_ids.h"

// Drives the main window with Qt test events and reads the outcome from the graph, the experiment
// and the status fields. A test opens the window first, which fixes the plot size its pixel
// positions rely on, then fills the experiment from a file or a simulated run. Stored points
// become click positions through the current axes, and copies of the back buffer are compared
// pixel by pixel.
SimScenario ExamineWindowTest::Rising() {
  SimScenario s = Quiet();
  s.Name = "rising";
  s.StartPf = 1000.0 - s.StrayPf;
  s.FinalPf = 4000.0 - s.StrayPf;
  s.ThinningMs = 20000.0;
  return s;
}

void ExamineWindowTest::Open(TPrompts* prompts) {
  MakeSim(Rising(), prompts);
  // The plot keeps 65 pixels left, 70 above, 20 right and 25 below it.
  const QSize wanted(Plot800x500.Right + 20, Plot800x500.Bottom + 25);
  // Grows the window by what the client area lacks of 885 x 595, so whatever surrounds the client
  // keeps its size.
  Window->resize(Window->size() + wanted - Client().size());
  // The resize takes effect through events, so wait until the back buffer has followed too. A
  // failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Client().size() == wanted && Graph().BackBuffer().size() == wanted; }));
  ASSERT_EQ(Plot(), Plot800x500);
  Time->Advance(2'000'000);
}

void ExamineWindowTest::Load(const std::vector<TDataPoint>& points, const char* timeMin,
                             const char* timeMax, const char* capMin, const char* capMax) {
  DataCollection data;
  for (const TDataPoint& p : points) data.Add(p);
  MethodRecord method = DefaultMethodRecord();
  method.TimeTexts = MakeAxisTexts(timeMin, timeMax);
  method.CapTexts = MakeAxisTexts(capMin, capMax);
  const std::vector<std::uint8_t> bytes = ExperimentFileBytes(data, method);
  const std::filesystem::path file = Dir / "examined.frm";
  {
    // The inner block closes the stream, so all bytes are written out before the open command
    // reads the file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }
  // Queued before the command, which asks for the file while it runs.
  Prompts.FileAnswers.push_back(FileDialogAnswer{file, 1});
  Command(CmOpen);
  ASSERT_EQ(Exp().Data.Count(), static_cast<int>(points.size()));
  ASSERT_EQ(Exp().Method.CapMaxText().Get(), capMax);
}

void ExamineWindowTest::Record(int ticks) {
  Key(Qt::Key_R);
  ASSERT_EQ(FireTimers(ticks), ticks);
}

void ExamineWindowTest::Click(QPoint p, Qt::KeyboardModifiers keys) {
  QTest::mouseClick(&Client(), Qt::LeftButton, keys, p);
}

void ExamineWindowTest::DoubleClick(QPoint p) {
  QTest::mousePress(&Client(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(&Client(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(&Client(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(&Client(), Qt::LeftButton, {}, p);
}

void ExamineWindowTest::Band(QPoint from, const std::vector<QPoint>& moves) {
  RightPress(from);
  for (const QPoint& p : moves) MoveTo(p);
  RightRelease(moves.empty() ? from : moves.back());
}

void ExamineWindowTest::RightPress(QPoint p) {
  QTest::mousePress(&Client(), Qt::RightButton, {}, p);
}

void ExamineWindowTest::MoveTo(QPoint p) { QTest::mouseMove(&Client(), p); }

void ExamineWindowTest::RightRelease(QPoint p) {
  QTest::mouseRelease(&Client(), Qt::RightButton, {}, p);
}

void ExamineWindowTest::KeyWith(Qt::Key key, Qt::KeyboardModifiers keys) {
  QTest::keyClick(Window.get(), key, keys);
}

// With axes of 0 to 80 s and 0 to 5 nF, a point at 35 s and 2500 pF gives (415, 320). Correcting
// the point or changing an axis moves the result.
QPoint ExamineWindowTest::PointAt(int i) const {
  const TDataPoint& p = Exp().Data.At(i);
  return {ColumnOf(p.Time.Get()), RowOf(p.Capacitance.Get())};
}

int ExamineWindowTest::RowOf(double capacitance) const {
  return Graph().View().CapacitanceToY(capacitance, Exp().CapacitanceAxis);
}

int ExamineWindowTest::ColumnOf(double time) const {
  return Graph().View().TimeToX(time, Exp().TimeAxis);
}

const CanvasRect& ExamineWindowTest::Plot() const { return Graph().View().PlotRect(); }

// A reference to the live state: copy it to compare before and after a click.
const PickState& ExamineWindowTest::Picking() const { return Graph().View().Picking; }

QImage ExamineWindowTest::Picture() const { return Graph().BackBuffer().copy(); }

std::string ExamineWindowTest::Field(int id) const { return Texts().StatusText(id); }

std::vector<QPoint> DifferingPixels(const QImage& a, const QImage& b) {
  std::vector<QPoint> differ;
  if (a.size() != b.size()) {
    // The empty list alone would read as "no difference", so the failure is recorded here.
    ADD_FAILURE() << "pictures of different sizes";
    return differ;
  }
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) differ.emplace_back(x, y);
    }
  }
  return differ;
}

QImage InvertedIn(const QImage& a, const CanvasRect& rect) {
  QImage out = a.copy();
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    for (int x = rect.Left; x < rect.Right; ++x) {
      // Flips the colour bits and keeps alpha: 0xFF204060 becomes 0xFFDFBF9F. The right and bottom
      // edges of the rectangle stay untouched.
      out.setPixel(x, y, out.pixel(x, y) ^ 0x00FFFFFFu);
    }
  }
  return out;
}
