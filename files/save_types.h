// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The file types Save as writes, one row each, in the order of the dialog's filters: the
// text of the filter, the pattern it shows, the extension a name typed without one gets,
// the status text while it is written and the writer. A new format is a row of the table
// (save_types.cpp) and its enumerator here; the window's save code walks the table.

#include <filesystem>
#include <span>

#include "files/file_result.h"
#include "files/free_space.h"
#include "records/data_collection.h"
#include "records/event_mark.h"
#include "records/method_record.h"
#include "units/axis_range.h"

enum class SaveFileType { Experiment, Text };

// What a save writes from: the experiment as the window holds it. Every writer takes all of
// it and uses what its format holds.
struct SaveInputs {
  const DataCollection& Data;
  const MethodRecord& Method;
  const AxisRange& TimeAxis;         // seconds
  const AxisRange& CapacitanceAxis;  // picofarads
  std::span<const EventMark> Marks;
};

struct SaveType {
  SaveFileType Type;
  const char* FilterName;  // the dialog shows FilterName + " (" + Pattern + ")"
  const char* Pattern;     // "*.frm"
  const char* Extension;   // without dot
  const char* StateText;   // status field 901 while the file is written
  // True for the experiment file itself: the written file becomes the window's file, and no
  // other type ever takes its extension, so that nothing else poses as an experiment.
  bool IsExperiment;
  // Writes the file and the event marks beside it through the safe writer; the free space
  // is asked first. Blocks while it writes.
  FileResult (*Write)(const std::filesystem::path& file, const SaveInputs& inputs,
                      TFreeSpace& space);
};

// Every row, in the order of the Save as dialog's filters (1, 2, ...); the first is the
// experiment file.
std::span<const SaveType> SaveTypes();

// The row of `type`; every type has one.
const SaveType& SaveTypeOf(SaveFileType type);

// The number of the filter of `type` in a dialog offering every row (1-based).
int FilterIndexOf(SaveFileType type);

// The row of the filter `filterIndex` (1-based) of a dialog offering `offered`, or null when
// it offers none of that number.
const SaveType* SaveTypeAtFilter(int filterIndex, std::span<const SaveType> offered = SaveTypes());
