// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/event_marks_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "files/experiment_file.h"
#include "files/safe_file.h"
#include "files/sidecar_text.h"
#include "files/text_export.h"
#include "files/utf8_text.h"

namespace {

// Writes event marks as a text file beside an experiment or a text export, and reads them back. A
// save runs through WriteWithMarks, which builds the marks text from the identity of the very
// bytes being saved and hands both files to one paired write. A read runs through ParseEventMarks,
// which checks the first line and the owner before it takes the marks line by line. TIssueList
// collects what was refused or changed into the result it refers to, so that result has to outlive
// it.
class TIssueList {
 public:
  explicit TIssueList(EventMarksReadResult& result) : Result(result) {}
  // Memory stays bounded for a file full of bad lines: of 130 issues the first 100 are kept and
  // MoreIssues becomes 30.
  void Add(int line, std::string problem, bool refused) {
    if (Result.Issues.size() < EventMarksReadResult::MaxIssuesKept) {
      Result.Issues.push_back({line, std::move(problem), refused});
    } else {
      ++Result.MoreIssues;
    }
  }

 private:
  EventMarksReadResult& Result;
};

// Reads one line after the first; a mark, or nothing when the line is refused.
std::optional<EventMark> ReadMarkLine(std::string_view line, int number, const DataCollection& data,
                                      TIssueList& issues) {
  // Checked on the whole line first. A tab is a single byte in UTF-8, so the pieces cut at the
  // tabs below are valid UTF-8 too.
  if (!IsUtf8(line)) {
    issues.Add(number, "the line is not UTF-8 text", true);
    return std::nullopt;
  }
  const std::size_t tab1 = line.find('\t');
  // A missing first tab passes its npos on to tab2, so the one test below covers both. In
  // "12.345<TAB>0<TAB>protein" the tabs are at 6 and 8, and the index is the one character at 7.
  // Later tabs belong to the text.
  const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) {
    issues.Add(number, "the line is not a time, a point index and a text separated by tabs", true);
    return std::nullopt;
  }
  const std::optional<double> time = ReadSeconds(line.substr(0, tab1));
  if (!time) {
    issues.Add(number, "the time is not a number of seconds (at most 10^9)", true);
    return std::nullopt;
  }
  const std::optional<int> index = ReadIndex(line.substr(tab1 + 1, tab2 - tab1 - 1));
  if (!index) {
    issues.Add(number, "the point index is not a whole number", true);
    return std::nullopt;
  }
  // The place can be judged only once both numbers are known, because the allowed time depends on
  // the point.
  if (std::optional<std::string> problem = MarkPlaceProblem(*time, *index, data)) {
    issues.Add(number, std::move(*problem), true);
    return std::nullopt;
  }

  // The text: the characters after the second tab, as Latin-1.
  bool beyondLatin1 = false;
  std::string text = Latin1OfUtf8(line.substr(tab2 + 1), beyondLatin1).value_or(std::string());
  // A flag, so that a line gives one issue for its control characters however many it has. This
  // issue and the two after it are not refusals: one line can give all three and still yield its
  // mark.
  bool controls = false;
  for (char& c : text) {
    if (IsEventMarkControl(static_cast<unsigned char>(c))) {
      controls = true;
      c = ' ';
    }
  }
  if (controls) issues.Add(number, "control characters in the text became spaces", false);
  if (beyondLatin1) issues.Add(number, "characters beyond Latin-1 in the text became '?'", false);
  // The text is Latin-1 by now, so its size counts characters, not the UTF-8 bytes of the line.
  // This step only reports; the text goes through EventMarkText below.
  if (text.size() > EventMarkTextLimit) {
    issues.Add(
        number,
        "the text is longer than " + std::to_string(EventMarkTextLimit) + " characters and was cut",
        false);
  }
  EventMark mark;
  mark.Time = WriteReal6(*time);
  mark.PointIndex = *index;
  mark.Text = EventMarkText(text);
  return mark;
}

// The version a first line names ("Kestrom event marks, version 2": 2); nothing for any
// other line.
std::optional<int> FormatVersion(std::string_view line) {
  const std::string prefix = std::string(EventMarksFormatName) + ", version ";
  if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view number = line.substr(prefix.size());
  // Six digits at most keep the value under 1,000,000, so the int cannot overflow. Refusing a
  // leading zero also means that a version returned is at least 1.
  if (number.empty() || number.size() > 6 || number[0] == '0') return std::nullopt;
  int value = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Why marks bound to other bytes than the experiment's are not read.
std::string OtherExperiment(const OwnerLine& owner, const FileIdentity& experiment) {
  return "they belong to another experiment (they were " + SavedWithOtherText(owner, experiment) +
         ")";
}

bool Exists(const std::filesystem::path& file) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a link that leads nowhere still counts as a
  // file in the way.
  return std::filesystem::symlink_status(file, ec).type() !=
             std::filesystem::file_type::not_found &&
         !ec;
}

// The save of `bytes` to `file` with the marks file `marksFile` made to match `marks`.
// The marks are bound to `bytes`, the file's contents.
FileResult WriteWithMarks(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                          const std::filesystem::path& marksFile, std::span<const EventMark> marks,
                          TSaveSteps* steps = nullptr) {
  if (marks.empty()) {
    // Nothing of the program's own lies there, so the file is saved alone. Otherwise the nullopt
    // below asks for the old marks file to be removed in the same save, or it would stay beside
    // bytes it does not name.
    if (!IsEventMarksFile(marksFile)) return WriteFileSafely(file, bytes, steps);
    return WriteFilePairSafely(file, bytes, CompanionChange{marksFile, std::nullopt}, steps);
  }
  // Tested before anything is written, so a refusal leaves the main file as it was.
  if (Exists(marksFile) && !IsEventMarksFile(marksFile)) {
    return FileResult::Failure(FileResult::Code::Refused, marksFile,
                               "a file of that name is there and holds no event marks");
  }
  // The identity comes from the bytes in memory, not from the file on the disk, which still holds
  // the former contents at this point.
  const std::string text =
      EventMarksText(marks, EventMarksOwner{file.filename().string(), IdentityOf(bytes)});
  // Only a view: `text` has to stay alive until the paired write returns.
  const std::span<const std::uint8_t> marksBytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                 text.size());
  return WriteFilePairSafely(file, bytes, CompanionChange{marksFile, marksBytes}, steps);
}

// The marks file's bytes, for the free-space check.
std::uint64_t MarksFileSpace(std::span<const EventMark> marks) {
  // Removing an old marks file, or having none, takes no room.
  if (marks.empty()) return 0;
  // The owner's line: its field, size, check sum and a name of at most MaxOwnerNameBytes bytes.
  std::uint64_t size =
      EventMarksFirstLine.size() + 1 + EventMarksOwnerField.size() + 32 + MaxOwnerNameBytes + 1;
  // A Latin-1 character takes at most two bytes in UTF-8; the 32 are for the time, the index, the
  // two tabs and the LF. A text of 10 characters is counted as 52 bytes.
  for (const EventMark& mark : marks) size += 32 + 2 * mark.Text.size();
  return size;
}

}  // namespace

std::filesystem::path MarksFileFor(const std::filesystem::path& experimentFile) {
  std::filesystem::path marks = experimentFile;
  marks.replace_extension(".marks");
  // Without this, an experiment named "run1.marks" would share its path with its own marks file,
  // and one save would aim both at the same name.
  if (marks == experimentFile) marks += ".marks";
  return marks;
}

std::filesystem::path MarksTextFileFor(const std::filesystem::path& textFile) {
  std::filesystem::path marks = textFile;
  // Needs no such guard: the new name is the old stem with ".marks.txt" added, so it always
  // differs from the old name. "run1.marks.txt" gives "run1.marks.marks.txt".
  marks.replace_extension(".marks.txt");
  return marks;
}

std::string EventMarksText(std::span<const EventMark> marks, const EventMarksOwner& owner) {
  std::string out(EventMarksFirstLine);
  out.push_back('\n');
  out += OwnerLineText(EventMarksOwnerField, owner.Identity, owner.Name);
  out.push_back('\n');
  // The text goes last because the reader splits a line at its first two tabs only.
  for (const EventMark& mark : marks) {
    out += SecondsText(mark.Time.Get());
    out.push_back('\t');
    out += std::to_string(mark.PointIndex);
    out.push_back('\t');
    // Kept as a mark keeps its text, whatever was put into the record.
    AppendUtf8FromLatin1(out, EventMarkText(mark.Text));
    out.push_back('\n');
  }
  return out;
}

EventMarksReadResult ParseEventMarks(std::span<const std::uint8_t> bytes,
                                     const DataCollection& data, const FileIdentity& experiment,
                                     const std::filesystem::path& file) {
  EventMarksReadResult result;
  result.Present = true;
  result.Result = FileResult::Success(file);
  // Ends the parse: it returns a copy of the whole result, and clearing the lists means that a
  // Damaged result carries no marks.
  auto refuse = [&](std::string reason) {
    result.Result = FileResult::Failure(FileResult::Code::Damaged, file, std::move(reason));
    result.Marks.clear();
    result.Issues.clear();
    return result;
  };
  // Refused by size before any line is looked at. The shift turns bytes into megabytes for the
  // message: 4 << 20 bytes reads as 4 MB.
  if (bytes.size() > MaxEventMarksFileSize) {
    return refuse("it is larger than " + std::to_string(MaxEventMarksFileSize >> 20) + " MB");
  }
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (rest.empty()) return refuse("it is empty");
  // A byte order mark left in place would stand before the format name, and the first line would
  // not be recognized.
  rest = WithoutBom(rest);

  // Each call shortens `rest` by the line it returns, so the order of the calls below has to
  // follow the order of the lines.
  auto takeLine = [&rest] { return TakeLine(rest); };
  const std::string_view first = takeLine();
  const std::optional<int> version = FormatVersion(first);
  if (!version || *version > EventMarksVersion) {
    // The name is tested without its version to tell two refusals apart: "version 3", or a number
    // FormatVersion does not take such as "version 02", is reported as a version not read,
    // anything else as no marks file.
    if (first.substr(0, EventMarksFormatName.size()) == EventMarksFormatName) {
      return refuse(
          "its first line names a version of the event marks format that this program "
          "does not read");
    }
    return refuse("it is not an event marks file");
  }
  // The number of the next line to read, for the issues: 2 when marks follow the first line
  // directly, 3 once the owner's line has been taken.
  int number = 2;
  // From version 2 on, the marks name the bytes they were saved with.
  if (*version >= 2) {
    const std::optional<OwnerLine> owner = ReadOwnerLine(takeLine(), EventMarksOwnerField);
    if (!owner) return refuse("its second line does not name the experiment file it belongs to");
    if (owner->Identity != experiment) return refuse(OtherExperiment(*owner, experiment));
    number = 3;
  }

  TIssueList issues(result);
  for (; !rest.empty(); ++number) {
    const std::string_view line = takeLine();
    // `continue` still runs ++number, so the line numbers in the issues match what a text editor
    // shows.
    if (line.empty()) continue;
    // The limit counts marks accepted, not lines read. Past it a line is not parsed any more, but
    // each still gives an issue, so the report can say how many were left out.
    if (result.Marks.size() >= MaxEventMarks) {
      issues.Add(number, "more than " + std::to_string(MaxEventMarks) + " marks", true);
      continue;
    }
    if (std::optional<EventMark> mark = ReadMarkLine(line, number, data, issues)) {
      result.Marks.push_back(std::move(*mark));
    }
  }
  // Sorting waits until all lines are read, so the issues keep the order of the lines while the
  // marks get the order of time.
  std::stable_sort(
      result.Marks.begin(), result.Marks.end(),
      [](const EventMark& a, const EventMark& b) { return a.Time.Get() < b.Time.Get(); });
  return result;
}

EventMarksReadResult ReadEventMarksFile(const std::filesystem::path& file,
                                        const DataCollection& data,
                                        const FileIdentity& experiment) {
  std::vector<std::uint8_t> bytes;
  // One byte more than the largest file shows a file that is too large.
  const FileResult read = ReadFileBytes(file, MaxEventMarksFileSize + 1, bytes);
  if (!read) {
    EventMarksReadResult result;
    // Only a missing file counts as not present, which keeps NeedsReport quiet about it. Any other
    // read failure stays present with its own result and is reported.
    result.Present = !IsMissingFile(read);
    result.Result = result.Present ? read : FileResult::Success(file);
    return result;
  }
  return ParseEventMarks(bytes, data, experiment, file);
}

bool IsEventMarksFile(const std::filesystem::path& file) {
  return SidecarBeginsWith(file, EventMarksFormatName);
}

std::string EventMarksReadResult::Report(std::size_t maxLines) const {
  const std::string name = "\"" + Result.File.filename().string() + "\"";
  if (!Result) return "The event marks in " + name + " were not read: " + Result.Reason + ".";
  std::string text = "Some event marks in " + name + " were changed or left out:";
  std::size_t shown = 0;
  for (const EventMarkIssue& issue : Issues) {
    if (shown == maxLines) break;
    text += "\nline " + std::to_string(issue.Line) + ": " + issue.Problem +
            (issue.Refused ? " (left out)" : "");
    ++shown;
  }
  // Counts the kept issues not shown and those never kept. With 100 kept, 30 beyond them and 8
  // lines shown, it is 100 - 8 + 30 = 122. `shown` never passes Issues.size(), so the subtraction
  // cannot wrap.
  const std::size_t more = Issues.size() - shown + MoreIssues;
  if (more > 0) text += "\nand " + std::to_string(more) + " more";
  return text;
}

FileResult SaveExperimentWithMarks(const std::filesystem::path& file, const DataCollection& data,
                                   const MethodRecord& method, std::span<const EventMark> marks,
                                   TFreeSpace& space, TSaveSteps* steps) {
  // Room for both files is checked before the experiment's bytes are built, so a full disk is
  // reported first, even when there are too many points as well.
  if (FileResult room = RoomToWrite(file, ExperimentSaveFreeSpace + MarksFileSpace(marks), space);
      !room)
    return room;
  if (data.Count() > MaxFilePoints) {
    return FileResult::Failure(
        FileResult::Code::Refused, file,
        "an experiment file holds at most " + std::to_string(MaxFilePoints) + " points");
  }
  // The bytes are a temporary that lives until this call returns, long enough for both the
  // identity and the write.
  return WriteWithMarks(file, ExperimentFileBytes(data, method), MarksFileFor(file), marks, steps);
}

FileResult ExportTextWithMarks(const std::filesystem::path& file, const DataCollection& data,
                               const MethodRecord& method, const AxisRange& timeAxis,
                               const AxisRange& capacitanceAxis, std::span<const EventMark> marks,
                               TFreeSpace& space) {
  // The need is worked out from the number of points, so a full disk is found before the whole
  // text is formatted.
  const std::uint64_t needed =
      TextExportFreeSpace(static_cast<std::uint64_t>(data.Count())) + MarksFileSpace(marks);
  if (FileResult room = RoomToWrite(file, needed, space); !room) return room;
  const std::string text = ExportTextBytes(data, method, timeAxis, capacitanceAxis);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  // The bytes passed are those of the text export, so its marks are bound to the export and not to
  // the experiment file.
  return WriteWithMarks(file, bytes, MarksTextFileFor(file), marks);
}
