// The undo history of point corrections: undo in reverse order, Clear, entries that name no
// stored point, and the bound on its length.

#include "graph/correction_history.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "examine_setup.h"
#include "graph/point_picking.h"
#include "graph/recording_canvas.h"
#include "records/real6.h"

namespace {

// A Shift-click on a picked point corrects it.
constexpr ClickKeys ShiftCorrects{false, true};

TEST(CorrectionHistory, UndoesInReverseOrder) {
  ExamineSetup s(1000, 500, "0", "100 s", "0", "5 nF");
  for (int i = 0; i < 5; ++i) s.Add(10 + 10 * i, 1000);
  s.DrawFrame();
  TCorrectionHistory history;
  TRecordingCanvas canvas;
  auto correct = [&](int index, int height) {
    LeftButtonDown(s.Context(), canvas, true, s.XOf(index), 300, {});
    const LeftClickResult r = LeftButtonDown(s.Context(), canvas, true, s.XOf(index),
                                             s.Plot().Bottom - height, ShiftCorrects);
    ASSERT_TRUE(r.Correction);
    history.Push(*r.Correction);
  };
  correct(1, 200);  // 2000 pF
  correct(3, 300);
  correct(1, 400);  // the same point again: 4000 over 2000
  EXPECT_EQ(s.Data.At(1).Capacitance.Get(), 4000);

  EXPECT_EQ(history.Undo(s.Data), 1);
  EXPECT_EQ(s.Data.At(1).Capacitance.Get(), 2000);
  EXPECT_EQ(history.Undo(s.Data), 3);
  EXPECT_EQ(s.Data.At(3).Capacitance.Get(), 1000);
  EXPECT_TRUE(history.CanUndo());
  EXPECT_EQ(history.Undo(s.Data), 1);
  EXPECT_EQ(s.Data.At(1).Capacitance.Get(), 1000);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Undo(s.Data), std::nullopt);
}

TEST(CorrectionHistory, ClearForgetsEverything) {
  DataCollection data;
  data.Add(TDataPoint(1, 1000));
  TCorrectionHistory history;
  history.Push({0, WriteReal6(500)});
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Undo(data), std::nullopt);
  EXPECT_EQ(data.At(0).Capacitance.Get(), 1000);
}

TEST(CorrectionHistory, EntriesForOtherPointsAreDropped) {
  DataCollection data;
  data.Add(TDataPoint(1, 1000));
  TCorrectionHistory history;
  history.Push({0, WriteReal6(500)});
  history.Push({5, WriteReal6(700)});  // points replaced without Clear
  EXPECT_EQ(history.Undo(data), std::nullopt);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(data.At(0).Capacitance.Get(), 1000);
}

TEST(CorrectionHistory, ForgetsTheOldestBeyondItsBound) {
  DataCollection data;
  data.Add(TDataPoint(1, 1));
  TCorrectionHistory history;
  for (std::size_t i = 0; i < TCorrectionHistory::MaxEntries + 5; ++i)
    history.Push({0, WriteReal6(static_cast<double>(i))});
  EXPECT_EQ(history.Size(), TCorrectionHistory::MaxEntries);
  while (history.CanUndo()) history.Undo(data);
  EXPECT_EQ(data.At(0).Capacitance.Get(), 5);
}

}  // namespace
