// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_reader.h"

#include <cstring>
#include <optional>

#include "files/safe_file.h"
#include "records/record_bytes.h"

namespace {

// Rebuilds an experiment from a journal's bytes, up to the first record that cannot be used.
// ParseJournalBytes decodes the header and sizes the collection from it; then, record by record,
// ReadJournalFrame checks the bytes and Apply checks their meaning against what earlier records
// built up, so order matters. The first problem ends the loop and is kept with a count of the
// records given up, while the result stays a success. ReadJournalFile puts the reading of the file
// in front of this.
std::string RecordName(int number) { return "record " + std::to_string(number); }

// How many records follow `offset`, walking their length fields while they stay inside the
// bytes. Each step moves on by at least one frame, so the walk ends.
int RecordsFrom(std::span<const std::uint8_t> bytes, std::size_t offset) {
  int count = 0;
  while (offset < bytes.size()) {
    // Counted before the checks, so a broken remainder is one record too: two whole records and 5
    // stray bytes give 3. After a bad length the next start is unknown, and the count ends.
    ++count;
    if (bytes.size() - offset < JournalFrameSize) break;
    const std::uint32_t length = GetLe32(bytes.data() + offset);
    if (length > JournalMaxPayload) break;
    const std::size_t size = JournalFrameSize + length;
    if (size > bytes.size() - offset) break;
    offset += size;
  }
  return count;
}

// The text continues "record N " in ParseJournalBytes, as in "record 3 is cut short"; an empty one
// means the frame is sound.
std::string FrameProblem(const JournalFrame& f) {
  switch (f.State) {
    case JournalFrame::Status::Ok:
      return {};
    case JournalFrame::Status::Torn:
      return "is cut short";
    case JournalFrame::Status::BadLength:
      return "has an impossible length";
    case JournalFrame::Status::BadChecksum:
      return "is damaged (its checksum does not match)";
    case JournalFrame::Status::UnknownType:
      return "is of an unknown type " + std::to_string(f.Type);
  }
  return "is damaged";
}

// Applies one sound frame to the contents; returns why it does not fit, or "" when it did.
std::string Apply(const JournalFrame& f, JournalContents& c) {
  const std::span<const std::uint8_t> p = f.Payload;
  const auto type = static_cast<JournalRecordType>(f.Type);
  auto wrongSize = [&] { return "has the wrong size " + std::to_string(p.size()); };
  // A later method record passes as well and replaces the one before it.
  if (!c.HasMethod && type != JournalRecordType::Method) {
    return "comes before the method record";
  }
  switch (type) {
    case JournalRecordType::Method:
      if (p.size() != JournalMethodPayload) return wrongSize();
      RecordFromBytes(p, c.Method);
      c.HasMethod = true;
      return {};
    case JournalRecordType::Point: {
      if (p.size() != JournalPointPayload) return wrongSize();
      const std::uint32_t index = GetLe32(p.data());
      // Points must arrive as 0, 1, 2 and so on. With 5 stored, only index 5 is accepted, so a
      // repeated or missing point ends the reading.
      if (index != static_cast<std::uint32_t>(c.Data.Count())) {
        return "holds point " + std::to_string(index) + " where point " +
               std::to_string(c.Data.Count()) + " was due";
      }
      TDataPoint point;
      std::memcpy(point.Time.Bytes, p.data() + 4, 6);
      std::memcpy(point.Capacitance.Bytes, p.data() + 10, 6);
      if (!c.Data.Add(point)) return "holds a point beyond the capacity of the experiment";
      return {};
    }
    case JournalRecordType::Correction: {
      if (p.size() != JournalCorrectionPayload) return wrongSize();
      const std::uint32_t index = GetLe32(p.data());
      // With 5 points stored, 0 to 4 can be corrected. The test also keeps the index in range for
      // the cast to int below.
      if (index >= static_cast<std::uint32_t>(c.Data.Count())) {
        return "corrects point " + std::to_string(index) + ", which was not stored";
      }
      Real6 capacitance;
      std::memcpy(capacitance.Bytes, p.data() + 4, 6);
      c.Data.SetCapacitance(static_cast<int>(index), capacitance);
      ++c.Corrections;
      return {};
    }
    case JournalRecordType::Saved: {
      if (p.size() < JournalSavedFixedPayload) return wrongSize();
      const std::uint32_t points = GetLe32(p.data());
      const std::size_t length = GetLe16(p.data() + 4);
      // The stated length must fill the payload exactly: one of 20 bytes must say 14. The size
      // test above keeps this subtraction from wrapping.
      if (length > JournalMaxSavedPath || length != p.size() - JournalSavedFixedPayload) {
        return wrongSize();
      }
      if (points > static_cast<std::uint32_t>(c.Data.Count())) {
        return "says " + std::to_string(points) + " points were saved, of " +
               std::to_string(c.Data.Count());
      }
      const auto* name = p.data() + JournalSavedFixedPayload;
      c.Saves.push_back(
          {std::filesystem::path(std::string(name, name + length)), static_cast<int>(points)});
      return {};
    }
    case JournalRecordType::EventMark: {
      if (p.size() != JournalEventMarkPayload) return wrongSize();
      JournalEventMark mark;
      std::memcpy(mark.Time.Bytes, p.data(), 6);
      const std::uint32_t index = GetLe32(p.data() + 6);
      // Unlike a correction, a mark may name the index equal to the count, the point due next; so
      // a mark at index 0 is accepted before there are any points.
      if (index > static_cast<std::uint32_t>(c.Data.Count())) {
        return "marks point " + std::to_string(index) + ", which was not stored";
      }
      mark.PointIndex = static_cast<int>(index);
      JournalEventText text;
      std::memcpy(text.Bytes, p.data() + 10, JournalEventTextSize);
      mark.Text = text.Get();
      if (mark.Text.size() > JournalEventText::Capacity) return "holds a text without its end";
      c.Events.push_back(std::move(mark));
      return {};
    }
  }
  // Not reached through ParseJournalBytes, where FrameProblem has already turned unknown types
  // away.
  return "is of an unknown type " + std::to_string(f.Type);
}

}  // namespace

double JournalContents::LastPointTime() const {
  return Data.Empty() ? 0.0 : Data.At(Data.Count() - 1).Time.Get();
}

JournalContents ParseJournalBytes(std::span<const std::uint8_t> bytes,
                                  const std::filesystem::path& file) {
  JournalContents c;
  JournalHeaderCheck check = DecodeJournalHeader(bytes);
  if (!check.Header) {
    c.Result = FileResult::Failure(FileResult::Code::Damaged, file, check.Problem);
    return c;
  }
  c.Result = FileResult::Success(file);
  c.Header = std::move(*check.Header);
  // Must come before the first record, because the capacity that Add enforces is the one from the
  // header.
  c.Data = DataCollection(c.Header.Limit, c.Header.Delta);
  std::size_t offset = JournalHeaderSize;
  while (offset < bytes.size()) {
    const JournalFrame f = ReadJournalFrame(bytes, offset);
    std::string problem = FrameProblem(f);
    if (problem.empty()) problem = Apply(f, c);
    if (!problem.empty()) {
      // Records counts only accepted ones, hence the 1: after two good records the text names
      // record 3.
      c.DropReason = RecordName(c.Records + 1) + " " + problem;
      // The offset has not moved past the failed record, so that one is counted as well.
      c.DroppedRecords = RecordsFrom(bytes, offset);
      break;
    }
    ++c.Records;
    offset += f.Size;
  }
  // For a header, a method record and one point, followed by a torn tail, this is 64 + 742 + 26 =
  // 832, the place where a resumed journal is cut and appended to.
  c.SoundBytes = offset < bytes.size() ? offset : bytes.size();
  return c;
}

JournalContents ReadJournalFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  const FileResult read = ReadFileBytes(file, MaxJournalFileBytes, bytes);
  if (!read) {
    JournalContents c;
    // The reader's own failure is passed on, so an unreadable file is not reported as a damaged
    // journal.
    c.Result = read;
    return c;
  }
  return ParseJournalBytes(bytes, file);
}
