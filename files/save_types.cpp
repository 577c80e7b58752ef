// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/save_types.h"

#include <cstddef>

#include "files/event_marks_file.h"

namespace {

// Gives the experiment writer the signature that SaveType::Write needs, so that a table row can
// point to it. The two axis ranges in the inputs go unused here; WriteText passes them on.
FileResult WriteExperiment(const std::filesystem::path& file, const SaveInputs& in,
                           TFreeSpace& space) {
  return SaveExperimentWithMarks(file, in.Data, in.Method, in.Marks, space);
}

FileResult WriteText(const std::filesystem::path& file, const SaveInputs& in, TFreeSpace& space) {
  return ExportTextWithMarks(file, in.Data, in.Method, in.TimeAxis, in.CapacitanceAxis, in.Marks,
                             space);
}

// The filter texts are the dialog's own, spaces included.
constexpr SaveType Table[] = {
    {SaveFileType::Experiment, "Experiment data", "*.frm", "frm", "   Saving", true,
     WriteExperiment},
    {SaveFileType::Text, "Text file data   ", "*.txt", "txt", "  Writting", false, WriteText},
};

// Checked at compile time, so a reordered table fails to build.
static_assert(Table[0].IsExperiment, "the dialog offers the experiment file first");

}  // namespace

std::span<const SaveType> SaveTypes() { return Table; }

const SaveType& SaveTypeOf(SaveFileType type) {
  // Filter numbers start at 1 and rows at 0: Text is filter 2 and gives Table[1].
  return Table[static_cast<std::size_t>(FilterIndexOf(type) - 1)];
}

int FilterIndexOf(SaveFileType type) {
  for (std::size_t i = 0; i < std::size(Table); ++i) {
    if (Table[i].Type == type) return static_cast<int>(i) + 1;
  }
  return 1;  // not reached: every enumerator has its row (the tests check it)
}

const SaveType* SaveTypeAtFilter(int filterIndex, std::span<const SaveType> offered) {
  // With two rows offered, 1 and 2 pass while 0 and 3 give null. The lower bound comes first, so a
  // negative number never reaches the unsigned cast.
  if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > offered.size()) return nullptr;
  return &offered[static_cast<std::size_t>(filterIndex) - 1];
}
