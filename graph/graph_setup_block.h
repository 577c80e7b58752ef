// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The graph setup dialog's data: the graph block of the options (mark type, axis partition,
// the three colours and the 16 custom colours of the colour chooser, bytes 19 to 98 of the
// OptionsRecord in this order), its radio buttons, the partition field and the sample graph
// the dialog draws. Plain C++; the sample draws through the Canvas seam.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "graph/canvas.h"
#include "records/le_int.h"
#include "records/options_record.h"

struct GraphSetupBlock {
  LeInt16 MarkType;
  LeInt16 AxisPartition;
  ColorRef LineColor;
  ColorRef MarkColor;
  ColorRef BackgroundColor;
  ColorRef CustomColors[16];
  friend bool operator==(const GraphSetupBlock&, const GraphSetupBlock&) = default;
};
static_assert(sizeof(GraphSetupBlock) == 80);
static_assert(offsetof(OptionsRecord, LastDirectory) - offsetof(OptionsRecord, MarkType) ==
              sizeof(GraphSetupBlock));

GraphSetupBlock GraphSetupOf(const OptionsRecord& options);
void StoreGraphSetup(const GraphSetupBlock& block, OptionsRecord& options);

// The 16 custom colours as the colour chooser takes them, and back.
using CustomColorSet = std::array<Color, 16>;
CustomColorSet CustomColorsOf(const GraphSetupBlock& block);
void StoreCustomColors(const CustomColorSet& colors, GraphSetupBlock& block);

// The radio buttons of the mark types: 103 "none" (5), 104 "dots" (2), 105 "dash line" (1),
// 106 "solid line" (0).
struct MarkTypeButton {
  int Id;
  const char* Text;
  std::int16_t MarkType;
};
inline constexpr std::array<MarkTypeButton, 4> MarkTypeButtons = {{
    {103, "none", MarkNone},
    {104, "dots", MarkDot},
    {105, "dash line", MarkDash},
    {106, "solid line", MarkSolid},
}};
// The button of a mark type; 0 for a mark type no button stands for.
int MarkTypeButtonOf(int markType);

inline constexpr int MinAxisPartition = 2;
inline constexpr int MaxAxisPartition = 255;
// The partition field as a whole number (leading spaces skipped; empty or not a whole number
// in full counts as 0) when it lies in 2..255 as typed; otherwise nullopt, the "Invalid value
// of parts" case. 65538 is refused, not taken modulo 2^16.
std::optional<std::int16_t> ReadAxisPartition(std::string_view text);

// The sample graph, in the dialog's client pixels: a box from (136, 38) to (234, 128) in the
// background colour with a black outline, three horizontal and three vertical mark lines in
// the mark colour and type, and 97 points of a sine wave (amplitude 30 pixels, rising
// first) in the line colour. Every pixel it draws lies inside the box.
inline constexpr CanvasRect SampleBox = {136, 38, 234, 128};
void DrawGraphSample(Canvas& canvas, const GraphSetupBlock& block);
