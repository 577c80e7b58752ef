// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "calibration/calibration_file.h"

#include <cstdio>
#include <vector>

#include "files/safe_file.h"
#include "records/record_bytes.h"
#include "units/number_text.h"

namespace {

// A value as a user can compare it with the range: up to the 12 digits a Real6 holds.
std::string ValueText(double value) {
  // Twelve significant digits with sign, point and exponent take at most 19 characters, as in
  // -1.23456789012e-308, so 32 hold any double.
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value);
  return text;
}

}  // namespace

std::string ZeroOffsetRangeText() {
  return FormatFixed(-MaxZeroOffset, 0) + " to " + FormatFixed(MaxZeroOffset, 0);
}

// The lower bound needs its six decimals: with fewer, 0.000001 would print as zero.
std::string GainRangeText() { return FormatFixed(MinGain, 6) + " to " + FormatFixed(MaxGain, 0); }

std::string UnsoundCalibrationText(const CalibrationTable& table) {
  std::string text;
  // Entry 0 is the one CalibratedCapacitance uses, so the other entries cannot make a table
  // unsound.
  const double offset = table.ZeroOffsets[0].Get();
  const double gain = table.Gains[0].Get();
  if (!SoundZeroOffset(offset)) {
    text = "its zero offset of " + ValueText(offset) + " raw units is outside " +
           ZeroOffsetRangeText();
  }
  if (!SoundGain(gain)) {
    // With both values out of range the two reasons form one sentence; an empty text is what tells
    // callers the table is sound.
    if (!text.empty()) text += ", and ";
    text += "its gain of " + ValueText(gain) + " pF per raw unit is outside " + GainRangeText();
  }
  return text;
}

CalibrationReadResult ParseCalibrationBytes(std::span<const std::uint8_t> bytes) {
  CalibrationReadResult r;
  // The neutral table goes in first and the bytes are decoded into a separate one, so both early
  // returns hand back neutral values and never a refused table.
  r.Table = DefaultCalibrationTable();
  CalibrationTable read;
  if (!RecordFromBytes(bytes, read)) {
    r.Result = CalibrationReadResult::Outcome::Unusable;
    r.Problem = "the file is shorter than " + std::to_string(sizeof(CalibrationTable)) + " bytes";
    return r;
  }
  // A table that makes nonsense of every reading is as damaged as a short file.
  r.Problem = UnsoundCalibrationText(read);
  if (!r.Problem.empty()) {
    r.Result = CalibrationReadResult::Outcome::Unusable;
    return r;
  }
  r.Table = read;
  r.Result = CalibrationReadResult::Outcome::Loaded;
  return r;
}

CalibrationReadResult ReadCalibration(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / CalibrationFileName;
  std::vector<std::uint8_t> bytes;
  const FileResult read = ReadFileBytes(path, sizeof(CalibrationTable), bytes);
  CalibrationReadResult r;
  if (read) {
    // This replaces the whole result, which is why File is filled in only after the branches.
    r = ParseCalibrationBytes(bytes);
  } else {
    r.Table = DefaultCalibrationTable();
    // A missing file leaves Problem empty; other read failures carry their reason.
    if (IsMissingFile(read)) {
      r.Result = CalibrationReadResult::Outcome::Missing;
    } else {
      r.Result = CalibrationReadResult::Outcome::Unusable;
      r.Problem = read.Reason;
    }
  }
  r.File = path;
  return r;
}

FileResult WriteCalibration(const std::filesystem::path& directory, const CalibrationTable& table) {
  // The span only points at these bytes, so they must stay alive until the write returns. The
  // values are not judged here: an unsound table would be written, then refused by
  // ParseCalibrationBytes at the next reading.
  const auto image = RecordBytes(table);
  return WriteFileSafely(directory / CalibrationFileName, std::span<const std::uint8_t>(image));
}
