// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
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
    s.Press(canvas, s.XOf(index), 300, {});
    const LeftClickResult r =
        s.Press(canvas, s.XOf(index), s.Plot().Bottom - height, ShiftCorrects);
    ASSERT_TRUE(r.Correction);
    history.Push(*r.Correction);
  };
  // As the window undoes: the point named gets its value from before back.
  auto undo = [&]() -> std::optional<int> {
    const std::optional<PointCorrection> undone = history.Undo(s.Exp.Data.Count());
    if (!undone) return std::nullopt;
    s.Exp.ChangePoint(undone->Index, undone->Previous);
    return undone->Index;
  };
  correct(1, 200);  // 2000 pF
  correct(3, 300);
  correct(1, 400);  // the same point again: 4000 over 2000
  EXPECT_EQ(s.Exp.Data.At(1).Capacitance.Get(), 4000);

  EXPECT_EQ(undo(), 1);
  EXPECT_EQ(s.Exp.Data.At(1).Capacitance.Get(), 2000);
  EXPECT_EQ(undo(), 3);
  EXPECT_EQ(s.Exp.Data.At(3).Capacitance.Get(), 1000);
  EXPECT_TRUE(history.CanUndo());
  EXPECT_EQ(undo(), 1);
  EXPECT_EQ(s.Exp.Data.At(1).Capacitance.Get(), 1000);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(undo(), std::nullopt);
}

TEST(CorrectionHistory, ClearForgetsEverything) {
  TCorrectionHistory history;
  history.Push({0, WriteReal6(500), WriteReal6(1000)});
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Undo(1));
}

TEST(CorrectionHistory, EntriesForOtherPointsAreDropped) {
  TCorrectionHistory history;
  history.Push({0, WriteReal6(500), WriteReal6(1000)});
  history.Push({5, WriteReal6(700), WriteReal6(1000)});  // points replaced without Clear
  EXPECT_FALSE(history.Undo(1));                         // one point stored
  EXPECT_FALSE(history.CanUndo());
}

TEST(CorrectionHistory, ForgetsTheOldestBeyondItsBound) {
  TCorrectionHistory history;
  for (std::size_t i = 0; i < TCorrectionHistory::MaxEntries + 5; ++i)
    history.Push({0, WriteReal6(static_cast<double>(i)), WriteReal6(1)});
  EXPECT_EQ(history.Size(), TCorrectionHistory::MaxEntries);
  std::optional<PointCorrection> oldest;
  while (history.CanUndo()) oldest = history.Undo(1);
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->Previous.Get(), 5);
}

}  // namespace
