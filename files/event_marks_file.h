// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The event marks of an experiment, kept in a text file beside it: "run1.frm" has its marks
// in "run1.marks", and a text export "run1.txt" has them in "run1.marks.txt". The
// experiment file and the text export themselves never change for marks.
//
// Layout (version 2, the one written): UTF-8, every line ended by LF (a reader also takes
// CR LF):
//
//   Kestrom event marks, version 2
//   file<TAB><size><TAB><CRC-32><TAB><name>   the file the marks belong to
//   <time><TAB><point index><TAB><text>       one line per mark, in time order
//
// The second line binds the marks to the bytes of the file they were saved with, the
// experiment file (for "run1.marks.txt": the text export): its size in bytes in decimal,
// the CRC-32 of its bytes (as zlib computes it) in 8 hexadecimal digits, and its name
// without directory (for the eye only: a pair renamed together keeps its marks). So marks
// beside an experiment they were not saved with (a save killed between its two renames
// leaves the new experiment beside the former marks) are told, never taken for its own.
// Version 1, which other versions of the program wrote, has no second line; it is read
// as it stands, unbound.
//
// time: seconds on the run's time base with 3 decimals ("12.345"; a reader keeps a time to
// the millisecond, whatever decimals it was given); point index: the latest
// point stored when the mark was made, 0-based, in decimal; text: the rest of the line, at
// most 63 characters. The program's texts are 8-bit Latin-1: each is written as the UTF-8
// of its Latin-1 characters, and read back to Latin-1, a character beyond Latin-1 (a file
// edited elsewhere) becoming '?'.
//
// The reader takes outside input and trusts none of it. A file that is not a marks file of
// a version it reads (1 or 2), is empty or is larger than MaxEventMarksFileSize is refused
// whole, and so is a file of version 2 whose second line does not name the file it belongs
// to, or names bytes other than the experiment file's. Otherwise each line of a mark stands
// on its own:
//   - refused, with its line number: invalid UTF-8, fewer than three tab-separated fields,
//     a time that is no number of at most MaxMarkSeconds seconds, an index that is no
//     number, a point the experiment does not hold, a time
//     before 0 or outside the interval of its point (from its point's time to the next
//     point's, or at most MaxMarkAfterLastPoint seconds after the last point), and every
//     mark after the first MaxEventMarks;
//   - kept and changed, with its line number: control characters in the text (each becomes
//     a space), characters beyond Latin-1 ('?'), a text longer than 63 characters (cut);
//   - kept as they are: marks out of time order (sorted, a stable sort), marks of the same
//     time; empty lines are passed over.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "files/file_result.h"
#include "files/free_space.h"
#include "files/safe_file.h"
#include "files/sidecar_text.h"
#include "records/data_collection.h"
#include "records/event_mark.h"
#include "records/method_record.h"
#include "units/axis_range.h"

inline constexpr std::string_view EventMarksFormatName = "Kestrom event marks";
// The version written; the reader also reads version 1.
inline constexpr int EventMarksVersion = 2;
inline constexpr std::string_view EventMarksFirstLine = "Kestrom event marks, version 2";
// The first field of the line that names the file the marks belong to.
inline constexpr std::string_view EventMarksOwnerField = "file";
inline constexpr std::size_t MaxEventMarksFileSize = std::size_t{4} << 20;
inline constexpr std::size_t MaxEventMarks = 10000;
// MaxMarkAfterLastPoint and MaxMarkSeconds (sidecar_text.h) bound the times of the marks.

// "run1.frm" -> "run1.marks"; a file already named *.marks gets a second ".marks".
std::filesystem::path MarksFileFor(const std::filesystem::path& experimentFile);
// "run1.txt" -> "run1.marks.txt".
std::filesystem::path MarksTextFileFor(const std::filesystem::path& textFile);

// The file a marks file belongs to: the one whose bytes were saved with it.
struct EventMarksOwner {
  std::string Name;  // without directory, in the system's encoding
  FileIdentity Identity;
};

// The file's bytes for `marks` (in the order given), in the version written: the first
// line, the line that names `owner`, and one line a mark. A character of the name that is
// no UTF-8 or a control character is written as '?'.
std::string EventMarksText(std::span<const EventMark> marks, const EventMarksOwner& owner);

// A line of a marks file that was refused or changed. Problem is ASCII text.
struct EventMarkIssue {
  int Line = 0;  // 1 is the first line
  std::string Problem;
  bool Refused = false;  // the line gave no mark (else its mark was kept, changed)
  friend bool operator==(const EventMarkIssue&, const EventMarkIssue&) = default;
};

struct EventMarksReadResult {
  static constexpr std::size_t MaxIssuesKept = 100;

  bool Present = false;  // there was a file of that name
  // Ok (also when lines were refused or changed: see Issues), CannotRead, or Damaged when
  // the file was refused whole (no marks).
  FileResult Result;
  std::vector<EventMark> Marks;        // in time order
  std::vector<EventMarkIssue> Issues;  // the first MaxIssuesKept, in line order
  std::size_t MoreIssues = 0;          // issues beyond those

  // A file that was there but gave its marks not as they stand: refused, unreadable, or
  // with issues.
  bool NeedsReport() const { return Present && (!Result || !Issues.empty()); }
  // The text telling the user so, naming the file (its name in the system's encoding):
  //   The event marks in "run1.marks" were not read: it is not an event marks file.
  //   The event marks in "run1.marks" were not read: they belong to another experiment (...).
  //   Some event marks in "run1.marks" were changed or left out:
  //   line 3: the point index is not a whole number (left out)
  // At most `maxLines` issue lines, then "and N more".
  std::string Report(std::size_t maxLines = 8) const;
};

// Reads marks from the bytes of a whole file, for the experiment whose points are `data`
// and whose file's bytes have the identity `experiment` (ExperimentLoadResult::Identity): a
// file of version 2 that names other bytes is refused whole (Damaged, the reason saying
// that they belong to another experiment). `file` only names the file in the result.
EventMarksReadResult ParseEventMarks(std::span<const std::uint8_t> bytes,
                                     const DataCollection& data, const FileIdentity& experiment,
                                     const std::filesystem::path& file = {});

// Reads the marks file `file` (opened for reading only), as ParseEventMarks. A missing file
// is no failure: Present false, Ok, no marks. Blocks while the file is read.
EventMarksReadResult ReadEventMarksFile(const std::filesystem::path& file,
                                        const DataCollection& data, const FileIdentity& experiment);

// True when `file` is there and its first line names the marks format (any version): a
// file that a save may replace or remove. Anything else beside an experiment is left alone.
bool IsEventMarksFile(const std::filesystem::path& file);

// Save: the experiment file (exactly as SaveExperimentFile writes it) and its marks file,
// bound to the experiment file's bytes, in one save (WriteFilePairSafely: a failure leaves
// both as they were; a kill between its two renames leaves marks that name the former
// experiment file, which the reader tells). Without marks, a marks file of the format
// beside it is removed in the same save, and anything else there is left alone. With marks,
// a file of the marks file's name that is not a marks file refuses the save (Refused,
// naming it): it is not the program's to replace. FullDisk as for SaveExperimentFile,
// asking for the marks file's bytes as well. `steps` (a test's) is told of each step.
FileResult SaveExperimentWithMarks(const std::filesystem::path& file, const DataCollection& data,
                                   const MethodRecord& method, std::span<const EventMark> marks,
                                   TFreeSpace& space = SystemFreeSpace(),
                                   TSaveSteps* steps = nullptr);

// Save as text: the text export (exactly as ExportText writes it) and, with the same rules
// as SaveExperimentWithMarks, the marks in MarksTextFileFor(file), bound to the text
// export's bytes.
FileResult ExportTextWithMarks(const std::filesystem::path& file, const DataCollection& data,
                               const MethodRecord& method, const AxisRange& timeAxis,
                               const AxisRange& capacitanceAxis, std::span<const EventMark> marks,
                               TFreeSpace& space = SystemFreeSpace());
