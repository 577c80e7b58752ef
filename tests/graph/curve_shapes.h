// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Curves in client pixels as a repaint hands them to the canvas, on a plot from (65, 70) to
// (1260, 775) of a 1280 x 800 client area: the shapes that the pixel proofs of the merged
// runs and of the curve written into the image go through.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graph/canvas.h"

namespace curve_shapes {

constexpr int Left = 65;
constexpr int Top = 70;
constexpr int Right = 1260;
constexpr int Bottom = 775;
constexpr int Points = 16100;

// The column of point i when n points fill the plot's inside evenly.
inline int Column(int i, int n) { return Left + 1 + i * (Right - Left - 2) / n; }

// Every point anywhere in the height.
inline std::vector<CanvasPoint> Noise(std::mt19937& rng) {
  std::uniform_int_distribution<int> row(Top, Bottom - 1);
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < Points; ++i) pts.push_back({Column(i, Points), row(rng)});
  return pts;
}

// A random walk, a few steps per column.
inline std::vector<CanvasPoint> Walk(std::mt19937& rng) {
  std::normal_distribution<double> step(0, 6);
  std::vector<CanvasPoint> pts;
  double y = 400;
  for (int i = 0; i < Points; ++i) {
    y += step(rng);
    pts.push_back({Column(i, Points), static_cast<int>(y)});
  }
  return pts;
}

// One row up, one row down: each point a column on, then two points a column.
inline std::vector<CanvasPoint> Zigzag(std::mt19937&) {
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < 1190; ++i) pts.push_back({Left + 2 + i, 400 + i % 2});
  for (int i = 0; i < 2000; ++i) pts.push_back({Left + 2 + i / 2, 200 + i % 2});
  return pts;
}

// Flat stretches with jumps of sixty rows.
inline std::vector<CanvasPoint> Steps(std::mt19937&) {
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < Points; ++i) pts.push_back({Column(i, Points), 100 + 60 * ((i / 700) % 10)});
  return pts;
}

// Points beyond the plot on every side and the clamped rows of far-off values.
inline std::vector<CanvasPoint> OffThePlot(std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 99), row(Top - 40, Bottom + 40);
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < 6000; ++i) {
    const int r = pick(rng);
    int x = Column(i, 6000);
    int y = row(rng);
    if (r < 3) y = r == 0 ? -32000 : 32000;
    if (r == 3) x = Left - 30;
    if (r == 4) x = Right + 30;
    pts.push_back({x, y});
  }
  return pts;
}

// 300 points across the whole plot.
inline std::vector<CanvasPoint> Sparse(std::mt19937& rng) {
  std::uniform_int_distribution<int> row(Top, Bottom - 1);
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < 300; ++i) pts.push_back({Column(i, 300), row(rng)});
  return pts;
}

// Every point in four columns.
inline std::vector<CanvasPoint> Dense(std::mt19937& rng) {
  std::uniform_int_distribution<int> row(Top, Bottom - 1);
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < Points; ++i) pts.push_back({600 + i * 4 / Points, row(rng)});
  return pts;
}

// A time axis from high to low: the walk from right to left.
inline std::vector<CanvasPoint> Reversed(std::mt19937& rng) {
  std::vector<CanvasPoint> pts = Walk(rng);
  for (CanvasPoint& p : pts) p.X = Left + Right - p.X;
  return pts;
}

}  // namespace curve_shapes
