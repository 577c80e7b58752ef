// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The experiment file reader on arbitrary bytes. An accepted file must write back to the
// same bytes (apart from Limit and Delta, which the reader may raise or clamp) and export
// as text, and its CSV must give back every stored value; a refused one must leave nothing
// behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "files/csv_export.h"
#include "files/experiment_file.h"
#include "files/text_export.h"
#include "records/real6.h"
#include "units/axis_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const ExperimentLoadResult r = ParseExperimentBytes(bytes);
  if (!r.Result) {
    if (r.Result.Status != FileResult::Code::Damaged || r.Result.Reason.empty() ||
        !r.Data.Empty()) {
      std::abort();
    }
    return 0;
  }
  if (r.Data.Limit() < r.Data.Count() + 1) std::abort();
  const std::vector<std::uint8_t> again = ExperimentFileBytes(r.Data, r.Method);
  if (again.size() != size || std::memcmp(again.data(), data, 4) != 0 ||
      std::memcmp(again.data() + 8, data + 8, size - 8) != 0) {
    std::abort();
  }
  // The axes as Open parses them from the file's texts; the export must cope with any.
  AxisRange t, c;
  ParseTimeText(t, r.Method.TimeTexts);
  ParseCapacitanceText(c, r.Method.CapTexts);
  const std::string text = ExportTextBytes(r.Data, r.Method, t, c);
  if (text.compare(0, 9, "Kestrom\r\n") != 0) std::abort();
  // Whatever bits a stored real holds, its CSV number reads back to the value it stands for.
  const auto same = [](const Real6& stored, const char* text) {
    return WriteReal6(std::strtod(text, nullptr)) == WriteReal6(stored.Get());
  };
  for (const TDataPoint& point : r.Data.All()) {
    if (!same(point.Time, ShortestReal6Text(point.Time).c_str()) ||
        !same(point.Capacitance, ShortestReal6Text(point.Capacitance).c_str())) {
      std::abort();
    }
  }
  const std::string csv = CsvPointsText(r.Data);
  if (csv.compare(0, CsvPointsHeader.size(), CsvPointsHeader) != 0) std::abort();
  return 0;
}
