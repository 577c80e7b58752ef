// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/text_export.h"

#include "files/safe_file.h"
#include "units/number_text.h"

namespace {

// Builds the export as one string in memory and hands it to the safe writer in a single call.
// ExportText asks RoomToWrite first and returns its failure at once, so nothing is formatted or
// written without room. ExportTextBytes touches no file and can be used alone; its header goes
// through the Line helpers, while the point rows are appended piece by piece.
constexpr const char* LineEnd = "\r\n";
constexpr int TimeWidth = 7;
constexpr int CapacitanceWidth = 9;

void Line(std::string& out, std::string_view text) {
  out += text;
  out += LineEnd;
}

// Label and text are joined without a separator, so each label brings its own colon and spaces.
void Line(std::string& out, std::string_view label, std::string_view text) {
  out += label;
  out += text;
  out += LineEnd;
}

}  // namespace

std::string ExportTextBytes(const DataCollection& data, const MethodRecord& method,
                            const AxisRange& timeAxis, const AxisRange& capacitanceAxis) {
  std::string out;
  // A usual row takes 7 + 1 + 9 + 2 = 19 bytes. This is only an estimate: longer numbers or header
  // texts make the string grow.
  out.reserve(1024 + static_cast<std::size_t>(data.Count()) * 20);
  Line(out, "Kestrom");
  // The header texts are written as their bytes stand in the record, up to the NUL.
  Line(out, "Date: ", method.DateText.View());
  Line(out, "Time: ", method.TimeText.View());
  Line(out, "Name: ", method.NameText.View());
  Line(out, "Operator: ", method.OperatorText.View());
  for (const HeaderText& line : method.DescriptionText) Line(out, line.View());
  Line(out, "Damping:  ", FormatWhole(method.Damping.Get()));
  Line(out, "Period:   ", FormatFixed(method.Period.Get(), 1));
  Line(out, "");
  Line(out, "Time\tCapacitance");
  Line(out, "[" + timeAxis.UnitName + "]\t[" + capacitanceAxis.UnitName + "]");
  for (const TDataPoint& p : data.All()) {
    out += FormatFixed(timeAxis.InUnit(p.Time.Get()), timeAxis.Decimals, TimeWidth);
    out += '\t';
    out += FormatFixed(capacitanceAxis.InUnit(p.Capacitance.Get()), capacitanceAxis.Decimals,
                       CapacitanceWidth);
    out += LineEnd;
  }
  return out;
}

FileResult ExportText(const std::filesystem::path& file, const DataCollection& data,
                      const MethodRecord& method, const AxisRange& timeAxis,
                      const AxisRange& capacitanceAxis, TFreeSpace& space) {
  if (FileResult room =
          RoomToWrite(file, TextExportFreeSpace(static_cast<std::uint64_t>(data.Count())), space);
      !room)
    return room;
  return WriteFileSafely(file, ExportTextBytes(data, method, timeAxis, capacitanceAxis));
}
