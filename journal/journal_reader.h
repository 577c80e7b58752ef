// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Reading a recording journal back: the experiment it holds, as far as its records are
// sound. A journal is outside input (a crash or a power cut may have cut or damaged its
// tail, and anybody with the user's rights can write it), so nothing in it is trusted
// before it is checked: the reading stops at the first record that is cut short, fails its
// checksum, has an impossible length, an unknown type, a wrong size for its type or
// contents that do not fit the experiment read so far (a point out of order, a correction
// of a point that does not exist...). What comes before it is the recovered experiment;
// the rest is counted as dropped.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "files/file_result.h"
#include "journal/journal_format.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/real6.h"

// A note at a time of the run, before point PointIndex (PointIndex points were stored).
struct JournalEventMark {
  Real6 Time;
  int PointIndex = 0;
  std::string Text;  // at most 63 characters
};

// "Saved to File with Points points" during the recording.
struct JournalSaveMark {
  std::filesystem::path File;
  int Points = 0;
};

// The contents of one journal.
struct JournalContents {
  // Ok when the file starts with a sound header, even when records were dropped;
  // CannotRead when it could not be read; Damaged (with the reason) when it is not a journal
  // this program reads. Nothing below is filled unless Ok.
  FileResult Result;
  JournalHeader Header;
  bool HasMethod = false;  // false: not even the first record is sound; nothing to recover
  MethodRecord Method{};   // the latest method record (start date and time, name, axes...)
  DataCollection Data;     // every point in order, corrections applied; Limit and Delta of
                           // the header
  int Corrections = 0;
  std::vector<JournalEventMark> Events;
  std::vector<JournalSaveMark> Saves;  // in the order they were made

  int Records = 0;             // sound records read
  int DroppedRecords = 0;      // records after them, as far as their lengths can be followed
                               // (a cut last record counts as one)
  std::string DropReason;      // why the first dropped record was refused; "" when none was
  std::size_t SoundBytes = 0;  // header and sound records: where a writer may go on

  // True when there is an experiment to offer: a sound header and a method.
  bool Recoverable() const { return Result.Ok() && HasMethod; }
  // Seconds of the last point's Time, 0 without points.
  double LastPointTime() const;
};

// A journal file is never read beyond this many bytes (the largest experiment with a
// correction of every point needs well under 1 MB).
inline constexpr std::size_t MaxJournalFileBytes = std::size_t{64} << 20;

// Reads the contents of a journal from its bytes. `file` only names it in the result.
JournalContents ParseJournalBytes(std::span<const std::uint8_t> bytes,
                                  const std::filesystem::path& file = {});

// Reads the journal `file` (read only, at most MaxJournalFileBytes). Blocks while it reads.
JournalContents ReadJournalFile(const std::filesystem::path& file);
