// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/csv_export.h"

#include <optional>
#include <system_error>
#include <vector>

#include "files/safe_file.h"
#include "files/utf8_text.h"
#include "records/real6.h"

namespace {

// Builds the CSV texts of points and marks whole in memory, then saves them together.
// ExportCsvWithMarks first checks the room for both texts, then decides from the marks and from
// what already lies under the marks file's name whether to write one file, write two, remove an
// old marks file or refuse. BytesOf only views a text, so both strings have to live until the
// write returns.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string CsvPointsText(const DataCollection& data) {
  std::string out;
  // About 20 bytes a line: reserved once for a run of 16,000 points.
  out.reserve(CsvPointsHeader.size() + 1 + 20 * static_cast<std::size_t>(data.Count()));
  out.append(CsvPointsHeader).push_back('\n');
  for (const TDataPoint& point : data.All()) {
    out += ShortestReal6Text(point.Time);
    out += ',';
    out += ShortestReal6Text(point.Capacitance);
    out += '\n';
  }
  return out;
}

std::string CsvMarksText(std::span<const EventMark> marks) {
  std::string out;
  out.append(CsvMarksHeader).push_back('\n');
  for (const EventMark& mark : marks) {
    out += ShortestReal6Text(mark.Time);
    out += ',';
    out += std::to_string(mark.PointIndex);
    out += ",\"";
    // Control characters (a line break among them) never reach a mark's text; quoted all
    // the same, so that a comma or a quote is only text.
    for (const char c : Utf8FromLatin1(EventMarkText(mark.Text))) {
      if (c == '"') out += '"';
      out += c;
    }
    out += "\"\n";
  }
  return out;
}

std::filesystem::path CsvMarksFileFor(const std::filesystem::path& csvFile) {
  std::filesystem::path marks = csvFile;
  // Only the last extension is replaced: "run.2.csv" gives "run.2.marks.csv".
  marks.replace_extension(".marks.csv");
  return marks;
}

bool IsCsvMarksFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  // The header has 17 characters, so at most 19 bytes are asked for: enough for the header and a
  // CR LF, however long the file is.
  if (!ReadFileBytes(file, CsvMarksHeader.size() + 2, bytes)) return false;
  std::string_view start(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (start.starts_with(std::string(CsvMarksHeader) + "\n")) return true;
  // Equality is enough here: with CR LF the header fills the 19 bytes exactly. A header with no
  // line end after it matches neither test.
  return start == std::string(CsvMarksHeader) + "\r\n";
}

FileResult ExportCsvWithMarks(const std::filesystem::path& file, const DataCollection& data,
                              std::span<const EventMark> marks, TFreeSpace& space) {
  const std::string points = CsvPointsText(data);
  const std::filesystem::path marksFile = CsvMarksFileFor(file);
  // Without marks the text stays empty, not the header alone, so the room check counts nothing for
  // a file that will not be written.
  const std::string marksText = marks.empty() ? std::string() : CsvMarksText(marks);
  if (FileResult room = RoomToWrite(file, points.size() + marksText.size(), space); !room) {
    return room;
  }
  if (marks.empty()) {
    // A marks file that is missing or cannot be read also gives false here, and then only the
    // points are written.
    if (!IsCsvMarksFile(marksFile)) return WriteFileSafely(file, BytesOf(points));
    return WriteFilePairSafely(file, BytesOf(points), CompanionChange{marksFile, std::nullopt});
  }
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone still counts as a file
  // of that name. The refusal comes before any write, so the points file is not changed either.
  if (std::filesystem::exists(std::filesystem::symlink_status(marksFile, ec)) &&
      !IsCsvMarksFile(marksFile)) {
    return FileResult::Failure(FileResult::Code::Refused, marksFile,
                               "a file of that name is there and holds no event marks");
  }
  return WriteFilePairSafely(file, BytesOf(points), CompanionChange{marksFile, BytesOf(marksText)});
}
