// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The text export (*.txt): the method's header texts and parameters, then one
// tab-separated line of time and capacitance per point, in the display units and decimals
// of the two axes. ANSI bytes, every line ended by CR LF:
//
//   Kestrom
//   Date: <DateText>          Time: <TimeText>          Name: <NameText>
//   Operator: <OperatorText>  six description lines, unlabelled
//   Damping:  <Damping>       Period:   <Period, 1 decimal>
//   (empty line)              Time<TAB>Capacitance      [<time unit>]<TAB>[<cap. unit>]
//   <time, width 7><TAB><capacitance, width 9>           one line per point
//
// The export never reads text files back.

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/file_result.h"
#include "files/free_space.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "units/axis_range.h"

// Free bytes an export of `points` points asks for before it writes anything.
constexpr std::uint64_t TextExportFreeSpace(std::uint64_t points) { return 18 * points + 1000; }

// The whole text in memory. Times are divided by timeAxis.UnitFactor and written with
// timeAxis.Decimals decimals right-aligned in 7 characters, capacitances likewise with the
// capacitance axis in 9 characters; a longer number is written whole.
std::string ExportTextBytes(const DataCollection& data, const MethodRecord& method,
                            const AxisRange& timeAxis, const AxisRange& capacitanceAxis);

// Writes that text to `file` through the safe writer, replacing a file of that name.
// FullDisk (no file created, an old one unchanged) when the file's directory has fewer
// than 18 x points + 1000 bytes free or its free space cannot be read; CannotWrite with
// the reason otherwise. Blocks until the data is on the disk.
FileResult ExportText(const std::filesystem::path& file, const DataCollection& data,
                      const MethodRecord& method, const AxisRange& timeAxis,
                      const AxisRange& capacitanceAxis, TFreeSpace& space = SystemFreeSpace());
