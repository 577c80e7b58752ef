// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program-wide options: electrodes, measuring switches, zero correction, vessel
// capacitance, graph colours and marks, page and font of the printout. 249 bytes, stored
// in the settings file.

#include <cstddef>
#include <cstdint>

#include "records/le_int.h"
#include "records/real6.h"
#include "records/text_field.h"

// The 50-byte font description of the printout, in the old platform's LOGFONT layout.
struct LogFontRecord {
  LeInt16 Height;
  LeInt16 Width;
  LeInt16 Escapement;
  LeInt16 Orientation;
  LeInt16 Weight;
  std::uint8_t Italic = 0;
  std::uint8_t Underline = 0;
  std::uint8_t StrikeOut = 0;
  std::uint8_t CharSet = 0;
  std::uint8_t OutPrecision = 0;
  std::uint8_t ClipPrecision = 0;
  std::uint8_t Quality = 0;
  std::uint8_t PitchAndFamily = 0;
  TextField<32> FaceName;
  friend bool operator==(const LogFontRecord&, const LogFontRecord&) = default;
};
static_assert(sizeof(LogFontRecord) == 50);

// Pen styles of the mark lines.
enum MarkStyle : std::int16_t { MarkSolid = 0, MarkDash = 1, MarkDot = 2, MarkNone = 5 };

inline constexpr std::int16_t SlopeAnalysisOn = 409;

struct OptionsRecord {
  std::uint8_t Electrodes = 0;  // 2, 3 or 4
  std::uint8_t WaitForMembrane = 0;
  std::uint8_t StopOnBreak = 0;
  std::uint8_t BeginBeep = 0;
  std::uint8_t EndBeep = 0;
  std::uint8_t StopAtMaxTime = 0;
  LeInt16 SlopeAnalysis;  // 409 on, 0 off
  std::uint8_t AutoZero = 0;
  LeInt32 AutoZeroPeriod;  // milliseconds
  Real6 VesselCapacitance;  // picofarads
  LeInt16 MarkType;
  LeInt16 AxisPartition;
  ColorRef LineColor;
  ColorRef MarkColor;
  ColorRef BackgroundColor;
  ColorRef CustomColors[16];
  TextField<68> LastDirectory;
  Real6 FrameWidth;  // centimetres
  Real6 FrameHeight;
  Real6 LeftMargin;
  Real6 TopMargin;
  LogFontRecord PrintFont;
  ColorRef FontColor;
  ColorRef PrintLineColor;
};
static_assert(sizeof(OptionsRecord) == 249);
static_assert(offsetof(OptionsRecord, SlopeAnalysis) == 6);
static_assert(offsetof(OptionsRecord, AutoZeroPeriod) == 9);
static_assert(offsetof(OptionsRecord, VesselCapacitance) == 13);
static_assert(offsetof(OptionsRecord, MarkType) == 19);
static_assert(offsetof(OptionsRecord, LineColor) == 23);
static_assert(offsetof(OptionsRecord, CustomColors) == 35);
static_assert(offsetof(OptionsRecord, LastDirectory) == 99);
static_assert(offsetof(OptionsRecord, FrameWidth) == 167);
static_assert(offsetof(OptionsRecord, PrintFont) == 191);
static_assert(offsetof(OptionsRecord, FontColor) == 241);
static_assert(offsetof(OptionsRecord, PrintLineColor) == 245);

OptionsRecord DefaultOptionsRecord();
