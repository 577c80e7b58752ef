// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The CSV export (*.csv): the points of an experiment for scripts and spreadsheets, in
// seconds and picofarads at the full precision of the file, and its event marks in a second
// file beside it. UTF-8, every line ended by LF, fields as RFC 4180 has them:
//
//   time_s,capacitance_pF          run.csv: the header, then one line per point
//   12.3,4567
//
//   time_s,point,text              run.marks.csv: the header, then one line per mark
//   12.5,0,"protein added"         the point index 0-based; the text always quoted, a
//                                  quote in it doubled, Latin-1 written as UTF-8
//
// Each number is ShortestReal6Text of the stored value: the shortest decimal that reads
// back to the same stored real. Unlike the text export, the axes play no part.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "files/file_result.h"
#include "files/free_space.h"
#include "records/data_collection.h"
#include "records/event_mark.h"

inline constexpr std::string_view CsvPointsHeader = "time_s,capacitance_pF";
inline constexpr std::string_view CsvMarksHeader = "time_s,point,text";

// The whole points file in memory.
std::string CsvPointsText(const DataCollection& data);
// The whole marks file in memory (the header alone for no marks).
std::string CsvMarksText(std::span<const EventMark> marks);

// "run.csv" -> "run.marks.csv".
std::filesystem::path CsvMarksFileFor(const std::filesystem::path& csvFile);

// True when `file` is there and its first line is CsvMarksHeader: a marks file of an
// earlier CSV export, which the export may replace or remove.
bool IsCsvMarksFile(const std::filesystem::path& file);

// Writes the points to `file` and, in the same save (WriteFilePairSafely), the marks to
// CsvMarksFileFor(file). Without marks, a marks file of an earlier CSV export there is
// removed and anything else left alone; with marks, a file of that name that is not one
// refuses the export (Refused, naming it). FullDisk (nothing written) when the folder has
// less room than both files take or its free space cannot be read. Blocks until the data
// is on the disk.
FileResult ExportCsvWithMarks(const std::filesystem::path& file, const DataCollection& data,
                              std::span<const EventMark> marks,
                              TFreeSpace& space = SystemFreeSpace());
