// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "graph/graph_setup_block.h"

#include <cmath>

#include "graph/graph_math.h"
#include "units/number_text.h"

namespace {

// The sample is painted in this black only for the outline; mark lines and wave take their colours
// from the block.
constexpr Color Black = 0x00000000;

// The sine wave: 97 points from x = 137, around y = 83.
constexpr int WaveLeft = 137;
constexpr int WaveMiddle = 83;
constexpr int WavePoints = 97;
// Rows stay within 53 to 113, inside the box's 38 to 128.
constexpr double WaveAmplitude = 30.0;
// The last point, i = 96, is at 6.4 radians, just past one full period.
constexpr double WaveStretch = 15.0;  // pixels per radian

// Mark lines inside the box.
constexpr int MarkRows[] = {61, 83, 105};
constexpr int MarkColumns[] = {161, 185, 209};

// Nearest, ties to even, as every real becomes a pixel.
int RoundPixel(double v) { return static_cast<int>(RoundHalfEven(v)); }

}  // namespace

GraphSetupBlock GraphSetupOf(const OptionsRecord& o) {
  GraphSetupBlock b;
  b.MarkType = o.MarkType;
  b.AxisPartition = o.AxisPartition;
  b.LineColor = o.LineColor;
  b.MarkColor = o.MarkColor;
  b.BackgroundColor = o.BackgroundColor;
  for (int i = 0; i < 16; ++i) b.CustomColors[i] = o.CustomColors[i];
  return b;
}

// Writes only the graph fields, so the rest of `o` keeps its values. The partition is copied
// without a range check; ReadAxisPartition does that for typed text.
void StoreGraphSetup(const GraphSetupBlock& b, OptionsRecord& o) {
  o.MarkType = b.MarkType;
  o.AxisPartition = b.AxisPartition;
  o.LineColor = b.LineColor;
  o.MarkColor = b.MarkColor;
  o.BackgroundColor = b.BackgroundColor;
  for (int i = 0; i < 16; ++i) o.CustomColors[i] = b.CustomColors[i];
}

CustomColorSet CustomColorsOf(const GraphSetupBlock& block) {
  CustomColorSet colors;
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = block.CustomColors[i].Get();
  return colors;
}

void StoreCustomColors(const CustomColorSet& colors, GraphSetupBlock& block) {
  for (std::size_t i = 0; i < colors.size(); ++i) block.CustomColors[i].Set(colors[i]);
}

int MarkTypeButtonOf(int markType) {
  for (const MarkTypeButton& b : MarkTypeButtons) {
    if (b.MarkType == markType) return b.Id;
  }
  return 0;
}

std::optional<std::int16_t> ReadAxisPartition(std::string_view text) {
  // Text that gives no number becomes 0, which is below the minimum, so the one range test refuses
  // it too.
  const std::int32_t parts = ReadWholeText(text).value_or(0);
  if (parts < MinAxisPartition || parts > MaxAxisPartition) return std::nullopt;
  return static_cast<std::int16_t>(parts);
}

void DrawGraphSample(Canvas& canvas, const GraphSetupBlock& block) {
  const Color background = block.BackgroundColor.Get();
  // Set before the mark lines, so that the gaps of a dotted or dashed pen show the chosen
  // background.
  canvas.SetBackgroundColor(background);
  canvas.SetBackgroundOpaque(true);

  canvas.SetPen(PenStyle::Solid, Black);
  canvas.SetBrush(background);
  canvas.Rectangle(SampleBox);

  canvas.SetPen(PenStyleFromMarkType(block.MarkType.Get()), block.MarkColor.Get());
  for (int y : MarkRows) {
    // Starting one pixel inside keeps the black outline intact.
    canvas.MoveTo(SampleBox.Left + 1, y);
    canvas.LineTo(SampleBox.Right - 1, y);
  }
  for (int x : MarkColumns) {
    canvas.MoveTo(x, SampleBox.Top + 1);
    canvas.LineTo(x, SampleBox.Bottom - 1);
  }

  // Drawn last, so the wave lies over the mark lines.
  canvas.SetPen(PenStyle::Solid, block.LineColor.Get());
  canvas.MoveTo(WaveLeft, WaveMiddle);
  for (int i = 0; i < WavePoints; ++i) {
    // Subtracted because rows grow downward: i = 24 gives sin(1.6) * 30, rounded to 30, so the
    // point is (161, 53).
    canvas.LineTo(WaveLeft + i, WaveMiddle - RoundPixel(WaveAmplitude * std::sin(i / WaveStretch)));
  }
}
