// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Event marks: drawing them all after the curve at a repaint (10, 100 and 1000 marks on a
// 1280 x 800 client area over a run of 16,100 s), drawing one new mark on the graph as it
// stands (what keeping a mark costs while a run goes on), and the marks file written and
// read back for the same numbers of marks.
//
//   event_marks_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <span>
#include <string>
#include <vector>

#include "experiment/experiment.h"
#include "app/window_layout.h"
#include "files/event_marks_file.h"
#include "graph/event_mark_drawing.h"
#include "graph/graph_view.h"
#include "graph/image_canvas.h"

namespace {

constexpr int Width = 1280;
constexpr int Height = 800;

struct Scene {
  Experiment Exp;
  TGraphView View;
  QImage Image{Width, Height, QImage::Format_RGB32};

  Scene() {
    Exp.Method = DefaultMethodRecord();
    Exp.Options = DefaultOptionsRecord();
    Exp.TimeAxis.Low = 0;
    Exp.TimeAxis.High = 16100;
    Exp.CapacitanceAxis.Low = 0;
    Exp.CapacitanceAxis.High = 5000;
    for (int i = 0; i < DataCollection::ProgramLimit; ++i)
      Exp.StorePoint(TDataPoint(i + 0.5, 1000));
    View.SetLayout(WindowLayout::GraphLayoutFor(Width, Height));
    Image.fill(Qt::white);
    TImageCanvas canvas(Image);
    View.DrawGraphFrame(canvas, Exp);
  }

  // `count` marks spread evenly over the first nine tenths of the run, each on its point.
  std::vector<EventMark> Marks(int count) const {
    const DataCollection& data = Exp.Data;
    std::vector<EventMark> marks;
    for (int k = 0; k < count; ++k) {
      const int index = static_cast<int>(static_cast<long>(k) * data.Count() * 9 / 10 / count);
      EventMark m;
      m.Time = data.At(index).Time;
      m.PointIndex = index;
      m.Text = "protein added, stirred " + std::to_string(k);
      marks.push_back(m);
    }
    return marks;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_DrawEventMarks(benchmark::State& state) {
  Scene& s = TheScene();
  s.Exp.Marks = s.Marks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TImageCanvas canvas(s.Image, [](const CanvasRect& r) { benchmark::DoNotOptimize(r); });
    DrawEventMarks(canvas, s.View, s.Exp);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawEventMarks)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The latest of `count` marks, drawn alone.
void BM_DrawNewEventMark(benchmark::State& state) {
  Scene& s = TheScene();
  s.Exp.Marks = s.Marks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TImageCanvas canvas(s.Image, [](const CanvasRect& r) { benchmark::DoNotOptimize(r); });
    DrawNewEventMark(canvas, s.View, s.Exp, s.Exp.Marks.size() - 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawNewEventMark)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MarksFileWriteAndRead(benchmark::State& state) {
  Scene& s = TheScene();
  const std::vector<EventMark> marks = s.Marks(static_cast<int>(state.range(0)));
  const FileIdentity experiment{812, 0x1234abcd};
  for (auto _ : state) {
    const std::string text = EventMarksText(marks, EventMarksOwner{"run.frm", experiment});
    const EventMarksReadResult read =
        ParseEventMarks(std::span<const std::uint8_t>(
                            reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        s.Exp.Data, experiment);
    benchmark::DoNotOptimize(read.Marks.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MarksFileWriteAndRead)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
